#!/bin/sh
# The handheld bundle as its owner meets it: unpacked into a scratch folder,
# started with its klob.sh on a system that has only the C library (the
# sysroot's glibc, under qemu-user), headless, to the title screen and out
# by SIGTERM: status 0 and a 78-line klob-config beside klob.sh. Beforehand
# the bundle must hold no library of the C library's own and no absolute
# run path, and afterwards the game must have had the start script's
# settings for sdl12-compat, a value the device set kept.
#
#   bundle_test.sh BUNDLE.tar.gz SYSROOT QEMU
set -u
bundle=$1 sysroot=$2 qemu=$3

work=$(mktemp -d /tmp/klob-bundle-XXXXXX)
game=""
trap '[ -z "$game" ] || kill $game 2>/dev/null; rm -rf "$work"' EXIT

# The game's output, less its title frames, goes with a failure.
fail() {
    echo "FAIL: $*"
    if [ -f "$work/out.log" ]; then grep -v '^TITLE_SCREEN$' "$work/out.log" | tail -20; fi
    exit 1
}

[ -f "$bundle" ] || fail "no bundle $bundle (make handheld packs it)"
tar -xzf "$bundle" -C "$work" || fail "the bundle does not unpack"
name=$(basename "$bundle" .tar.gz)
dir=$work/$name
for f in klob klob.sh README-handheld.txt media/background.png; do
    [ -e "$dir/$f" ] || fail "the bundle lacks $name/$f"
done
[ -x "$dir/klob.sh" ] && [ -x "$dir/klob" ] || fail "klob or klob.sh is not executable"
[ -e "$dir/klob-config" ] && fail "the bundle comes with a klob-config"
grep -q "glibc) [0-9][0-9.]* or newer" "$dir/README-handheld.txt" ||
    fail "README-handheld.txt does not name the oldest glibc"

# The system of the device: the C library's files only, from the sysroot.
interp=$(readelf -l "$dir/klob" | sed -n 's/.*Requesting program interpreter: \(.*\)\]$/\1/p')
[ -n "$interp" ] || fail "the game names no dynamic loader"
root=$work/root
libdir=$(dirname "$(readlink -f "$sysroot$interp")")
mkdir -p "$root$(dirname "$interp")" "$root${libdir#$sysroot}"
cp -L "$sysroot$interp" "$root$interp"
glibc=""
for lib in libc.so.6 libm.so.6 libdl.so.2 libpthread.so.0 librt.so.1 libresolv.so.2 \
           libutil.so.1 libanl.so.1; do
    cp -L "$libdir/$lib" "$root${libdir#$sysroot}/$lib" || fail "no $lib in the sysroot"
    glibc="$glibc $lib"
done

# What the bundle holds: no library the C library provides (by name, or
# carrying the C library's private interface), and run paths only relative
# to the bundle.
for f in "$dir/klob" "$dir"/lib/*; do
    base=$(basename "$f")
    for g in $glibc $(basename "$interp"); do
        [ "$base" = "$g" ] && fail "the bundle holds the C library's $base"
    done
    readelf -V "$f" | sed -n '/Version definition/,/Version needs/p' | grep -q "Name: GLIBC_PRIVATE" &&
        fail "the bundle holds $base, a part of the C library"
    for p in $(readelf -d "$f" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]$/\2/p' | tr ':' ' '); do
        case "$p" in
            '$ORIGIN' | '$ORIGIN/'*) ;;
            *) fail "$base has the run path '$p'" ;;
        esac
    done
done
readelf -d "$dir/klob" | grep -q "(RPATH).*\[\$ORIGIN/lib\]" || fail "the game's run path is not \$ORIGIN/lib"

# The device runs the ARM program itself; here qemu does, with nothing but
# the C library as its system. The start script's exec of ./klob reaches
# the real game through this stand-in, which also notes the environment.
mv "$dir/klob" "$dir/klob.arm"
cat > "$dir/klob" <<EOS
#!/bin/sh
env > "$work/env.txt"
exec "$qemu" -L "$root" "\$(dirname "\$0")/klob.arm" "\$@"
EOS
chmod 755 "$dir/klob"

cd "$work" || fail "cannot enter $work"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL12COMPAT_SCALE_METHOD=linear \
    "$dir/klob.sh" >"$work/out.log" 2>&1 &
game=$!
# The game's progress lines come at once; its frames' lines may wait in
# the output buffer until it ends.
for i in $(seq 600); do
    grep -q "^Starting Loop$" "$work/out.log" && break
    kill -0 $game 2>/dev/null || break
    sleep 0.1
done
grep -q "^Starting Loop$" "$work/out.log" || fail "the game did not reach its loop"
sleep 0.5
kill -TERM $game
# A watchdog kills a game that does not end by itself.
(sleep 15 && kill -KILL $game) >/dev/null 2>&1 &
watchdog=$!
wait $game
rc=$?
game=""
kill $watchdog 2>/dev/null || fail "the game did not end within 15 s of SIGTERM"
[ "$rc" -eq 0 ] || fail "the game exited with $rc"
grep -q "^TITLE_SCREEN$" "$work/out.log" || fail "the game did not show the title screen"
[ -f "$dir/klob-config" ] || fail "no klob-config beside klob.sh"
lines=$(wc -l < "$dir/klob-config")
[ "$lines" -eq 78 ] || fail "klob-config has $lines lines, not 78"
[ -e "$work/klob-config" ] && fail "klob-config was written where the script was started from"
grep -q "^SDL12COMPAT_USE_GAME_CONTROLLERS=1$" "$work/env.txt" ||
    fail "the start script did not ask for the game-controller mapping"
grep -q "^SDL12COMPAT_SCALE_METHOD=linear$" "$work/env.txt" ||
    fail "the start script overrode the device's scale method"
echo "bundle: $(ls "$dir/lib" | wc -l) libraries, run with only the C library: title screen," \
     "SIGTERM, status 0, 78-line klob-config beside klob.sh"
