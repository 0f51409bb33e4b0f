#!/bin/sh
# Every fault test on the real binary of a build.
# Usage: run_all.sh BUILD_DIR MEDIA_DIR [FUZZ_CORPUS]
set -u
here=$(dirname "$0")
build=$1 media=$2 found=${3:-}
status=0
for script in media_faults audio_faults save_faults; do
    echo "== $script"
    "$here/$script.sh" "$build" "$media" || status=1
done
echo "== config_faults"
"$here/config_faults.sh" "$build" "$media" "$here/../fuzz/corpus" "$found" || status=1
[ $status -eq 0 ] && echo "fault tests: all passed" || echo "fault tests: FAILED"
exit $status
