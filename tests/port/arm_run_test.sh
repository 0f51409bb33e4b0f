#!/bin/sh
# The port's ARM game on a bullseye ARM system: its C library (2.31) and its
# SDL 2 (2.0.14), under qemu-user, with the port's libs.ARCH as the launch
# script names them and nothing else; headless. The title must be reached,
# the libraries must be the system's SDL 2 and the port's SDL 1.2 ones, and
# SIGTERM (the exit hotkey on firmwares without sudo) must end the game with
# status 0 and a whole klob-config in the port's folder.
#
#   arm_run_test.sh KLOB.zip SYSTEM ARCH      (ARCH: aarch64 or armhf)
set -u
zip=$1 system=$(realpath "$2") arch=$3
case "$arch" in
    aarch64) qemu=qemu-aarch64 ;;
    armhf) qemu=qemu-arm ;;
    *) echo "FAIL: no ARM architecture '$arch'"; exit 1 ;;
esac

work=$(mktemp -d /tmp/klob-port-arm-XXXXXX)
game=""
trap '[ -z "$game" ] || kill -KILL $game 2>/dev/null; rm -rf "$work"' EXIT

fail() {
    echo "FAIL ($arch): $*"
    [ -f "$work/out.txt" ] && grep -v '^TITLE_SCREEN$' "$work/out.txt" | tail -20
    exit 1
}

python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$work" ||
    fail "the zip does not unpack"
dir=$work/klob
chmod 755 "$dir/klob.$arch"
cd "$dir" || fail "no klob/ in the zip"

started=$(date +%s)
"$qemu" -L "$system" -E LD_LIBRARY_PATH="$dir/libs.$arch" -E SDL_VIDEODRIVER=dummy \
    -E SDL_AUDIODRIVER=dummy "./klob.$arch" >"$work/out.txt" 2>&1 &
game=$!
for i in $(seq 600); do
    grep -q "^Starting Loop$" "$work/out.txt" && break
    kill -0 $game 2>/dev/null || break
    sleep 0.1
done
grep -q "^Starting Loop$" "$work/out.txt" || fail "the game did not reach its loop"
sleep 1

# What the emulated game has loaded: the system's SDL 2 behind the port's
# sdl12-compat, and no other SDL.
maps=$(cat /proc/$game/maps)
echo "$maps" | grep -q " $system/usr/lib/[a-z0-9_-]*/libSDL2-2.0.so.0" ||
    fail "the system's SDL 2 was not loaded"
echo "$maps" | grep -q " $dir/libs.$arch/libSDL-1.2.so.0$" || fail "the port's libSDL-1.2 was not loaded"
others=$(echo "$maps" | grep -o ' /[^ ]*libSDL[^ ]*' | sort -u |
    grep -v -e "^ $dir/libs.$arch/" -e "^ $system/usr/lib/[a-z0-9_-]*/libSDL2-2.0.so.0")
[ -z "$others" ] || fail "other SDL libraries were loaded: $others"

kill -TERM $game
(sleep 30 && kill -KILL $game) >/dev/null 2>&1 &
watchdog=$!
wait $game
rc=$?
game=""
kill $watchdog 2>/dev/null || fail "the game did not end within 30 s of SIGTERM"
[ "$rc" -eq 0 ] || fail "the game ended with status $rc after SIGTERM"
grep -q "^TITLE_SCREEN$" "$work/out.txt" || fail "the game did not show the title screen"
[ -f "$dir/klob-config" ] || fail "no klob-config in the port's folder"
lines=$(wc -l < "$dir/klob-config")
[ "$lines" -eq 78 ] || fail "klob-config has $lines lines, not 78"
libc=$(echo "$maps" | grep -o " $system/[^ ]*/libc[-.][^ ]*so[^ ]*" | head -1)
glibc=$(grep -a -o "release version [0-9.]*" "${libc# }" | head -1 | sed 's/.* //; s/\.$//')
sdl2=$(echo "$maps" | grep -o " $system/[^ ]*/libSDL2-2.0.so.0[^ ]*" | head -1 | xargs -r readlink -f | xargs -r basename)
echo "ok ($arch): glibc $glibc and the system's SDL 2 ($sdl2) under qemu: title screen," \
     "SIGTERM, status 0, 78-line klob-config ($(( $(date +%s) - started )) s)"
