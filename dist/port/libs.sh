#!/bin/sh
# Builds, inside the bullseye build root, the libraries the port carries
# and the test framework of the ARM suites, for one target, from Debian's
# source packages unpacked in SRC:
#   sdl12-compat as libSDL-1.2.so.0 (it opens the system's SDL 2 at run time),
#     with the patches in patches/ beside this script,
#   SDL_image 1.2 reading PNG only (no JPEG, TIFF or WebP libraries),
#   SDL_mixer 1.2 playing WAV and Ogg Vorbis only (no MOD, MIDI, MP3, FLAC),
#   GoogleTest (bullseye's 1.10 lacks what the suite uses), unless NOTEST.
# Everything goes into PREFIX (lib/, include/, lib/pkgconfig/, bin/sdl-config).
#
#   libs.sh SRC TRIPLET PREFIX [notest]
set -eu

src=$1 triplet=$2 prefix=$3 tests=${4:-}
patches=$(cd "$(dirname "$0")" && pwd)/patches
work=/tmp/klob-port-libs-$triplet
export PKG_CONFIG_LIBDIR=/usr/lib/$triplet/pkgconfig:/usr/share/pkgconfig
export CFLAGS="-O2 -g" CXXFLAGS="-O2 -g"
jobs=${JOBS:-2}

unpacked() {
    dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | sort | tail -1)
    [ -n "$dir" ] || { echo "libs: no source of $1 in $src" >&2; exit 1; }
    echo "$dir"
}

cmake_build() {
    name=$1 dir=$2
    shift 2
    cmake -S "$dir" -B "$work/$name" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_C_COMPILER="$triplet-gcc" \
        -DCMAKE_CXX_COMPILER="$triplet-g++" -DCMAKE_LIBRARY_ARCHITECTURE="$triplet" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib "$@" >"$work/$name.log"
    cmake --build "$work/$name" -j"$jobs" >>"$work/$name.log"
    cmake --install "$work/$name" >>"$work/$name.log"
}

# Debian's patches touch configure.in: the build scripts are made afresh
# (in a copy, one for each target), as Debian's own build does, which also
# brings the knowledge of today's processors.
configure_build() {
    name=$1 dir=$2
    shift 2
    cp -a "$dir" "$work/$name"
    # their own copies of libtool's macros are older than the libtool used
    rm -f "$work/$name"/acinclude/libtool.m4 "$work/$name"/acinclude/lt*.m4
    (cd "$work/$name" && ACLOCAL_PATH="$prefix/share/aclocal:acinclude" AUTOMAKE="automake --foreign" \
        autoreconf -fi) >"$work/$name.log" 2>&1
    find "$work/$name" -name config.sub -exec cp /usr/share/misc/config.sub {} \;
    find "$work/$name" -name config.guess -exec cp /usr/share/misc/config.guess {} \;
    (cd "$work/$name" && ./configure --host="$triplet" --prefix="$prefix" \
        --disable-static --with-sdl-prefix="$prefix" "$@" \
        LDFLAGS="-L$prefix/lib -Wl,--as-needed") >>"$work/$name.log"
    # Debian's sdl-config names no library directory (for its multiarch
    # layout); the examples built beside the libraries need this one.
    make -C "$work/$name" -j"$jobs" SDL_LIBS="-L$prefix/lib -lSDL" >>"$work/$name.log" 2>&1
    make -C "$work/$name" install SDL_LIBS="-L$prefix/lib -lSDL" >>"$work/$name.log" 2>&1
}

rm -rf "$work" "$prefix"
mkdir -p "$work"
# Each build's log is shown when it fails.
trap 'status=$?; [ $status -eq 0 ] || tail -n 30 "$work"/*.log >&2; exit $status' EXIT

cp -a "$(unpacked sdl12-compat)" "$work/sdl12-compat-src"
for p in "$patches"/sdl12-compat-*.patch; do
    patch -s -d "$work/sdl12-compat-src" -p1 < "$p"
done
cmake_build sdl12-compat "$work/sdl12-compat-src" -DSDL12TESTS=OFF -DSDL12DEVEL=ON
# sdl12-compat names its pkg-config file after itself; SDL 1.2 programs
# (and this game) ask for sdl.
sed 's/^Name: sdl12_compat$/Name: sdl/' "$prefix/lib/pkgconfig/sdl12_compat.pc" \
    >"$prefix/lib/pkgconfig/sdl.pc"

configure_build sdl-image "$(unpacked sdl-image1.2)" \
    --enable-png --disable-png-shared --disable-jpg --disable-tif --disable-webp
configure_build sdl-mixer "$(unpacked sdl-mixer1.2)" \
    --enable-music-wave --enable-music-ogg --disable-music-ogg-shared \
    --disable-music-mod --disable-music-midi --disable-music-mp3 --disable-music-mp3-mad-gpl \
    --disable-music-flac --disable-music-cmd --disable-smpegtest
rm -f "$prefix"/lib/*.la

if [ "$tests" != notest ]; then
    cmake_build googletest "$(unpacked googletest)" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
        -DCMAKE_CXX_STANDARD=17 -DCMAKE_POSITION_INDEPENDENT_CODE=ON
fi
rm -rf "$work"
