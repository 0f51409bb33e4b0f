# Replaces a bundled library's run path OLD by $ORIGIN, in place:
#   cmake -DFILE=lib.so -DOLD=/usr/lib/... -P origin-rpath.cmake
file(RPATH_CHANGE FILE "${FILE}" OLD_RPATH "${OLD}" NEW_RPATH "\$ORIGIN")
