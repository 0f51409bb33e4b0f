#!/bin/sh
# Counts with callgrind the instructions the game's thread spends on a frame
# of the busy game: its tick and drawing, which must stay within the budget,
# and the flip that follows; and, for comparison, the floor: one blit of the
# background onto the screen. The clock is the test clock and the random
# seed fixed, so the count is the same on every run whatever the load.
#
#   instructions.sh FRAMES_PROGRAM [FRAMES [BUDGET]]
set -eu

program=$1
frames=${2:-32}
budget=${3:-2000000}

if ! command -v valgrind >/dev/null 2>&1; then
    echo "valgrind is not installed" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instructions of the main thread (callgrind's thread 1) over FRAMES of one
# mode of the program, divided by FRAMES.
per_frame() {
    valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no \
             --separate-threads=yes --callgrind-out-file="$work/$1.out" \
             "$program" "$1" "$frames" >"$work/$1.log" 2>&1 || {
        cat "$work/$1.log" >&2
        echo "the $1 run failed" >&2
        exit 1
    }
    total=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$work/$1.out-01")
    if [ -z "$total" ]; then
        echo "no instruction count in $work/$1.out-01" >&2
        exit 1
    fi
    echo $((total / frames))
}

play=$(per_frame play)
flip=$(per_frame flip)
floor=$(per_frame floor)

awk -v p="$play" -v f="$flip" -v b="$floor" -v budget="$budget" 'BEGIN {
    printf "instructions per frame of the busy game (callgrind, game thread):\n"
    printf "  floor: background blit      %9d\n", b
    printf "  play frame (tick and draw)  %9d  %5.2fx the floor  budget %d\n", p, p / b, budget
    printf "  SDL_Flip                    %9d  %5.2fx the floor\n", f, f / b
    printf "  play frame with flip        %9d  %5.2fx the floor\n", p + f, (p + f) / b
}'
if [ "$play" -gt "$budget" ]; then
    echo "FAILED: a play frame costs more than $budget instructions"
    exit 1
fi
echo "passed"
