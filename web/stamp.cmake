# Writes the page, its scripts, the web app manifest and the service worker
# into SITE, each with @KLOB_VERSION@ replaced by the build's version: the
# first 16 hex digits of a SHA-256 over every file the page loads. The
# page gets its layout script inline (@KLOB_LAYOUT@), so that its first
# paint is already laid out; the service worker gets @KLOB_FILES@, the
# files it keeps at install.
#   cmake -DSRC=<web/> -DSITE=<build-web/site/> -P stamp.cmake

set(core klob.js klob.wasm klob.data icon.png icons/icon-192.png icons/icon-512.png)
file(GLOB rules RELATIVE "${SITE}" "${SITE}/rules/*.png")
file(GLOB music RELATIVE "${SITE}" "${SITE}/media/*.ogg")
list(SORT rules)
list(SORT music)
include("${SRC}/pages.cmake")
set(sources ${page_files} layout.js)

set(sums "")
foreach(f ${core} ${rules} ${music})
  file(SHA256 "${SITE}/${f}" sum)
  string(APPEND sums "${f} ${sum}\n")
endforeach()
foreach(f ${sources})
  file(SHA256 "${SRC}/${f}" sum)
  string(APPEND sums "${f} ${sum}\n")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING "${version}" 0 16 version)

# Kept at install: everything but the music, which is kept as it is
# fetched. Every file but the page and the manifest carries the version,
# as the page asks for it.
set(files "\"./\",\n  \"index.html\",\n  \"manifest.webmanifest\"")
foreach(f ${page_scripts} ${core} ${rules})
  string(APPEND files ",\n  \"${f}?v=${version}\"")
endforeach()

file(READ "${SRC}/layout.js" layout)
foreach(f ${page_files})
  file(READ "${SRC}/${f}" text)
  string(REPLACE "@KLOB_LAYOUT@" "${layout}" text "${text}")
  string(REPLACE "@KLOB_VERSION@" "${version}" text "${text}")
  string(REPLACE "@KLOB_FILES@" "${files}" text "${text}")
  file(WRITE "${SITE}/${f}" "${text}")
endforeach()
file(WRITE "${SITE}/version.txt" "${version}\n")
