#!/bin/sh
# How long quitting takes, as a player sees it: the game is started under a
# virtual X server, left on its title screen for a second, and quit with q;
# then the time until its window has gone and until the process has ended,
# each the median of the runs. Where the time goes: run the game under
# `strace -f -tt` (see the README's notes for developers).
#
# Usage: quit_xvfb.sh KLOB_BINARY MEDIA_DIR [RUNS]
# SDL_AUDIODRIVER is passed on (dummy when unset: a machine without sound
# would give a silent game, and no music to fade out).
# KLOB_BENCH_DISPLAY: first X display number to look from (default 160).
# KLOB_BENCH_WM: a window manager to run on the display (such as openbox).
set -u
binary=$(realpath "$1")
media=$(realpath "$2")
runs=${3:-5}

. "$(dirname "$0")/../tests/xvfb.sh"
xvfb_scratch quit
xvfb_start "${KLOB_BENCH_DISPLAY:-160}" 1024x768x24 "$work/xvfb.log" || { echo "no X server"; exit 1; }
export DISPLAY=:$n
if [ -n "${KLOB_BENCH_WM:-}" ]; then
    $KLOB_BENCH_WM >"$work/wm.log" 2>&1 &
    wm=$!
    sleep 1
fi
ln -s "$media" "$work/media"
cd "$work" || exit 1

now_ms() { echo $(($(date +%s%N) / 1000000)); }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >gone.txt
: >ended.txt
for r in $(seq "$runs"); do
    printf 'fullscreen = 0\n' >klob-config
    SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$binary" >out.log 2>&1 &
    game=$!
    xvfb_window "$game" || { echo "run $r: no window"; exit 1; }
    wait_line out.log '^Starting Loop$' || { echo "run $r: no loop"; exit 1; }
    sleep 1
    t0=$(now_ms)
    xdotool key --window "$win" q
    gone=""
    while kill -0 "$game" 2>/dev/null; do
        if [ -z "$gone" ] && ! xdotool search --onlyvisible --name 'KLOB!' >/dev/null 2>&1; then
            gone=$(now_ms)
        fi
        sleep 0.01
    done
    ended=$(now_ms)
    wait "$game"
    game=""
    [ -n "$gone" ] || gone=$ended
    echo $((gone - t0)) >>gone.txt
    echo $((ended - t0)) >>ended.txt
    echo "run $r: window gone after $((gone - t0)) ms, process ended after $((ended - t0)) ms"
done
echo "quit: median of $runs runs: window gone after $(median <gone.txt) ms," \
     "process ended after $(median <ended.txt) ms"
