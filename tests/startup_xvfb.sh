#!/bin/sh
# The real game started again and again on X displays, as a desktop player
# starts it: each start must end in a window of its own, or in status 1
# with "Unable to init SDL: ", never in a game that runs without a window.
#
#   - starts on an X server that resets itself whenever its last client
#     has gone (as Xvfb does unless told -noreset): each game is started
#     right after the previous one closed the display's last connection,
#     the moment in which a new client may find no server;
#   - a start on a display that no server holds: status 1 and the message;
#   - a start whose display only comes up a moment after the game: the game
#     keeps trying the display and opens its window there;
#   - a start with no display at all (neither DISPLAY nor WAYLAND_DISPLAY,
#     as from a console or an ssh session): status 1 and the message, where
#     SDL 2 would carry on with its driver that opens no window; an SDL 2
#     built without that driver (Debian's 2.0.14) refuses by itself, and
#     the game passes its reason on.
# Each game that shows its window is sent SIGTERM at once, which must end it
# through the normal shut-down (status 0, a whole klob-config), even while
# it is still starting. The message is the game's last line: SDL 2 may print
# lines of its own before it (2.0.14 says at each try that it found no
# /dev/dri/ for its KMSDRM driver).
#
# Usage: startup_xvfb.sh KLOB_BINARY MEDIA_DIR [STARTS]
# KLOB_STARTUP_DISPLAY: first X display number to look from (default 150).
set -u
binary=$(realpath "$1")
media=$(realpath "$2")
starts=${3:-12}

. "$(dirname "$0")/xvfb.sh"
xvfb_scratch startup

failures=0
fail() {
    echo "FAIL: $*"
    [ -f "$work/out.log" ] && grep -v '^TITLE_SCREEN$' "$work/out.log" | tail -8
    failures=$((failures + 1))
}

for tool in Xvfb xdotool xdpyinfo; do
    command -v $tool >/dev/null 2>&1 || { echo "FAIL: $tool is not installed"; exit 1; }
done

free_display() {
    n=$1
    while [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
    echo $n
}

# start_xvfb N [OPTIONS]: an X server of our own on :N, up and answering.
start_xvfb() {
    n=$1
    shift
    Xvfb :$n -screen 0 1024x768x24 -nolisten tcp "$@" >"$work/xvfb-$n.log" 2>&1 &
    xvfb=$!
    for i in $(seq 100); do
        DISPLAY=:$n xdpyinfo >/dev/null 2>&1 && return 0
        kill -0 $xvfb 2>/dev/null || break
        sleep 0.1
    done
    echo "FAIL: no X server of our own on :$n"
    exit 1
}

stop_xvfb() {
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    xvfb=""
}

# start_game DISPLAY [DRIVER]: the game in the background in the scratch
# directory, with no DISPLAY at all when it is "", and SDL_VIDEODRIVER set
# to DRIVER when that is given.
start_game() {
    rm -f "$work/klob-config" "$work/out.log"
    printf 'fullscreen = 0\n' >"$work/klob-config"
    (
        cd "$work" && unset SDL_VIDEODRIVER WAYLAND_DISPLAY DISPLAY &&
            if [ -n "$1" ]; then export DISPLAY="$1"; fi &&
            if [ -n "${2:-}" ]; then export SDL_VIDEODRIVER="$2"; fi &&
            SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
                exec "$binary" >out.log 2>err.log
    ) &
    game=$!
}

# The game's message: its last line.
message() {
    tail -1 "$work/out.log"
}

# Sets result once the game has a window or has ended, within 10 s:
# "window", "status 1" (with the message) or what went wrong.
outcome() {
    result="no window after 10 s, the game still running"
    for i in $(seq 200); do
        if DISPLAY=$1 xdotool search --onlyvisible --name 'KLOB!' >/dev/null 2>&1; then
            result=window
            return
        fi
        if ! kill -0 $game 2>/dev/null; then
            wait $game
            rc=$?
            game=""
            if [ $rc -eq 1 ] && message | grep -q '^Unable to init SDL: .'; then
                result="status 1"
            else
                result="ended with status $rc before its window showed"
            fi
            return
        fi
        sleep 0.05
    done
}

# Ends a game still running after a failed check.
kill_game() {
    [ -n "$game" ] || return
    kill -KILL "$game" 2>/dev/null
    wait "$game" 2>/dev/null
    game=""
}

# The game is ended with SIGTERM as soon as its window shows: status 0 and a
# whole klob-config within 10 s.
terminate() {
    kill -TERM $game
    wait_end 10
    if [ -z "$rc" ]; then
        fail "$1: still running 10 s after SIGTERM"
        kill_game
        return
    fi
    [ "$rc" -eq 0 ] || { fail "$1: SIGTERM ended it with status $rc"; return; }
    lines=$(wc -l <"$work/klob-config")
    [ "$lines" -eq 78 ] || fail "$1: klob-config has $lines lines after SIGTERM"
}

ln -s "$media" "$work/media"
first=$(free_display "${KLOB_STARTUP_DISPLAY:-150}")

# Whether this SDL 2 has the driver that opens no window ("offscreen") to
# fall back on: asked for by name, it takes the game to its title screen,
# or SDL refuses the name.
start_game "" offscreen
offscreen=unknown
for i in $(seq 600); do
    if grep -q '^TITLE_SCREEN$' "$work/out.log" 2>/dev/null; then
        offscreen=yes
        terminate "on the offscreen driver"
        break
    fi
    if ! kill -0 "$game" 2>/dev/null; then
        wait "$game"
        rc=$?
        game=""
        if [ $rc -eq 1 ] && message | grep -q '^Unable to init SDL: offscreen not available$'; then
            offscreen=no
        else
            fail "on the offscreen driver: status $rc before the title screen"
        fi
        break
    fi
    sleep 0.05
done
[ "$offscreen" != unknown ] || fail "on the offscreen driver: no title screen after 30 s"
kill_game
case $offscreen in
yes) fallback='SDL offered only its "offscreen" video driver, which opens no window$' ;;
*) fallback='SDL found no video driver$' ;;
esac

# Back-to-back starts on a server that resets when its last client goes.
start_xvfb "$first"
windows=0
refused=0
for s in $(seq "$starts"); do
    start_game ":$first"
    outcome ":$first"
    case $result in
    window)
        windows=$((windows + 1))
        terminate "start $s"
        ;;
    "status 1") refused=$((refused + 1)) ;;
    *) fail "start $s on a resetting server: $result" ;;
    esac
    kill_game
done
stop_xvfb
[ "$windows" -gt 0 ] || fail "no start on the resetting server showed a window"

# A display that no server holds.
none=$(free_display $((first + 1)))
start_game ":$none"
outcome ":$none"
[ "$result" = "status 1" ] || fail "display :$none without a server: $result"
message | grep -q "^Unable to init SDL: .*\":$none\"" ||
    fail "display :$none without a server: the message does not name the display"
message | grep -q "$fallback" ||
    fail "display :$none without a server: the message does not say what SDL had instead"
kill_game

# No display at all: the game ends by itself, with the message.
start_game ""
wait_end 10
if [ -z "$rc" ]; then
    fail "no display: still running after 10 s"
    kill_game
elif [ "$rc" -ne 1 ]; then
    fail "no display: status $rc"
elif [ "$offscreen" = yes ]; then
    message | grep -q "^Unable to init SDL: no display is named.*$fallback" ||
        fail "no display: the message does not say why"
else
    message | grep -q '^Unable to init SDL: No available video device$' ||
        fail "no display: the message is not SDL's own refusal"
fi

# A display whose server comes up just after the game has started.
late=$(free_display $((first + 1)))
start_game ":$late"
sleep 0.3
start_xvfb "$late" -noreset
outcome ":$late"
if [ "$result" = window ]; then
    terminate "late display"
else
    fail "display :$late that came up 0.3 s after the game: $result"
fi
kill_game
stop_xvfb

if [ "$failures" -gt 0 ]; then
    echo "startup: $failures failures"
    exit 1
fi
echo "startup: $starts starts on a resetting X server: $windows with a window, $refused with" \
     "status 1; no server: status 1 and the message; a late server: the window;" \
     "no display: status 1 and the message (an offscreen driver in SDL 2: $offscreen)"
