#!/bin/sh
# The replay checks on the real game, each in a scratch directory with the
# generated media:
#   sessions  the scripted sessions, recorded and replayed with --check; the
#             same session without recording ends in the same state
#   kept      the recordings kept in tests/replays still play in step
#   damaged   cut-short, damaged and foreign files: clear statuses, no crash
#   readonly  a replay writes no settings, no table and no recording
#   recorded  a plain run records itself, and --record/--no-record
# Usage: replay_checks.sh CHECK KLOB SESSIONS MEDIA REPLAYS_DIR
set -u
check=$1 klob=$2 sessions=$3 media=$4 replays=$5
work=$(mktemp -d /tmp/klob-replay-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
ln -s "$media" "$work/media"
cd "$work" || exit 1
failed=0

fail() { echo "FAIL: $*"; failed=1; }

# replay FILE ARGS...: sets out and rc; a status of 128 and above is a crash.
replay()
{
    f=$1
    shift
    out=$("$klob" --replay "$f" "$@" 2>&1)
    rc=$?
    [ $rc -lt 128 ] || fail "--replay $f $*: crashed (status $rc): $out"
}

expect()   # WHAT STATUS PATTERN
{
    [ "$rc" = "$2" ] || fail "$1: status $rc, not $2: $out"
    [ -z "$3" ] || echo "$out" | grep -q -- "$3" || fail "$1: no \"$3\" in: $out"
}

case $check in
sessions)
    for s in marathon timed options; do
        "$sessions" $s $s.klobrec 2>log.txt || { fail "session $s: $(cat log.txt)"; continue; }
        with=$(tail -n 1 log.txt)
        "$sessions" $s none.klobrec --no-record 2>log.txt || fail "session $s without recording: $(cat log.txt)"
        [ ! -e none.klobrec ] || fail "session $s: --no-record recorded"
        [ "$with" = "$(tail -n 1 log.txt)" ] ||
            fail "session $s: recording changed the game ($with; without: $(tail -n 1 log.txt))"
        replay $s.klobrec --check
        expect "session $s --check" 0 "^in step: "
        # Each frame took what it recorded, neither more nor less.
        ! echo "$out" | grep -q "different number" || fail "session $s: $out"
        echo "session $s: $(wc -c <$s.klobrec) bytes, $out"
    done
    ;;
kept)
    found=0
    for f in "$replays"/*.klobrec; do
        [ -e "$f" ] || continue
        found=1
        replay "$f" --check
        expect "kept recording $(basename "$f")" 0 "^in step: "
        echo "$(basename "$f"): $out"
    done
    [ $found = 1 ] || fail "no recording kept in $replays"
    ;;
damaged)
    "$sessions" timed t.klobrec 2>log.txt || { fail "session: $(cat log.txt)"; exit 1; }
    size=$(wc -c <t.klobrec)
    # Cut anywhere after the header: readable up to its last whole block.
    for cut in $((size - 1)) $((size - 30)) $((size / 2)) 4000; do
        head -c $cut t.klobrec >cut.klobrec
        replay cut.klobrec --check
        expect "cut at $cut of $size" 0 "cut short after frame"
        replay cut.klobrec --dump-at end
        expect "cut at $cut, --dump-at end" 0 "^screen "
    done
    for cut in 20 200; do
        head -c $cut t.klobrec >cut.klobrec
        replay cut.klobrec --check
        expect "cut at $cut, inside the header" 2 "ends inside its header"
    done
    # One byte changed anywhere: unreadable (2), never played out of step
    # without a word.
    for at in 9 30 $((size / 3)) $((size / 2)) $((size - 3)); do
        cp t.klobrec bad.klobrec
        b=$(od -An -tu1 -j $at -N1 bad.klobrec | tr -d ' ')
        printf "$(printf '\\%03o' $(( (b + 1) % 256 )))" |
            dd of=bad.klobrec bs=1 seek=$at conv=notrunc 2>/dev/null
        replay bad.klobrec --check
        expect "byte $at changed" 2 "cannot be played"
        replay bad.klobrec
        expect "byte $at changed, played in the window" 2 "cannot be played"
    done
    printf 'fullscreen = 0\n' >not.klobrec
    replay not.klobrec --check
    expect "a settings file" 2 "not a KLOB recording"
    replay missing.klobrec --check
    expect "a missing file" 2 "cannot read"
    # Another version's recording: the same file with its version changed
    # (and its header's checksum made again).
    python3 - t.klobrec other.klobrec <<'PY'
import sys, zlib, struct
d = bytearray(open(sys.argv[1], 'rb').read())
# magic(8) format(1) length(1) version
n = d[9]
d[10:10 + n] = b'0' * n
end = 10 + n + 4 + 1
clen, shift, i = 0, 0, end
while True:
    b = d[i]; clen |= (b & 0x7f) << shift; shift += 7; i += 1
    if not b & 0x80: break
end = i + clen
d[end:end + 4] = struct.pack('<I', zlib.crc32(bytes(d[:end])) & 0xffffffff)
open(sys.argv[2], 'wb').write(d)
PY
    replay other.klobrec --check
    expect "another version's recording" 2 "recorded by KLOB version 0"
    # A whole file whose final digest is another state's: read, played,
    # and found out of step.
    python3 - t.klobrec skewed.klobrec <<'PY'
import sys, zlib, struct
d = bytearray(open(sys.argv[1], 'rb').read())
for start in range(len(d) - 16, len(d) - 12):
    if d[start] == ord('E') and struct.unpack('<I', d[-4:])[0] == zlib.crc32(bytes(d[start:-4])):
        d[-12] ^= 1
        d[-4:] = struct.pack('<I', zlib.crc32(bytes(d[start:-4])) & 0xffffffff)
open(sys.argv[2], 'wb').write(d)
PY
    cmp -s t.klobrec skewed.klobrec && fail "no end record found to change"
    replay skewed.klobrec --check
    expect "another final digest" 1 "^out of step: the final state"
    replay t.klobrec --dump-at 999999999
    expect "a frame past the end" 2 "there is no frame"
    replay t.klobrec --dump-at 0
    expect "--dump-at 0" 0 "^frame 0 of "
    replay t.klobrec --dump-at 100
    expect "--dump-at 100" 0 "^ball state "
    echo "$out" | grep -q '^19:' || fail "--dump-at 100: no well: $out"
    ;;
readonly)
    "$sessions" timed t.klobrec 2>log.txt || { fail "session: $(cat log.txt)"; exit 1; }
    printf 'fullscreen = 0\nscore2min = 5 : ZZZZZ\n' >klob-config
    cp klob-config before
    replay t.klobrec --check
    expect "--check" 0 "^in step: "
    replay t.klobrec --dump-at end
    expect "--dump-at end" 0 "quit yes"
    cmp -s klob-config before || fail "a replay changed klob-config"
    [ ! -e last-session.klobrec ] || fail "a replay recorded itself"
    # Nor does it leave its scratch directory behind.
    mkdir tmp
    TMPDIR=$work/tmp "$klob" --replay t.klobrec --check >/dev/null 2>&1
    [ -z "$(ls tmp)" ] || fail "a replay left $(ls tmp) in TMPDIR"
    ;;
recorded)
    printf 'fullscreen = 0\n' >klob-config
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s TERM 2 "$klob" >/dev/null 2>&1
    [ -s last-session.klobrec ] || fail "a plain run left no last-session.klobrec"
    replay last-session.klobrec --check
    expect "the plain run's recording" 0 "^in step: "
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s TERM 2 "$klob" --record other.klobrec >/dev/null 2>&1
    [ -s other.klobrec ] || fail "--record FILE left no FILE"
    rm -f last-session.klobrec
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s TERM 2 "$klob" --no-record >/dev/null 2>&1
    [ ! -e last-session.klobrec ] || fail "--no-record recorded"
    # Killed: the recording is readable up to its last block.
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$klob" >/dev/null 2>&1 &
    pid=$!
    sleep 2
    kill -KILL $pid
    wait $pid 2>/dev/null
    replay last-session.klobrec --check
    expect "a killed run's recording" 0 "cut short after frame"
    ls last-session.klobrec.* >/dev/null 2>&1 && fail "a temporary recording was left: $(ls)"
    "$klob" --bogus >/dev/null 2>&1
    [ $? = 2 ] || fail "an unknown argument does not give status 2"
    ;;
*)
    echo "no check $check"; exit 2 ;;
esac
[ $failed = 0 ] && echo "replay check $check: ok"
exit $failed
