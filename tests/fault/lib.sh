# Shared by the fault scripts: running the real game headless in a scratch
# working directory with scripted input, and reporting results.
# The caller sets BUILD (the build directory) and MEDIA (the generated media).

KLOB=$BUILD/klob
SHIM=$BUILD/libklob_fault_shim.so
CHECK=$BUILD/klob_config_check
PASSED=${PASSED:-0}
FAILED=${FAILED:-0}
SKIPPED=${SKIPPED:-0}
SCRATCH=$(mktemp -d /tmp/klob-fault-XXXXXX)
chmod 755 "$SCRATCH"
trap 'rm -rf "$SCRATCH"' EXIT

# Key codes of the scripted input.
K_ESC=27 K_RETURN=13 K_SPACE=32 K_UP=273 K_DOWN=274 K_RIGHT=275 K_LEFT=276 K_PRINT=316
K_Q=113 K_F=102 K_K=107

# The title's hidden sequence (x m a s, for the holiday sheets), a game
# started with ESC, a few moves, a screenshot (only the play screen takes
# one), a pause and q.
QUICK_PLAY="200:key:120 230:key:109 260:key:97 290:key:115 400:key:$K_ESC
 500:key:$K_LEFT 550:key:$K_RIGHT 600:key:$K_UP 650:key:$K_SPACE 700:key:$K_DOWN
 800:key:$K_PRINT 900:key:$K_ESC 1100:key:$K_Q"

# A game played to its end: a screenshot, a few seconds for the ball to
# score, pieces dropped until the well is full, then every 400 ms RETURN
# (on from the game-over screen), a letter and RETURN (the name entry),
# SPACE (leave the tables) and q (quit), which do nothing during play.
full_play()
{
    s="300:key:$K_ESC 600:key:$K_PRINT"
    t=2500
    while [ $t -lt 30000 ]; do
        if [ $t -ge 6000 ] && [ $(( (t - 6000) % 400 )) -lt 12 ]; then
            s="$s $t:key:$K_RETURN $((t + 60)):key:$K_K $((t + 120)):key:$K_RETURN"
            s="$s $((t + 180)):key:$K_SPACE $((t + 240)):key:$K_Q"
            t=$((t + 300))
        else
            s="$s $t:key:$K_DOWN"
            t=$((t + 12))
        fi
    done
    echo "$s"
}

pass() { echo "ok   $1"; PASSED=$((PASSED + 1)); }
fail() { echo "FAIL $1: $2"; FAILED=$((FAILED + 1)); show_recording "$1"; }

# The recording of the last game started (in $dir), kept where the scratch
# directory's removal does not take it, and its final state.
show_recording()   # NAME
{
    rec=${dir:-}/last-session.klobrec
    [ -n "${dir:-}" ] && [ -s "$rec" ] || return 0
    kept=${FAULT_RECORDINGS:-/tmp/klob-fault-recordings}
    mkdir -p "$kept" || return 0
    name=$(echo "$1" | tr -c 'A-Za-z0-9_\n' '-')
    cp "$rec" "$kept/$name.klobrec" || return 0
    echo "  recording: $kept/$name.klobrec; its last frame:"
    (cd "$dir" && "$KLOB" --replay "$kept/$name.klobrec" --dump-at end 2>&1 | sed 's/^/    /')
}
skip() { echo "skip $1: $2"; SKIPPED=$((SKIPPED + 1)); }

# A new working directory; with "media" it links the generated media.
new_dir()
{
    d=$(mktemp -d "$SCRATCH/run-XXXXXX")
    chmod 755 "$d"
    [ "${1:-}" = media ] && ln -s "$MEDIA" "$d/media"
    echo "$d"
}

# start_game DIR TIMEOUT INPUT [VAR=VALUE...]: the game in the background in
# DIR (run by the command in RUN_AS, when set), headless, its output in
# DIR/out.txt and DIR/err.txt, its exit status
# in DIR/rc once it ends; TIMEOUT seconds before it is killed as hung.
start_game()
{
    dir=$1 limit=$2 input=$3
    shift 3
    (
        cd "$dir" || exit 1
        ${RUN_AS:-} env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LD_PRELOAD="$SHIM" \
            KLOB_SHIM_INPUT="$input" "$@" \
            timeout -k 5 "$limit" "$KLOB" >out.txt 2>err.txt </dev/null
        echo $? >rc
    ) &
    echo $! >"$dir/runner"
}

run_game()
{
    start_game "$@"
    wait "$(cat "$1/runner")"
}

# Checks shared by every scenario; each prints its own failure and returns 1.
exited_cleanly()   # DIR NAME
{
    rc=$(cat "$1/rc" 2>/dev/null || echo none)
    if [ "$rc" = 124 ] || [ "$rc" = 137 ]; then
        fail "$2" "hung (killed after its time); last lines: $(tail -n 3 "$1/out.txt" | tr '\n' '|')"
        return 1
    fi
    if [ "$rc" != 0 ]; then
        fail "$2" "exit status $rc; last lines: $(tail -q -n 5 "$1/out.txt" "$1/err.txt" | tr '\n' '|')"
        return 1
    fi
    grep -q '^Starting Loop$' "$1/out.txt" || { fail "$2" "no 'Starting Loop'"; return 1; }
    return 0
}

played()   # DIR NAME: the play screen ran (it took the screenshot)
{
    if [ "$(head -c 2 "$1/screen.bmp" 2>/dev/null)" != BM ]; then
        fail "$2" "no screenshot: the play screen never ran"
        return 1
    fi
    return 0
}

config_whole()   # DIR NAME
{
    why=$("$CHECK" "$1/klob-config")
    [ $? -eq 0 ] || { fail "$2" "klob-config: $why"; return 1; }
    return 0
}

# The failure lines the media code prints.
failure_lines()   # DIR
{
    grep -E "Couldn't load image|Failed to load|couldn't load sfx|couldn't load music|Couldn't init sound" \
        "$1/out.txt" | sort -u
}

# A whole klob-config as the game writes it, from a short run.
good_config()   # prints its path
{
    g=$(new_dir media)
    run_game "$g" 30 "200:key:$K_Q"
    echo "$g/klob-config"
}

# A small seeded generator, so that a run with FAULT_SEED repeats. It sets
# RAND rather than printing, since a command substitution would run it in a
# subshell and never move the state on.
rand_state=${FAULT_SEED:-$(date +%s)}
rand_below()   # N: sets RAND to a number below N
{
    rand_state=$(( (rand_state * 1103515245 + 12345) % 2147483648 ))
    RAND=$(( (rand_state / 65536) % $1 ))
}
