#!/bin/sh
# Packs the handheld bundle: the cross-built game, media/, the start script,
# its README, and in lib/ every shared library the game needs beyond the C
# library (with SDL 2, which sdl12-compat loads at run time), taken from the
# target's sysroot. The game finds lib/ through its $ORIGIN run path; a
# library's own run path is turned into $ORIGIN, as the libraries all lie
# side by side.
#
#   pack.sh BUILD_DIR SYSROOT TRIPLET ARCH MEDIA_DIR OUT.tar.gz
set -eu

build=$1 sysroot=$2 triplet=$3 arch=$4 media=$5 out=$6
here=$(dirname "$0")
name=klob-handheld-$arch
stage=$build/bundle
dir=$stage/$name

# The C library's own files: the device has its own, which must be used.
is_glibc() {
    case "$1" in
        ld-linux*.so.* | libc.so.6 | libm.so.6 | libmvec.so.1 | libdl.so.2 | libpthread.so.0 | \
        librt.so.1 | libresolv.so.2 | libutil.so.1 | libanl.so.1 | libBrokenLocale.so.1 | \
        libnsl.so.1 | libnss_*.so.2 | libthread_db.so.1 | libc_malloc_debug.so.0)
            return 0 ;;
    esac
    return 1
}

needed() {
    readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'
}

runpath() {
    readelf -d "$1" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]$/\2/p'
}

# The file a soname names in the sysroot: the multiarch directories first,
# then anywhere (a library's private directory such as pulseaudio/).
find_lib() {
    for d in lib/$triplet usr/lib/$triplet lib usr/lib; do
        if [ -e "$sysroot/$d/$1" ]; then
            echo "$sysroot/$d/$1"
            return
        fi
    done
    find "$sysroot/usr/lib/$triplet" "$sysroot/lib/$triplet" -name "$1" | head -1
}

rm -rf "$stage"
mkdir -p "$dir/lib"
"$triplet-strip" -o "$dir/klob" "$build/klob"
cp -RL "$media" "$dir/media"
cp "$here/klob.sh" "$dir/klob.sh"
chmod 755 "$dir/klob" "$dir/klob.sh"

queue="$(needed "$dir/klob") libSDL2-2.0.so.0"
while [ -n "$queue" ]; do
    set -- $queue
    lib=$1
    shift
    queue="$*"
    if is_glibc "$lib" || [ -e "$dir/lib/$lib" ]; then
        continue
    fi
    file=$(find_lib "$lib")
    if [ -z "$file" ]; then
        echo "pack: $lib, which the game needs, is not in $sysroot" >&2
        exit 1
    fi
    "$triplet-strip" --strip-unneeded -o "$dir/lib/$lib" "$file"
    chmod 644 "$dir/lib/$lib"
    old=$(runpath "$dir/lib/$lib")
    if [ -n "$old" ]; then
        cmake -DFILE="$dir/lib/$lib" -DOLD="$old" -P "$here/origin-rpath.cmake"
    fi
    queue="$queue $(needed "$dir/lib/$lib")"
done

# The oldest C library the bundle runs with: the newest glibc version any
# of its programs or libraries asks for.
glibc=$(for f in "$dir/klob" "$dir"/lib/*; do readelf -V "$f"; done |
    sed -n 's/.*Name: GLIBC_\([0-9.]*\).*/\1/p' | sort -t. -k1,1n -k2,2n -k3,3n -u | tail -1)
game_glibc=$(readelf -V "$dir/klob" | sed -n 's/.*Name: GLIBC_\([0-9.]*\).*/\1/p' |
    sort -t. -k1,1n -k2,2n -k3,3n -u | tail -1)
sed -e "s/@ARCH@/$arch/g" -e "s/@GLIBC@/$glibc/g" -e "s/@GAME_GLIBC@/$game_glibc/g" \
    "$here/README-handheld.txt" > "$dir/README-handheld.txt"

# The same bytes for the same inputs: names sorted, one owner, one time.
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 -cf - "$name" |
    gzip -9n > "$out"
echo "pack: $out: $(ls "$dir/lib" | wc -l) libraries, $(du -sh "$dir" | cut -f1) unpacked," \
     "glibc $glibc or newer (the game itself: $game_glibc)"
