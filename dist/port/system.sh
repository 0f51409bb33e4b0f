#!/bin/sh
# Makes DIR a Debian system of SUITE to try the port on: PACKAGES (with
# their dependencies) unpacked by mmdebstrap, with /bin/sh; no build tools.
# Kept while the package list stays the same; made in a scratch directory
# first, so that a failed run leaves no half system.
#
#   system.sh DIR SUITE ARCHIVE PACKAGES
set -eu
dir=$1 suite=$2 archive=$3 packages=$4
want="$suite $packages"
[ "$(cat "$dir/.packages" 2>/dev/null)" = "$want" ] && exit 0
rm -rf "$dir" "$dir.new"
mkdir -p "$(dirname "$dir")"
archs=$(echo "$packages" | tr ',' '\n' | sed -n 's/.*:\([a-z0-9]*\)$/\1/p' | sort -u | tr '\n' ',' | sed 's/,$//')
mmdebstrap --quiet --variant=extract --architectures="$archs" --include="$packages" \
    "$suite" "$dir.new" "deb $archive $suite main"
ln -sf bash "$dir.new/bin/sh"
echo "$want" > "$dir.new/.packages"
mv "$dir.new" "$dir"
