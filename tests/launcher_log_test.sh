#!/bin/sh
# The installed launcher's log: started away from a terminal, the game's
# output goes to $XDG_STATE_HOME/klob/klob.log (~/.local/state/klob/klob.log
# when XDG_STATE_HOME is unset or not absolute), replaced at each start;
# from a terminal it stays there, and where the log cannot be written it
# stays on the launcher's own output. The game runs headless.
# Usage: launcher_log_test.sh PREFIX (an installed tree)
set -u
prefix=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/klob-launcher-log-XXXXXX)
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

home=$work/home
mkdir "$home"
default=$home/.local/state/klob/klob.log

# For wait_line.
. "$(dirname "$0")/xvfb.sh"

# Starts the launcher headless as a new player with NAME=VALUE settings,
# its output into $work/out; waits for the loop in file $1, then ends the
# game with SIGTERM, as the desktop does.
run() {
    where=$1
    shift
    (cd / && exec env -u XDG_STATE_HOME -u XDG_DATA_HOME HOME="$home" \
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@" "$prefix/bin/klob") \
        >"$work/out" 2>&1 &
    game=$!
    wait_line "$where" "^Starting Loop" || fail "no \"Starting Loop\" in $where (launcher output: $(head -c 300 "$work/out"))"
    kill -TERM "$game"
    wait "$game"
    rc=$?
    game=""
    [ "$rc" = 0 ] || fail "the game ended with status $rc"
}

# The default place; a log of an earlier run is replaced, not added to.
mkdir -p "${default%/*}"
echo "a line of the run before" >"$default"
run "$default"
grep -q "^Starting Video$" "$default" || fail "the log lacks the start-up lines"
grep -q "run before" "$default" && fail "the log of the run before was kept"
[ -s "$work/out" ] && fail "the game printed past the log: $(head -c 300 "$work/out")"

# A second start while the game runs is refused: its refusal is added to
# the running game's log, which is not emptied.
rm "$default"
(cd / && exec env -u XDG_STATE_HOME -u XDG_DATA_HOME HOME="$home" \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/klob") >"$work/out" 2>&1 &
game=$!
wait_line "$default" "^Starting Loop" || fail "no \"Starting Loop\" in $default"
(cd / && env -u XDG_STATE_HOME -u XDG_DATA_HOME HOME="$home" \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 30 "$prefix/bin/klob") >"$work/second" 2>&1
rc=$?
[ "$rc" = 1 ] || fail "a second start ended with status $rc, not 1: $(cat "$work/second")"
grep -q "^klob: KLOB is already running in $home/.local/share/klob" "$default" ||
    fail "the log lacks the second start's refusal: $(tail -n 3 "$default")"
grep -q "^Starting Video$" "$default" ||
    fail "the second start emptied the running game's log: $(head -c 300 "$default")"
kill -TERM "$game"
wait "$game"
game=""

# An absolute XDG_STATE_HOME moves it; the default log is left as it was.
echo "left alone" >"$default"
run "$work/state/klob/klob.log" XDG_STATE_HOME="$work/state"
[ "$(cat "$default")" = "left alone" ] || fail "XDG_STATE_HOME set, yet the default log was written"

# A relative one is not used.
rm "$default"
run "$default" XDG_STATE_HOME=relative/state
[ -e /relative/state/klob ] && fail "a relative XDG_STATE_HOME was used"

# A log that cannot be made leaves the output where it was.
echo "a file, not a directory" >"$work/file"
run "$work/out" XDG_STATE_HOME="$work/file"

# From a terminal the output stays on the terminal and no log is made.
rm "$default"
cat >"$work/tty.sh" <<EOF
#!/bin/sh
HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/klob" &
p=\$!
for i in \$(seq 300); do grep -q "^Starting Loop" "$work/tty.out" && break; sleep 0.1; done
kill -TERM \$p
wait \$p
EOF
chmod +x "$work/tty.sh"
(cd / && env -u XDG_STATE_HOME -u XDG_DATA_HOME script -qec "$work/tty.sh" /dev/null) \
    >"$work/tty.out" 2>&1 </dev/null
grep -q "^Starting Loop" "$work/tty.out" || fail "started from a terminal, the game printed nothing there"
[ -e "$default" ] && fail "started from a terminal, the game's output still went to the log"

# Arguments reach the game: a file they name is taken from where the
# launcher was started, not from the player's directory, and such a run's
# output stays with the caller.
rec=$home/.local/share/klob/last-session.klobrec
[ -s "$rec" ] || fail "the player's runs left no recording in their directory"
mkdir "$work/here"
cp "$rec" "$work/here/mine.klobrec"
(cd "$work/here" && env -u XDG_STATE_HOME -u XDG_DATA_HOME HOME="$home" \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 "$prefix/bin/klob" --replay mine.klobrec --dump-at end) \
    >"$work/dump" 2>&1 </dev/null || fail "klob --replay FILE --dump-at end: $(head -c 300 "$work/dump")"
grep -q "^screen TITLE_SCREEN" "$work/dump" || fail "the dump of the replay did not reach the caller: $(head -c 300 "$work/dump")"
# Its check plays with the installed media, though there are none where it
# was started.
(cd "$work/here" && env -u XDG_STATE_HOME -u XDG_DATA_HOME HOME="$home" \
    timeout 120 "$prefix/bin/klob" --replay mine.klobrec --check) >"$work/check" 2>&1 </dev/null ||
    fail "klob --replay FILE --check: $(head -c 300 "$work/check")"
grep -q "^in step" "$work/check" || fail "the check of the replay: $(head -c 300 "$work/check")"

echo "launcher log: the output of a run away from a terminal in ~/.local/state/klob/klob.log" \
     "(or XDG_STATE_HOME), replaced at each start; on the terminal or the launcher's output otherwise"
