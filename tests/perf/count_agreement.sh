#!/bin/sh
# The counting qemu plugin against callgrind on the native program: their
# counts of a play frame with its flip must agree within 1%, so that the
# plugin's count of the ARM game stands for what callgrind would count.
#
#   count_agreement.sh FRAMES_PROGRAM PLUGIN QEMU
set -u
program=$1 plugin=$2 qemu=$3
here=$(dirname "$0")

with_flip() {
    sed -n 's/^ *play frame with flip *\([0-9]*\).*/\1/p'
}
callgrind=$("$here/instructions.sh" "$program" 32 1000000000 | with_flip)
plugin_count=$("$here/qemu_instructions.sh" "$plugin" 32 0 "$program" "$qemu" | with_flip)
if [ -z "$callgrind" ] || [ -z "$plugin_count" ]; then
    echo "FAIL: no count (callgrind '$callgrind', plugin '$plugin_count')"
    exit 1
fi
awk -v c="$callgrind" -v p="$plugin_count" 'BEGIN {
    d = (p - c) / c * 100
    printf "play frame with flip: callgrind %d, qemu plugin %d (%+.2f%%)\n", c, p, d
    if (d > 1 || d < -1) {
        print "FAIL: the counts differ by more than 1%"
        exit 1
    }
}'
