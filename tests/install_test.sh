#!/bin/sh
# Installs the build into a scratch prefix (and once under a DESTDIR),
# checks what is installed, then plays the new player: starts the `klob`
# launcher under Xvfb with a scratch HOME, quits from the title screen and
# finds the per-user klob-config; a second run under XDG_DATA_HOME ends by
# SIGTERM. Last, the uninstall leaves no file behind.
# Usage: install_test.sh BUILD
set -u
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)

work=$(mktemp -d /tmp/klob-install-XXXXXX)
game=""
xvfb=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$work/out.log" ] && sed -n 1,30p "$work/out.log"
    [ -f "${log:-}" ] && sed -n 1,30p "$log"
    exit 1
}

for tool in cmake Xvfb xdotool xdpyinfo identify appstreamcli desktop-file-validate groff; do
    command -v $tool >/dev/null 2>&1 || fail "$tool is missing (scripts/deps.sh installs it)"
done

# ------------------------------------------------------------ the install
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install failed"; }

for f in bin/klob libexec/klob/klob share/applications/org.klob.Klob.desktop \
         share/metainfo/org.klob.Klob.metainfo.xml share/man/man6/klob.6; do
    [ -f "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/bin/klob" ] && [ -x "$prefix/libexec/klob/klob" ] || fail "launcher or game not executable"

media=$(sed -n 's/^KLOB_MEDIA_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$media" ] || fail "no KLOB_MEDIA_DIR in $build/CMakeCache.txt"
want=$(ls "$media" | wc -l)
have=$(ls "$prefix/share/klob/media" | wc -l)
[ "$want" -gt 0 ] && [ "$have" = "$want" ] || fail "$have media files installed, $want generated"
cmp -s "$media/pieces.png" "$prefix/share/klob/media/pieces.png" || fail "installed pieces.png differs"

size=$(identify -format '%wx%h' "$media/icon.png")
[ -f "$prefix/share/icons/hicolor/$size/apps/org.klob.Klob.png" ] ||
    fail "the icon is not in hicolor/$size/apps"

desktop-file-validate "$prefix/share/applications/org.klob.Klob.desktop" ||
    fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/org.klob.Klob.metainfo.xml" >"$work/as.log" 2>&1 ||
    { cat "$work/as.log"; fail "appstreamcli validate rejects the metainfo"; }
warnings=$(groff -man -ww -z "$prefix/share/man/man6/klob.6" 2>&1)
[ -z "$warnings" ] || fail "the man page has warnings: $warnings"

# DESTDIR: everything under it, nothing at the prefix itself.
DESTDIR=$work/stage cmake --install "$build" --prefix /opt/klob-install-test >/dev/null 2>&1 ||
    fail "install with DESTDIR failed"
[ -x "$work/stage/opt/klob-install-test/bin/klob" ] || fail "DESTDIR install has no launcher"
[ ! -e /opt/klob-install-test ] || fail "DESTDIR install wrote to the prefix itself"

# ------------------------------------------------------ the player's runs
chmod -R a-w "$prefix"   # the installed tree is only read
touch "$work/installed"
home=$work/home
mkdir "$home"
log=$home/.local/state/klob/klob.log   # the launcher puts the game's output there

. "$src/tests/xvfb.sh"
xvfb_start 196 1024x768x24 "$work/xvfb.log" || fail "Xvfb :$n did not start"

# Starts the launcher from / (it changes into the player's directory
# itself) in a new player's environment: the desktop, no settings of SDL's;
# NAME=VALUE arguments add to it. Waits for the window and the loop.
start() {
    rm -f "$log"
    (cd / && exec env -u SDL_VIDEODRIVER -u XDG_DATA_HOME -u XDG_STATE_HOME -u SDL12COMPAT_WINDOW_SCALING \
        -u SDL12COMPAT_SCALE_METHOD -u SDL12COMPAT_SYNC_TO_VBLANK \
        -u SDL12COMPAT_USE_GAME_CONTROLLERS -u SDL_RENDER_DRIVER \
        HOME="$home" DISPLAY=:$n SDL_AUDIODRIVER=dummy "$@" "$prefix/bin/klob") \
        >"$work/out.log" 2>&1 &
    game=$!
    xvfb_window "$game"
    case $? in
        1) fail "no KLOB! window appeared" ;;
        2) fail "the game ended before its window appeared" ;;
    esac
    wait_line "$log" "^Starting Loop$" || fail "the game did not reach its loop"
}

# Waits for the game to end; its exit status.
finish() {
    for i in $(seq 150); do
        if ! kill -0 "$game" 2>/dev/null; then
            wait "$game"
            rc=$?
            game=""
            return $rc
        fi
        sleep 0.1
    done
    fail "the game did not end"
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

start
geometry=$(DISPLAY=:$n xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "960x720" ] || fail "the window is $geometry, not 320x240 scaled by 3 (1024x768 screen)"

# The title screen's cost over three seconds, in per cent of a core.
t0=$(cpu_ticks "$game")
sleep 3
t1=$(cpu_ticks "$game")
cpu=$(( (t1 - t0) * 100 / ($(getconf CLK_TCK) * 3) ))
[ "$cpu" -le 40 ] || fail "the title screen takes $cpu% of a core"

DISPLAY=:$n xdotool key q
finish || fail "the game ended with status $? after q"
data=$home/.local/share/klob
[ -f "$data/klob-config" ] || fail "no per-user klob-config in $data"
[ "$(grep -c . "$data/klob-config")" -ge 70 ] || fail "klob-config was not written out by the game"
grep -q "^fullscreen = 0$" "$data/klob-config" || fail "the first run was not in a window"
[ "$(readlink -f "$data/media")" = "$(readlink -f "$prefix/share/klob/media")" ] ||
    fail "the player's media is not the installed media"
[ -z "$(find "$prefix" -newer "$work/installed")" ] || fail "the game changed the installed tree"

# XDG_DATA_HOME moves the player's directory; SIGTERM ends the run.
xdg=$work/xdg
start XDG_DATA_HOME="$xdg"
kill -TERM "$game"
finish || fail "the game ended with status $? after SIGTERM"
[ -f "$xdg/klob/klob-config" ] || fail "no klob-config under XDG_DATA_HOME"
[ -L "$xdg/klob/media" ] || fail "no media link under XDG_DATA_HOME"

# Where the launcher puts the game's output.
"$src/tests/launcher_log_test.sh" "$prefix" || fail "the launcher's log"

# ---------------------------------------------------------- the uninstall
chmod -R u+w "$prefix"
DESTDIR= "$src/dist/uninstall.sh" "$build" "$prefix" >/dev/null || fail "uninstall failed"
left=$(find "$prefix" -type f -o -type l)
[ -z "$left" ] || fail "uninstall left: $left"
DESTDIR=$work/stage "$src/dist/uninstall.sh" "$build" /opt/klob-install-test >/dev/null ||
    fail "uninstall with DESTDIR failed"
left=$(find "$work/stage" -type f -o -type l)
[ -z "$left" ] || fail "uninstall with DESTDIR left: $left"

echo "install: installed, validated, played from the launcher as a new player" \
     "($geometry window, $cpu% of a core at the title), settings in $data, uninstalled"
