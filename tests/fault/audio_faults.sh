#!/bin/sh
# The game with no audio device: it says the sound could not be started,
# then plays silent and quits cleanly.
# Usage: audio_faults.sh BUILD_DIR MEDIA_DIR
set -u
BUILD=$(cd "$1" && pwd) MEDIA=$(cd "$2" && pwd)
. "$(dirname "$0")/lib.sh"

# ALSA with a device that does not exist, as on a machine without a card;
# and no driver asked for at all, which on this kind of machine finds none.
n=0
for how in "SDL_AUDIODRIVER=alsa AUDIODEV=klob-no-such-device" "SDL_AUDIODRIVER="; do
    n=$((n + 1))
    d=$(new_dir media)
    # shellcheck disable=SC2086
    run_game "$d" 30 "$QUICK_PLAY" $how
    name="no audio device ($how)"
    exited_cleanly "$d" "$name" && played "$d" "$name" && config_whole "$d" "$name" || continue
    if ! grep -q "^Couldn't init sound: " "$d/out.txt"; then
        if [ $n -eq 2 ]; then
            skip "$name" "this machine has a sound device"
        else
            fail "$name" "no 'Couldn't init sound' message"
        fi
        continue
    fi
    others=$(failure_lines "$d" | grep -v "^Couldn't init sound: ")
    if [ -n "$others" ]; then
        fail "$name" "more messages than the device's: $(echo "$others" | head -3 | tr '\n' '|')"
        continue
    fi
    pass "$name: says so once, plays silent, quits with status 0"
done

echo "audio faults: $PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
