#!/bin/sh
# Records the kept recording and the recording reader's seed corpus again,
# as they were made: the scripted sessions of klob_sessions with their
# default seed. Needed whenever the game's version is raised or a change
# alters what a session does; the kept recording is then checked with the
# game itself.
# Usage: rerecord.sh BUILD_DIR (make rerecord)
set -eu
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/klob-rerecord-XXXXXX)
trap 'rm -rf "$work"' EXIT

kept=$src/tests/replays/timed-2min.klobrec
"$build/klob_sessions" timed "$kept"

# The seeds: a whole session through every option menu, and the same cut
# short at the end, in the middle and just past its header.
corpus=$src/tests/fuzz/replay_corpus
"$build/klob_sessions" options "$work/options.klobrec"
size=$(wc -c <"$work/options.klobrec")
cp "$work/options.klobrec" "$corpus/options-session.klobrec"
head -c $((size - 5)) "$work/options.klobrec" >"$corpus/cut-in-the-end.klobrec"
head -c $((size / 2)) "$work/options.klobrec" >"$corpus/cut-mid-block.klobrec"
head -c 1900 "$work/options.klobrec" >"$corpus/header-and-a-bit.klobrec"

ln -s "$build/media" "$work/media"
(cd "$work" && "$build/klob" --replay "$kept" --check)
echo "rerecorded: $kept ($(wc -c <"$kept") bytes) and $corpus"
