#!/bin/sh
# The real game under a virtual X server, played as a player would with
# xdotool: a game is started from the title screen, played for a few seconds
# with the keys and the mouse, paused, and the game quit from the title
# screen. The run must end with status 0 and a complete klob-config, the
# screenshot taken during play must show the play screen, and the window
# must go as soon as the game is quit, before the music has faded out.
#
# Usage: e2e_xvfb.sh KLOB_BINARY MEDIA_DIR
# KLOB_E2E_DISPLAY: the X display number to try first (default 90; the first free one from there).
# KLOB_SHOT: where to keep the screenshot of the play screen (optional).
set -u
binary=$(realpath "$1")
media=$(realpath "$2")

. "$(dirname "$0")/xvfb.sh"
xvfb_scratch e2e

fail() {
    echo "FAIL: $*"
    [ -f "$work/out.log" ] && grep -v '^TITLE_SCREEN$' "$work/out.log" | tail -20
    exit 1
}

for tool in Xvfb xdotool xdpyinfo import convert; do
    command -v $tool >/dev/null 2>&1 || fail "$tool is not installed"
done

xvfb_start "${KLOB_E2E_DISPLAY:-90}" 640x480x24 "$work/xvfb.log" || fail "no X server of our own on :$n"
export DISPLAY=:$n

ln -s "$media" "$work/media"
cd "$work" || fail "cannot enter $work"
printf 'fullscreen = 0\n' > klob-config
unset SDL_VIDEODRIVER
# Under the sanitizer build, X's client libraries (loaded and unloaded by SDL
# at run time) leak on their own; leaks of the game itself are checked by the
# headless run of the test suite.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_AUDIODRIVER=dummy "$binary" >out.log 2>&1 &
game=$!

win=""
for i in $(seq 600); do
    win=$(xdotool search --onlyvisible --name 'KLOB!' 2>/dev/null | head -1)
    [ -n "$win" ] && break
    kill -0 $game 2>/dev/null || fail "the game ended before its window appeared"
    sleep 0.1
done
[ -n "$win" ] || fail "no KLOB! window appeared"
for i in $(seq 600); do
    grep -q "^Starting Loop$" out.log && break
    sleep 0.1
done
grep -q "^Starting Loop$" out.log || fail "the game did not reach its loop"
# A desktop run scales the 320x240 screen by a whole factor to fit.
size=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
w=${size%x*}
h=${size#*x}
[ $((w % 320)) -eq 0 ] && [ $((w / 320 * 240)) -eq "$h" ] ||
    fail "window is '$size', not 320x240 or a whole multiple of it"

# How much of the play screen's panels (time, score, the frame of the well,
# next piece) a screenshot lacks, in per cent of their opaque pixels: each
# panel image is laid over its place in the shot, and the pixels that change
# are counted. The inside of the well, where the stack grows, is left out.
# The play screen only differs where its labels, the next piece and the
# paddles are drawn over the panels; the title screen has none of them.
panel_diff() {
    opaque=0
    differ=0
    none=-9,-9,-5,-5   # a rectangle off the image: nothing left out
    for panel in "time.png 32 32 $none" "score.png 224 32 $none" \
                 "playzone.png 112 32 8,8,87,167" "next.png 232 80 $none"; do
        set -- $panel
        wh=$(convert "media/$1" -format '%wx%h' info:)
        o=$(convert "media/$1" -alpha extract -fill black -draw "rectangle $4" \
                -threshold 50% -format '%[fx:int(mean*w*h)]' info:)
        d=$(convert "$shot" -crop "$wh+$2+$3" +repage \( +clone "media/$1" -composite \) \
                -fill black -draw "rectangle $4" \
                -fuzz 12% -metric AE -compare -format '%[distortion]' info: 2>&1)
        opaque=$((opaque + o))
        differ=$((differ + ${d%%.*}))
    done
    echo $((100 * differ / opaque))
}

snap() {
    shot="$work/$1.png"
    timeout 10 import -window "$win" "$shot" 2>/dev/null || fail "no screenshot could be taken"
    convert "$shot" -sample 320x240! "$shot"
}

# Waits up to 4 seconds for the play screen (want=play) or a screen without
# its panels (want=menu); true when it came.
wait_screen() {
    for i in $(seq 20); do
        snap wait
        d=$(panel_diff)
        if [ "$1" = play ] && [ "$d" -lt 25 ]; then return 0; fi
        if [ "$1" = menu ] && [ "$d" -gt 32 ]; then return 0; fi
        sleep 0.2
    done
    return 1
}

# The title screen: its picture and menu, none of the play panels.
snap title
title_diff=$(panel_diff)
[ "$title_diff" -gt 32 ] || fail "the title screen looks like the play screen ($title_diff% differ)"
[ "$(convert "$shot" -format '%[fx:mean>0.05 && standard_deviation>0.05]' info:)" = 1 ] ||
    fail "the title screen is blank"

# ESC starts a game. Should the title screen already have turned to the
# high-score tables (8 s without input, as a slow sanitizer build may take),
# that ESC only brings the title back: one more is sent only when the first
# has shown no effect.
xdotool key Escape
if ! wait_screen play; then
    xdotool key Escape
    wait_screen play || fail "ESC on the title screen did not start a game ($d% differ)"
fi

# A few seconds of play: the piece keys, and the mouse on the paddles.
snap before_mouse
convert "$shot" -crop 80x8+120+32 +repage "$work/lane0.png"
xdotool mousemove_relative -- 60 0
sleep 0.3
snap after_mouse
convert "$shot" -crop 80x8+120+32 +repage "$work/lane1.png"
moved=$(compare -metric AE -fuzz 12% "$work/lane0.png" "$work/lane1.png" null: 2>&1)
[ "${moved%%.*}" -gt 10 ] || fail "mouse motion did not move the top paddle"
for round in 1 2 3; do
    xdotool key Left
    sleep 0.2
    xdotool key Up
    sleep 0.2
    xdotool key Right Right
    sleep 0.2
    xdotool mousemove_relative -- -40 25
    sleep 0.2
    xdotool key x
    sleep 0.2
    xdotool mousemove_relative -- 30 -20
    xdotool click 1
    sleep 0.2
done
xdotool key Down Down Down
sleep 0.3

snap play
play_diff=$(panel_diff)
[ "$play_diff" -lt 25 ] || fail "after a few seconds of play the screen is not the play screen ($play_diff% of its panels differ)"
[ "$(convert "$shot" -format '%[fx:mean>0.05 && standard_deviation>0.05]' info:)" = 1 ] ||
    fail "the play screen is blank"
if [ -n "${KLOB_SHOT:-}" ]; then cp "$shot" "$KLOB_SHOT"; fi

# ESC pauses: back to the title screen, and q quits from there.
xdotool key Escape
wait_screen menu || fail "ESC during play did not pause the game ($d% differ)"
xdotool key q

# The window goes at once, while the music still fades out: it is seen
# gone twice, a tenth of a second apart, before the game has ended.
rc=""
hidden=0
for i in $(seq 150); do
    if ! kill -0 $game 2>/dev/null; then
        wait $game
        rc=$?
        break
    fi
    xdotool search --onlyvisible --name 'KLOB!' >/dev/null 2>&1 || hidden=$((hidden + 1))
    sleep 0.1
done
[ -n "$rc" ] || fail "the game did not end within 15 s of q"
game=""
[ "$rc" -eq 0 ] || fail "the game exited with $rc"
[ "$hidden" -ge 2 ] || fail "the window stayed until the game ended"

lines=$(wc -l < klob-config)
[ "$lines" -eq 78 ] || fail "klob-config has $lines lines, not 78"
grep -q "^fullscreen = 0$" klob-config || fail "the settings read at start were not saved at exit"
echo "e2e: $size window; game started, played, paused and quit; status 0; 78-line klob-config;" \
     "play screen panels match ($play_diff% differ, title screen $title_diff%)"
