# Writes the page, its script, the web app manifest and the service worker
# into BIN, each with @KLOB_VERSION@ replaced by the build's version: the
# first 16 hex digits of a SHA-256 over every file the page loads. The
# service worker also gets @KLOB_FILES@, the files it keeps at install.
#   cmake -DSRC=<web/> -DBIN=<build-web/> -P stamp.cmake

set(core klob.js klob.wasm klob.data icon.png icons/icon-192.png icons/icon-512.png)
file(GLOB rules RELATIVE "${BIN}" "${BIN}/rules/*.png")
file(GLOB music RELATIVE "${BIN}" "${BIN}/media/*.ogg")
list(SORT rules)
list(SORT music)

set(sums "")
foreach(f ${core} ${rules} ${music})
  file(SHA256 "${BIN}/${f}" sum)
  string(APPEND sums "${f} ${sum}\n")
endforeach()
foreach(f index.html page.js sw.js manifest.webmanifest)
  file(SHA256 "${SRC}/${f}" sum)
  string(APPEND sums "${f} ${sum}\n")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING "${version}" 0 16 version)

# Kept at install: everything but the music, which is kept as it is
# fetched. Versioned names, as the page asks for them.
set(files "\"./\"")
foreach(f index.html page.js manifest.webmanifest ${core} ${rules})
  if(f MATCHES "^klob\\.|^page\\.js$")
    string(APPEND files ",\n  \"${f}?v=${version}\"")
  else()
    string(APPEND files ",\n  \"${f}\"")
  endif()
endforeach()

foreach(f index.html page.js sw.js manifest.webmanifest)
  file(READ "${SRC}/${f}" text)
  string(REPLACE "@KLOB_VERSION@" "${version}" text "${text}")
  string(REPLACE "@KLOB_FILES@" "${files}" text "${text}")
  file(WRITE "${BIN}/${f}" "${text}")
endforeach()
file(WRITE "${BIN}/version.txt" "${version}\n")
