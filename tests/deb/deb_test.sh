#!/bin/sh
# The Debian package as a player gets it. lintian first: no errors and no
# warnings on the binary and the source upload. Then a throw-away Debian
# system of this machine's release (mmdebstrap --variant=apt: apt and the
# essential packages, nothing else), into which apt installs the package
# twice: once without Recommends, which proves Depends enough for the game
# to run, and once as `apt install` does by default, which brings in
# sdl12-compat and its scaled window. Each time a new user with a scratch
# HOME starts /usr/games/klob under Xvfb (the server runs here, its socket
# is bound into the system): the window comes, a screenshot of the title
# screen shows the generated art, q quits with status 0 and the player's
# klob-config is in ~/.local/share/klob. Then `apt-get purge klob` must
# leave the system with the very files of a twin that got the same other
# packages and never klob, and the player's directory as it was. Needs
# root (mmdebstrap, chroot, mounts in a private namespace).
# Usage: deb_test.sh DEB_DIR NAME     (NAME: klob_VERSION_ARCH)
set -u
export LC_ALL=C
deb_dir=$(cd "$1" && pwd)
tests=$(cd "$(dirname "$0")/.." && pwd)
name=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/klob-deb-XXXXXX")
fresh=$work/fresh   # the system as mmdebstrap made it, copied for each install
root=$work/root     # where the package is installed, played and purged
twin=$work/twin     # the same packages but klob, for comparison
game=""
xvfb=""
twin_job=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$twin_job" ] && wait "$twin_job" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    # The mounts live in private namespaces that are gone by now; stay on
    # this file system all the same.
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT
# Where the launcher puts the game's output, under the player's root.
game_log=home/player/.local/state/klob/klob.log
fail() {
    echo "FAIL: $*"
    [ -f "$work/out.log" ] && sed -n 1,30p "$work/out.log"
    [ -n "${root:-}" ] && [ -f "$root/$game_log" ] && sed -n 1,30p "$root/$game_log"
    exit 1
}

[ "$(id -u)" -eq 0 ] || fail "the package test needs root (mmdebstrap, chroot)"
for tool in lintian mmdebstrap unshare chroot Xvfb xdotool xdpyinfo import convert; do
    command -v $tool >/dev/null 2>&1 || fail "$tool is missing (scripts/deps.sh installs it)"
done

# --------------------------------------------------------------- lintian
deb=$deb_dir/$name.deb
source_changes=$(ls "$deb_dir"/klob_*_source.changes)
[ -f "$deb" ] && [ -f "$deb_dir/$name.changes" ] || fail "no $name.deb and .changes in $deb_dir"
lintian --fail-on error,warning --display-info "$deb_dir/$name.changes" "$source_changes" \
    >"$work/lintian.log" 2>&1
status=$?
grep -v '^running with root privileges' "$work/lintian.log"
[ $status -eq 0 ] || fail "lintian reports errors or warnings"

# ------------------------------------------------------ the fresh system
. /etc/os-release
release=${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}
mmdebstrap --quiet --variant=apt --skip=cleanup/apt/lists "$release" "$fresh" \
    >"$work/mmdebstrap.log" 2>&1 ||
    { tail -20 "$work/mmdebstrap.log"; fail "mmdebstrap could not make a $release system"; }
# The new player: an account of the system's own, a home of nothing yet.
echo 'player:x:2000:2000:KLOB player:/home/player:/bin/sh' >>"$fresh/etc/passwd"
echo 'player:x:2000:' >>"$fresh/etc/group"
mkdir -p "$fresh/home/player" "$fresh/tmp/.X11-unix"
chown 2000:2000 "$fresh/home/player"
cp "$deb" "$fresh/tmp/"

# Runs a command in the system $sys (as root, or with chroot_user's
# options as another user), with /proc and the X socket mounted in a
# namespace of its own that ends with it.
sys=$root
chroot_user=""
in_root() {
    unshare --mount env chroot_user="$chroot_user" sh -c 'mount -t proc proc "$0/proc" &&
        mount --bind /tmp/.X11-unix "$0/tmp/.X11-unix" && exec chroot $chroot_user "$0" "$@"' \
        "$sys" "$@"
}
apt_log=$work/apt.log
apt_root() {
    in_root /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
        sh -c "cd /tmp && $1" >>"$apt_log" 2>&1 || { tail -20 "$apt_log"; fail "$1 failed"; }
}
packages() {
    in_root dpkg-query -W -f='${Package}=${Version}\n' | sort
}

# Every path of system $1 but the kernel's, the player's, the scratch
# ones and the package manager's own records.
listing() {
    (cd "$1" && find . \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./run \
        -o -path ./tmp -o -path ./home -o -path ./var/lib/dpkg -o -path ./var/lib/apt \
        -o -path ./var/cache -o -path ./var/log \) -prune -o -print | sed 's|^\.||' | sort)
}
# The player's directory: every path with its type, size and time, and the
# files' contents.
player_state() {
    (cd "$root/home/player" && find . -printf '%p %y %s %T@ %l\n' | sort &&
        find . -type f -exec md5sum {} + | sort)
}

. "$tests/xvfb.sh"
xvfb_start 150 1024x768x24 "$work/xvfb.log" || fail "Xvfb :$n did not start"

# How many of the opaque pixels of media image $1, laid over the shot at
# $2,$3, the shot lacks: in per cent.
art_missing() {
    img=$root/usr/share/games/klob/media/$1
    wh=$(convert "$img" -format '%wx%h' info:)
    opaque=$(convert "$img" -alpha extract -threshold 50% -format '%[fx:int(mean*w*h)]' info:)
    differ=$(convert "$work/shot.png" -crop "$wh+$2+$3" +repage \( +clone "$img" -composite \) \
        -fuzz 12% -metric AE -compare -format '%[distortion]' info: 2>&1)
    echo $((100 * ${differ%%.*} / opaque))
}

# Installs the package into a new copy of the fresh system with the apt
# command $1 (run in /tmp, where the .deb lies). Meanwhile the twin gets
# the same packages but klob, from the apt cache.
install() {
    rm -rf --one-file-system "$root"
    cp -a "$fresh" "$root"
    apt_root "$1"
    in_root dpkg-query -W klob >/dev/null 2>&1 || fail "$1 did not install klob"
    packages | grep -v '^klob=' >"$work/packages"
    (
        rm -rf --one-file-system "$twin" "$work/twin-paths"
        cp -a "$fresh" "$twin"
        cp "$root"/var/cache/apt/archives/*.deb "$twin/var/cache/apt/archives/"
        sys=$twin
        apt_log=$work/twin-apt.log
        wanted=$(packages | comm -13 - "$work/packages" | tr '\n' ' ')
        apt_root "apt-get install -y --no-install-recommends $wanted"
        packages | cmp -s - "$work/packages" || fail "the twin did not get the same packages"
        listing "$twin" >"$work/twin-paths"
    ) >"$work/twin.log" 2>&1 &
    twin_job=$!
}

# Starts the game as the player, checks its window and title screen, and
# quits it with q. $1: the window size wanted ("any": 320x240 or a whole
# multiple of it).
play() {
    listing "$root" >"$work/before-play"
    chroot_user="--userspec=2000:2000 --groups=2000"
    in_root /usr/bin/env -i HOME=/home/player \
        PATH=/usr/local/bin:/usr/bin:/bin:/usr/games DISPLAY=:$n /usr/games/klob \
        >"$work/out.log" 2>&1 &
    game=$!
    chroot_user=""
    xvfb_window "$game"
    case $? in
        1) fail "no KLOB! window appeared" ;;
        2) fail "the game ended before its window appeared" ;;
    esac
    # Away from a terminal the launcher sends the game's output to its log.
    wait_line "$root/$game_log" "^Starting Loop$" || fail "the game did not reach its loop"
    [ -s "$work/out.log" ] && fail "the game printed past its log: $(head -c 300 "$work/out.log")"

    geometry=$(DISPLAY=:$n xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
    w=${geometry%x*}
    h=${geometry#*x}
    if [ "$1" = any ]; then
        [ $((w % 320)) -eq 0 ] && [ "$((w / 320 * 240))" = "$h" ] ||
            fail "the window is $geometry, not 320x240 or a whole multiple of it"
    else
        [ "$geometry" = "$1" ] || fail "the window is $geometry, not $1"
    fi

    # The title screen: the generated title art over the generated background.
    for f in klob.png background.png; do
        [ -f "$root/usr/share/games/klob/media/$f" ] || fail "the package has no media/$f"
    done
    sleep 0.5
    DISPLAY=:$n timeout 10 import -window "$win" "$work/shot.png" 2>/dev/null ||
        fail "no screenshot could be taken"
    convert "$work/shot.png" -sample 320x240! "$work/shot.png"
    title=$(art_missing klob.png 83 32)
    [ "$title" -le 10 ] || fail "the title art is missing from the title screen ($title% differ)"
    sky=$(convert "$work/shot.png" -crop 320x30+0+0 +repage \
        \( "$root/usr/share/games/klob/media/background.png" -crop 320x30+0+0 +repage \) \
        -fuzz 12% -metric AE -compare -format '%[distortion]' info: 2>&1)
    [ "$((100 * ${sky%%.*} / 9600))" -le 10 ] ||
        fail "the title screen does not show the background ($sky of 9600 pixels differ)"

    # With no window manager the keys go to the window under the pointer.
    DISPLAY=:$n xdotool mousemove --window "$win" 160 120 key q
    for i in $(seq 150); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game" 2>/dev/null && fail "the game did not end after q"
    wait "$game"
    rc=$?
    game=""
    [ $rc -eq 0 ] || fail "the game ended with status $rc after q"

    data=$root/home/player/.local/share/klob
    [ "$(grep -c . "$data/klob-config" 2>/dev/null)" -ge 70 ] ||
        fail "no klob-config written out by the game in ~/.local/share/klob"
    [ "$(readlink "$data/media")" = /usr/share/games/klob/media ] ||
        fail "the player's media is not a link to /usr/share/games/klob/media"
    listing "$root" >"$work/after-play"
    cmp -s "$work/before-play" "$work/after-play" ||
        fail "the game wrote outside the player's home:
$(comm -13 "$work/before-play" "$work/after-play")"
}

# Purges the package, then compares the system with its twin: nothing may
# be left, nothing taken. The player's directory stays as it was.
purge() {
    player_state >"$work/player-before"
    apt_root "apt-get purge -y klob"
    player_state >"$work/player-after"
    in_root dpkg-query -W klob >/dev/null 2>&1 && fail "dpkg still knows klob after the purge"
    packages | cmp -s - "$work/packages" || fail "the purge changed other packages"
    listing "$root" >"$work/purged"
    wait "$twin_job" || { cat "$work/twin.log"; fail "the twin could not be made"; }
    twin_job=""
    [ -s "$work/purged" ] && [ -s "$work/twin-paths" ] || fail "no listing of the systems"

    left=$(comm -23 "$work/purged" "$work/twin-paths")
    [ -z "$left" ] || fail "the purge left: $left"
    taken=$(comm -13 "$work/purged" "$work/twin-paths")
    [ -z "$taken" ] || fail "the purge took files of other packages: $taken"
    cmp -s "$work/player-before" "$work/player-after" ||
        fail "the purge changed the player's directory"
}

sdl() {
    in_root dpkg-query -W -f='${Package} ${Version}\n' libsdl1.2debian libsdl1.2-compat-shim \
        2>/dev/null | grep -v ' $' | tr '\n' ' '
}

# Depends alone: whichever SDL 1.2 they bring, the game runs.
install "apt-get install -y --no-install-recommends ./$name.deb"
bare_sdl=$(sdl)
play any
bare_window=$geometry
purge

# As `apt install` does it: Recommends bring sdl12-compat, and the window
# is the 320x240 screen scaled by 3 on the 1024x768 display.
install "apt-get install -y ./$name.deb"
full_sdl=$(sdl)
play 960x720
purge

echo "deb: lintian clean; in a fresh $release system installed by apt without Recommends" \
     "(${bare_sdl% }: $bare_window window) and with them (${full_sdl% }: $geometry window)," \
     "played as a new user, purged without a trace, the player's directory kept"
