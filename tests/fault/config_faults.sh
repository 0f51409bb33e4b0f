#!/bin/sh
# The game started on damaged klob-config files: the seed corpus of the
# fuzzer and, when given, a sample of what a fuzzing run found interesting.
# Each time it starts, plays, quits with status 0, writes back a whole file
# of listed values, and prints nothing but its usual lines: no error about
# the file, no claim it cannot back.
# Usage: config_faults.sh BUILD_DIR MEDIA_DIR SEED_CORPUS [FUZZ_CORPUS]
set -u
BUILD=$(cd "$1" && pwd) MEDIA=$(cd "$2" && pwd)
seeds=$3 found=${4:-}
. "$(dirname "$0")/lib.sh"

SAMPLE=${FAULT_CORPUS_SAMPLE:-40}
SHORT_PLAY="300:key:$K_ESC 500:key:$K_LEFT 600:key:$K_DOWN 700:key:$K_PRINT 800:key:$K_ESC 1000:key:$K_Q"

# What the game prints on every start; "config said no music" is true of a
# file that says music = 0.
usual_line()
{
    case $1 in
    "Starting Video" | "Starting Audio" | "Setting Menus" | "Starting Loop" | TITLE_SCREEN) return 0 ;;
    "config said no music") return 0 ;;
    esac
    return 1
}

files=$(ls -d "$seeds"/*)
if [ -n "$found" ] && [ -d "$found" ]; then
    total=$(ls "$found" | wc -l)
    if [ "$total" -gt 0 ]; then
        step=$(( (total + SAMPLE - 1) / SAMPLE ))
        files="$files $(ls -d "$found"/* | awk -v s=$step 'NR % s == 0')"
    fi
fi

set -- $files
while [ $# -gt 0 ]; do
    batch=""
    for i in 1 2 3 4; do
        [ $# -gt 0 ] || break
        d=$(new_dir media)
        cp "$1" "$d/klob-config"
        echo "$1" >"$d/source"
        shift
        start_game "$d" 30 "$SHORT_PLAY"
        batch="$batch $d"
    done
    for d in $batch; do
        wait "$(cat "$d/runner")"
    done
    for d in $batch; do
        name="damaged klob-config $(basename "$(cat "$d/source")")"
        exited_cleanly "$d" "$name" && played "$d" "$name" && config_whole "$d" "$name" || continue
        odd=""
        while IFS= read -r line; do
            usual_line "$line" || odd="$odd|$line"
        done <"$d/out.txt"
        if [ -n "$odd" ]; then
            fail "$name" "printed: $(echo "$odd" | cut -c 2-200)"
            continue
        fi
        pass "$name: starts, plays, writes back a whole file, says nothing else"
    done
done

# The checker itself: a value beyond an int is no line the game writes,
# also where a long has 32 bits.
bad=$(new_dir)/klob-config
for value in 99999999999 2147483648 -2147483649; do
    sed "s/^keytetleft = .*/keytetleft = $value/" "$seeds/written-after-play" >"$bad"
    if "$CHECK" "$seeds/written-after-play" >/dev/null && ! "$CHECK" "$bad" >/dev/null; then
        pass "the file checker refuses a key code of $value"
    else
        fail "the file checker" "a key code of $value passed as a written line"
    fi
done

echo "config faults: $PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
