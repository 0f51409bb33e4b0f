#!/bin/sh
# Removes what `cmake --install BUILD --prefix PREFIX` puts under
# $DESTDIR: the list comes from installing the same build into a scratch
# directory, so it does not depend on a manifest of an earlier install.
# The game's own directories (its KLOB_INSTALL_GAMEDIR and
# KLOB_INSTALL_DATADIR) go when empty; shared ones (share/applications,
# the icon theme, man6) stay.
# Usage: uninstall.sh BUILD PREFIX
set -eu
build=$1
prefix=$2
dest=${DESTDIR:-}
case $prefix in /*) ;; *) prefix=$(pwd)/$prefix ;; esac
case $dest in /* | "") ;; *) dest=$(pwd)/$dest ;; esac

[ -f "$build/cmake_install.cmake" ] ||
    { echo "uninstall: $build is not a configured build (make build first)"; exit 1; }

stage=$(mktemp -d "${TMPDIR:-/tmp}/klob-uninstall-XXXXXX")
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage/root" cmake --install "$build" --prefix "$prefix" >/dev/null

removed=0
(cd "$stage/root" && find . \( -type f -o -type l \) | sed 's|^\.||' | sort) >"$stage/files"
while IFS= read -r f; do
    if [ -e "$dest$f" ] || [ -L "$dest$f" ]; then
        rm -f "$dest$f"
        removed=$((removed + 1))
    fi
done <"$stage/files"

# A cached directory, absolute as installed.
cached_dir() {
    d=$(sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt")
    case $d in /*) echo "$d" ;; *) echo "$prefix/$d" ;; esac
}
datadir=$(cached_dir KLOB_INSTALL_DATADIR)
gamedir=$(cached_dir KLOB_INSTALL_GAMEDIR)
for d in "$datadir/media" "$datadir" "$gamedir"; do
    [ -d "$dest$d" ] && rmdir "$dest$d" 2>/dev/null || true
done
echo "uninstall: $removed files removed from $dest$prefix"
