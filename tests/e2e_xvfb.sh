#!/bin/sh
# Starts the game under a virtual X server, checks that its window appears,
# takes a screenshot, and ends it with SIGTERM, which must exit with 0.
# Usage: e2e_xvfb.sh KLOB_BINARY MEDIA_DIR
set -u
binary=$1
media=$2

work=$(mktemp -d /tmp/klob-e2e-XXXXXX)
trap 'kill $game $xvfb 2>/dev/null; rm -rf "$work"' EXIT
ln -s "$media" "$work/media"

# Find a free display number.
n=90
while [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
Xvfb :$n -screen 0 640x480x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=:$n
for i in $(seq 300); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

cd "$work"
printf 'fullscreen = 0\n' > klob-config
unset SDL_VIDEODRIVER
# Under the sanitizer build, X's client libraries (loaded and unloaded by SDL
# at run time) leak on their own; leaks of the game itself are checked by the
# headless run of the test suite.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_AUDIODRIVER=dummy "$binary" >"$work/out.log" 2>&1 &
game=$!

found=""
for i in $(seq 600); do
    if xdotool search --onlyvisible --name 'KLOB!' >/dev/null 2>&1; then found=1; break; fi
    sleep 0.1
done
if [ -z "$found" ]; then
    echo "FAIL: no KLOB! window appeared"; cat "$work/out.log"; exit 1
fi

sleep 0.5
win=$(xdotool search --onlyvisible --name 'KLOB!' | head -1)
size=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
if [ "$size" != "320x240" ]; then
    echo "FAIL: window is '$size', not 320x240"; exit 1
fi
if [ -n "${KLOB_SHOT:-}" ]; then import -window root "$KLOB_SHOT"; fi

kill -TERM $game
wait $game
rc=$?
if [ $rc -ne 0 ]; then
    echo "FAIL: game exited with $rc after SIGTERM"; cat "$work/out.log"; exit 1
fi
grep -q "Starting Loop" "$work/out.log" || { echo "FAIL: no 'Starting Loop'"; exit 1; }
grep -q "^fullscreen = 0$" klob-config || { echo "FAIL: settings not saved at exit"; exit 1; }
echo "e2e: 320x240 window shown, SIGTERM ended the game with status 0, settings saved"
