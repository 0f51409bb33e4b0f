#!/bin/sh
# Lays out the port from the builds of the three architectures in
# PORT_BUILD/{amd64,armhf,arm64}: PORT_BUILD/ports/klob/, as a ports
# collection takes a submission (port.json, README.md, screenshot.png,
# gameinfo.xml, cover.png, KLOB.sh, klob/), and PORT_BUILD/klob.zip, what a
# player unzips into ports/ (KLOB.sh and klob/). klob/ holds the game for
# each architecture (klob.ARCH), the libraries a firmware lacks
# (libs.ARCH/: sdl12-compat, SDL_image and SDL_mixer from the build root,
# and what they need for PNG and Ogg Vorbis), media/, licenses/, and the
# game's entry for the firmware's list (gameinfo.xml, cover.png). The same
# inputs give the same bytes: fixed times, sorted names.
#
#   pack.sh PORT_BUILD ROOT MEDIA_DIR PREVIEW_DIR
set -eu

build=$1 root=$(realpath "$2") media=$3 preview=$4
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
run="$here/root-run.sh $root --bind $top"
out=$build/ports/klob
game=$out/klob

# The C library's own files and the base every system has (zlib): the
# firmware's, never a copy that would stand in front of them for its SDL 2
# and drivers.
is_system() {
    case "$1" in
        ld-linux*.so.* | libc.so.6 | libm.so.6 | libdl.so.2 | libpthread.so.0 | librt.so.1 | \
        libresolv.so.2 | libutil.so.1 | libz.so.1) return 0 ;;
    esac
    return 1
}

needed() {
    readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'
}

# The root's file of a library, and the package it came from.
find_lib() {   # SONAME TRIPLET
    for d in opt/port/$2/lib lib/$2 usr/lib/$2; do
        [ -e "$root/$d/$1" ] && { echo "$root/$d/$1"; return; }
    done
}
owner() {   # FILE in the root
    list=$(grep -l -x -F "${1#$root}" "$root"/var/lib/dpkg/info/*.list | head -1)
    [ -z "$list" ] || basename "$list" .list | sed 's/:.*//'
}

# The release: debian/changelog's version and date.
version=$(sed -n '1s/^klob (\([^-)]*\).*/\1/p' "$top/debian/changelog")
stamp=$(sed -n 's/^ -- .*>  //p' "$top/debian/changelog" | head -1)
epoch=$(date -u -d "$stamp" +%s)
released=$(date -u -d "@$epoch" +%Y%m%dT%H%M%S)

rm -rf "$build/ports" "$build/klob.zip"
mkdir -p "$game/licenses"

for arch in aarch64:arm64:aarch64-linux-gnu armhf:armhf:arm-linux-gnueabihf \
            x86_64:amd64:x86_64-linux-gnu; do
    name=${arch%%:*} rest=${arch#*:}
    deb=${rest%%:*} triplet=${rest#*:}
    [ -f "$build/$deb/klob" ] || { echo "pack: no game built in $build/$deb" >&2; exit 1; }
    $run "$triplet-strip" -o "$(realpath "$game")/klob.$name" "$(realpath "$build/$deb/klob")"
    chmod 755 "$game/klob.$name"
    libs=$game/libs.$name
    mkdir -p "$libs"
    queue=$(needed "$game/klob.$name")
    while [ -n "$queue" ]; do
        set -- $queue
        lib=$1
        shift
        queue="$*"
        if is_system "$lib" || [ -e "$libs/$lib" ]; then
            continue
        fi
        file=$(find_lib "$lib" "$triplet")
        [ -n "$file" ] || { echo "pack: $lib, which the game needs, is not in the root" >&2; exit 1; }
        $run "$triplet-strip" --strip-unneeded -o "$(realpath "$libs")/$lib" "$(realpath "$file")"
        chmod 644 "$libs/$lib"
        # a Debian package's licence, once for all architectures
        pkg=$(owner "$(readlink -f "$file")")
        if [ -n "$pkg" ]; then
            cp "$root/usr/share/doc/$pkg/copyright" "$game/licenses/$pkg.txt"
        fi
        queue="$queue $(needed "$libs/$lib")"
    done
done

# The licences of what was built from source, of the game, and of the font
# its images are drawn with.
for src in sdl12-compat sdl-image1.2 sdl-mixer1.2; do
    dir=$(find "$root/usr/src/port" -mindepth 1 -maxdepth 1 -type d -name "$src-*" | sort | tail -1)
    cp "$dir/debian/copyright" "$game/licenses/$src.txt"
done
cp "$top/LICENSE" "$game/licenses/KLOB.txt"
sed -n '/^License: OFL-1.1$/,/^$/{/^License:/d;s/^ \.$//;s/^ //;p}' "$top/debian/copyright" \
    > "$game/licenses/Terminus-Font-OFL-1.1.txt"

cp -RL "$media" "$game/media"
cp "$here/KLOB.sh" "$out/KLOB.sh"
chmod 755 "$out/KLOB.sh"
cp "$preview/play-2x.png" "$out/screenshot.png"
cp "$preview/title-2x.png" "$out/cover.png"
sed -e "s/@VERSION@/$version/g" "$here/README.md" > "$out/README.md"
sed -e "s/@RELEASED@/$released/g" "$here/gameinfo.xml" > "$out/gameinfo.xml"
cp "$here/port.json" "$out/port.json"
cp "$out/gameinfo.xml" "$out/cover.png" "$game/"

python3 "$here/zip.py" "$build/klob.zip" "$epoch" "$out" KLOB.sh klob
find "$out" -exec touch -h -d "@$epoch" {} +
echo "pack: $build/klob.zip, $(du -k "$build/klob.zip" | cut -f1) KB; $out, $(du -sk "$out" | cut -f1) KB"
