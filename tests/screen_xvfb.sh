#!/bin/sh
# The game's picture on screens of several sizes, each a virtual X server
# without a window manager (as a kiosk or a handheld PC has):
#   - in a window, the screen is scaled by the largest whole factor that
#     fits the usable area (the work area that a desktop's panels leave, set
#     here with xprop as a window manager sets it) with room for a title
#     bar, or the whole screen where no work area is set;
#   - full screen, from a start whose settings say so and again after f
#     twice (to a window, which is centred, and back), the 320x240 picture
#     fills the screen at the largest whole factor that fits, centred on
#     black: every block of that factor's size is one colour, everything
#     around the picture is black, and the picture reaches its corners.
# Each game is then ended with SIGTERM, which must give status 0.
#
# Usage: screen_xvfb.sh KLOB_BINARY MEDIA_DIR
# KLOB_SCREEN_DISPLAY: first X display number to look from (default 180).
set -u
binary=$(realpath "$1")
media=$(realpath "$2")

. "$(dirname "$0")/xvfb.sh"
xvfb_scratch screen

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

for tool in Xvfb xdotool xdpyinfo xprop import convert compare; do
    command -v $tool >/dev/null 2>&1 || { echo "FAIL: $tool is not installed"; exit 1; }
done
ln -s "$media" "$work/media"
cd "$work" || exit 1

# start SCREEN FULLSCREEN [WORKAREA]: an X server with a screen of SCREEN
# (such as 1366x768), its work area set when given, and the game on it
# with the full-screen setting given, up to its loop. False when either
# does not come up.
start() {
    xvfb_start "${KLOB_SCREEN_DISPLAY:-180}" "${1}x24" xvfb.log || { fail "$1: no X server"; return 1; }
    export DISPLAY=:$n
    if [ -n "${3:-}" ]; then
        xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "$3" ||
            { fail "$1: the work area could not be set"; return 1; }
    fi
    printf 'fullscreen = %s\n' "$2" >klob-config
    env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$binary" >out.log 2>&1 &
    game=$!
    xvfb_window "$game" || { fail "$1: no window"; return 1; }
    wait_line out.log '^Starting Loop$' || { fail "$1: the game did not reach its loop"; return 1; }
    sleep 0.5
}

# SIGTERM ends the game with status 0; the X server goes too.
stop() {
    if [ -n "$game" ]; then
        kill -TERM "$game"
        wait_end 10
        [ "$rc" = 0 ] || fail "$1: SIGTERM ended the game with status ${rc:-none within 10 s}"
        [ -n "$rc" ] || { kill -KILL "$game" 2>/dev/null; game=""; }
    fi
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    xvfb=""
}

# window_is LABEL SIZE X Y: the game's window has that size and position
# (within a few seconds: a switch is slow under emulation).
window_is() {
    for try in 1 2 3 4 5 6 7 8 9 10; do
        geometry=$(xdotool getwindowgeometry "$win" 2>/dev/null)
        size=$(echo "$geometry" | sed -n 's/.*Geometry: //p')
        at=$(echo "$geometry" | sed -n 's/.*Position: \([0-9-]*,[0-9-]*\).*/\1/p')
        [ "$size" = "$2" ] && { [ -z "$3" ] || [ "$at" = "$3,$4" ]; } && return
        sleep 0.5
    done
    [ "$size" = "$2" ] || fail "$1: the window is $size, not $2"
    [ -z "$3" ] || [ "$at" = "$3,$4" ] || fail "$1: the window is at $at, not $3,$4"
}

# late_sampling S: the game's SDL 2 scales in software one screen pixel
# late at the factor S. Before 2.0.16 (libSDL2-2.0.so.0.14.0 is 2.0.14,
# .so.0.2600.5 is 2.26.5) it does at factors other than 1, 2 and 4: the
# picture's first row and column are S+1 pixels wide and its last S-1, the
# rest S. A game under qemu has its libraries in the emulator's map.
late_sampling() {
    case $1 in 1 | 2 | 4) return 1 ;; esac
    minor=$(sed -n 's/.*libSDL2-2\.0\.so\.0\.\([0-9]*\)\.[0-9]*$/\1/p' "/proc/$game/maps" 2>/dev/null | head -1)
    [ -n "$minor" ] && [ "$minor" -lt 16 ]
}

# full_screen_is LABEL W H: a screenshot of the W x H screen shows the
# picture at the largest whole factor s, centred on black. A game that has
# not drawn since the switch yet (slow under emulation, on a busy machine)
# gets ten seconds. A failure keeps its screenshot and shows the game's log.
full_screen_is() {
    for try in 1 2 3 4 5 6 7 8 9 10; do
        problems=$(full_screen_problems "$@")
        [ -z "$problems" ] && return
        sleep 1
    done
    echo "$problems" | while read -r line; do echo "FAIL: $line"; done
    kept=$(mktemp /tmp/klob-screen-failed-XXXXXX.png) && cp shot.png "$kept" &&
        echo "the screenshot: $kept"
    echo "the game's output so far:"
    sed 's/^/  /' out.log
    failures=$((failures + $(echo "$problems" | wc -l)))
}

# full_screen_problems LABEL W H: what is wrong with the screenshot, a line
# each; nothing when it is right.
full_screen_problems() {
    s=$(($2 / 320))
    [ $(($3 / 240)) -lt $s ] && s=$(($3 / 240))
    pw=$((320 * s))
    ph=$((240 * s))
    x0=$((($2 - pw) / 2))
    y0=$((($3 - ph) / 2))
    import -window root shot.png 2>/dev/null || { echo "$1: no screenshot"; return; }
    around=$(convert shot.png -fill black -draw "rectangle $x0,$y0,$((x0 + pw - 1)),$((y0 + ph - 1))" \
        -format '%[fx:maxima]' info:)
    [ "$around" = 0 ] || echo "$1: not black around the ${pw}x${ph} picture at $x0,$y0"
    # Where SDL 2 samples late, the blocks are whole from (1,1) on, all but
    # the last row and column.
    if late_sampling "$s"; then
        cols=319 rows=239 shift=1
    else
        cols=320 rows=240 shift=0
    fi
    convert shot.png -crop "$((cols * s))x$((rows * s))+$((x0 + shift))+$((y0 + shift))" +repage picture.png
    convert picture.png -sample "${cols}x${rows}!" -sample "$((cols * s))x$((rows * s))!" blocks.png
    differ=$(compare -metric AE picture.png blocks.png null: 2>&1)
    [ "$differ" = 0 ] || echo "$1: $differ pixels differ from ${s}x$s blocks of one colour"
    for corner in +0+0 +$((cols - 16))+0 +0+$((rows - 16)) +$((cols - 16))+$((rows - 16)); do
        lit=$(convert picture.png -sample "${cols}x${rows}!" -crop "16x16$corner" -format '%[fx:mean>0.02]' info:)
        [ "$lit" = 1 ] || echo "$1: the picture's corner at $corner is black"
    done
}

# The window on screens with and without a work area:
# screen, work area ("" for none), the window's size.
while read -r screen area expected; do
    area=$(echo "$area" | tr '_' ' ')
    [ "$area" = - ] && area=""
    label="$screen window, work area '${area:-none}'"
    if start "$screen" 0 "$area"; then
        window_is "$label" "$expected" "" ""
    fi
    stop "$label"
done <<EOF
1366x768 - 960x720
1366x768 0,_0,_1366,_740 640x480
1280x1024 0,_30,_1280,_994 960x720
1920x1080 0,_0,_1920,_1040 1280x960
EOF

# Full screen, from the start and after f twice.
for screen in 640x480 720x720 1280x720; do
    w=${screen%x*}
    h=${screen#*x}
    if start "$screen" 1; then
        full_screen_is "$screen full screen from the start" "$w" "$h"
        xdotool key f
        sleep 1
        s=$((w / 320))
        [ $((h / 240)) -lt $s ] && s=$((h / 240))
        window_is "$screen window after f" "$((320 * s))x$((240 * s))" \
            $(((w - 320 * s) / 2)) $(((h - 240 * s) / 2))
        xdotool key f
        sleep 1
        full_screen_is "$screen full screen after f twice" "$w" "$h"
    fi
    stop "$screen full screen"
done

if [ "$failures" -gt 0 ]; then
    echo "screen: $failures failures"
    exit 1
fi
echo "screen: windows fit the work area; full screen at 640x480, 720x720 and 1280x720" \
     "is a whole-number scale, centred on black, from the start and after f twice"
