#!/bin/sh
# The game without its media directory, and with each image, sound and
# music track missing in turn: it starts, plays and quits cleanly, and says
# which file it could not load, and nothing about the others.
# Usage: media_faults.sh BUILD_DIR MEDIA_DIR
set -u
BUILD=$(cd "$1" && pwd) MEDIA=$(cd "$2" && pwd)
. "$(dirname "$0")/lib.sh"

# The eleven tracks, in the order of the music menu (selections 2 to 12).
TRACKS="klob-theme bouncing-ball stack-attack midnight-well paddle-shuffle rule-change-rag
 crystal-rows deep-drop neon-tetrads slow-descent last-line-standing"

# The message a missing file gives, as a pattern; empty for the font and
# menu sheets, whose loss is not reported.
message_for()
{
    case $1 in
    text.png | textbox.png) echo "" ;;
    pieces.png | pieces-xmas.png) echo "Failed to load .* graphics media/$1" ;;
    *.png) echo "Couldn't load image media/$1\\." ;;
    swish1.wav) echo "couldn't load sfx swish1\\." ;;
    swish2.wav) echo "couldn't load sfx swish2\\." ;;
    plop1.wav) echo "couldn't load sfx plop\\." ;;
    wee1.wav) echo "couldn't load sfx bust\\." ;;
    *.wav) echo "couldn't load sfx ${1%.wav}\\." ;;
    *.ogg) echo "couldn't load music: .*media/$1" ;;
    esac
}

# --- no media directory at all
d=$(new_dir)
run_game "$d" 30 "$QUICK_PLAY"
name="no media directory"
if exited_cleanly "$d" "$name" && played "$d" "$name" && config_whole "$d" "$name"; then
    missing=""
    for f in $(ls "$MEDIA"); do
        want=$(message_for "$f")
        # of the tracks, only the one the shuffle picked is tried
        case $f in *.ogg) want="" ;; esac
        [ -z "$want" ] && continue
        grep -q "$want" "$d/out.txt" || missing="$missing $f"
    done
    grep -q "^couldn't load music: .*media/.*\.ogg" "$d/out.txt" || missing="$missing (the track)"
    if [ -n "$missing" ]; then
        fail "$name" "no message for:$missing"
    else
        pass "$name: starts, plays, quits with status 0 and names every missing file"
    fi
fi

# --- each file missing in turn, four games at a time
files=$(ls "$MEDIA")
set -- $files
while [ $# -gt 0 ]; do
    batch=""
    for i in 1 2 3 4; do
        [ $# -gt 0 ] || break
        f=$1
        shift
        d=$(new_dir)
        mkdir "$d/media"
        for other in $files; do
            [ "$other" = "$f" ] || ln -s "$MEDIA/$other" "$d/media/$other"
        done
        # a track is only loaded when it is the one chosen
        case $f in
        *.ogg)
            n=2
            for t in $TRACKS; do
                [ "$t.ogg" = "$f" ] && printf 'music = %d\n' $n >"$d/klob-config"
                n=$((n + 1))
            done
            ;;
        esac
        start_game "$d" 30 "$QUICK_PLAY"
        batch="$batch $f:$d"
    done
    for job in $batch; do
        d=${job#*:}
        wait "$(cat "$d/runner")"
    done
    for job in $batch; do
        f=${job%%:*} d=${job#*:}
        name="without media/$f"
        exited_cleanly "$d" "$name" && played "$d" "$name" && config_whole "$d" "$name" || continue
        want=$(message_for "$f")
        if [ -n "$want" ] && ! grep -q "$want" "$d/out.txt"; then
            fail "$name" "no message naming it"
            continue
        fi
        others=$(failure_lines "$d" | { if [ -n "$want" ]; then grep -v "$want"; else cat; fi; })
        if [ -n "$others" ]; then
            fail "$name" "also reported: $(echo "$others" | head -3 | tr '\n' '|')"
            continue
        fi
        pass "$name: plays on${want:+, says so}"
    done
done

echo "media faults: $PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
