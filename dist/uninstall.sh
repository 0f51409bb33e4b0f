#!/bin/sh
# Removes what `cmake --install BUILD --prefix PREFIX` puts under
# $DESTDIR$PREFIX: the list comes from installing the same build into a
# scratch directory, so it does not depend on a manifest of an earlier
# install. The game's own directories go when empty; shared ones
# (share/applications, the icon theme, man6) stay.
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
DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >/dev/null

removed=0
find "$stage$prefix" \( -type f -o -type l \) | sed "s|^$stage$prefix/||" | sort >"$stage/files"
while IFS= read -r f; do
    if [ -e "$dest$prefix/$f" ] || [ -L "$dest$prefix/$f" ]; then
        rm -f "$dest$prefix/$f"
        removed=$((removed + 1))
    fi
done <"$stage/files"

for d in share/klob/media share/klob libexec/klob; do
    [ -d "$dest$prefix/$d" ] && rmdir "$dest$prefix/$d" 2>/dev/null || true
done
echo "uninstall: $removed files removed from $dest$prefix"
