# Sourced by the test scripts: an X display of their own, and waits.
#   xvfb_scratch NAME
# makes the scratch directory $work (/tmp/klob-NAME-XXXXXX) and clears game,
# wm and xvfb; at exit the game (SIGKILL), the window manager and the X
# server still named there are ended, and the directory removed.
#   xvfb_start FIRST GEOMETRY LOG
# starts Xvfb (never resetting) on the first free display from :FIRST with
# a screen of GEOMETRY (such as 1024x768x24), its output into LOG, and
# waits until it answers. Sets n (the display's number) and xvfb (its pid);
# returns 1 when it does not come up.
xvfb_scratch() {
    work=$(mktemp -d "/tmp/klob-$1-XXXXXX")
    game=""
    wm=""
    xvfb=""
    trap xvfb_cleanup EXIT
}

xvfb_cleanup() {
    [ -n "$game" ] && kill -KILL "$game" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    # the display is free again only once its server has gone
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}

xvfb_start() {
    n=$1
    while [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
    Xvfb :$n -screen 0 "$2" -nolisten tcp -noreset >"$3" 2>&1 &
    xvfb=$!
    for i in $(seq 300); do
        DISPLAY=:$n xdpyinfo >/dev/null 2>&1 && return 0
        kill -0 "$xvfb" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# xvfb_window PID: waits up to 30 s for a visible "KLOB!" window on :$n and
# sets win to it; returns 2 when PID ends first, 1 when no window came.
xvfb_window() {
    win=""
    for i in $(seq 300); do
        win=$(DISPLAY=:$n xdotool search --onlyvisible --name 'KLOB!' 2>/dev/null | head -1)
        [ -n "$win" ] && return 0
        kill -0 "$1" 2>/dev/null || return 2
        sleep 0.1
    done
    return 1
}

# wait_line FILE PATTERN: waits up to 30 s for a line of FILE to match.
wait_line() {
    for i in $(seq 300); do
        grep -q "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# wait_end SECONDS: waits up to SECONDS for the game ($game) to end; then
# rc is its exit status and game is cleared. rc is "" while it still runs.
wait_end() {
    rc=""
    for i in $(seq $(($1 * 20))); do
        if ! kill -0 "$game" 2>/dev/null; then
            wait "$game"
            rc=$?
            game=""
            return
        fi
        sleep 0.05
    done
}
