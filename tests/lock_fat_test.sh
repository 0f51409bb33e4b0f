#!/bin/sh
# The folder lock on the file systems of memory cards, where the handheld
# keeps its folder: FAT and exFAT images, mounted in user space (FUSE;
# exFAT through a loop device). On each, a second game is refused, a killed
# one keeps nobody out, a clean exit takes its lock file away, and the card
# mounted read-only is played all the same, with a word. Needs root and
# FUSE; exits 77 (skipped) without them.
# Usage: lock_fat_test.sh KLOB
set -u
klob=$(readlink -f "$1")
if [ "$(id -u)" != 0 ] || [ ! -c /dev/fuse ]; then
    echo "skipped: needs root and /dev/fuse"
    exit 77
fi
for tool in mkfs.vfat fusefat mkfs.exfat mount.exfat-fuse losetup fusermount; do
    command -v $tool >/dev/null 2>&1 || { echo "skipped: no $tool (scripts/deps.sh installs it)"; exit 77; }
done
. "$(dirname "$0")/xvfb.sh"   # for wait_line and wait_end

work=$(mktemp -d /tmp/klob-lock-fat-XXXXXX)
mnt=$work/card
mkdir "$mnt"
mounted="" loop="" game=""
unmount() {
    [ -n "$mounted" ] && fusermount -u "$mnt"
    [ -n "$loop" ] && losetup -d "$loop"
    mounted="" loop=""
}
cleanup() {
    [ -n "$game" ] && kill -KILL "$game" 2>/dev/null && wait "$game"
    unmount
    rm -rf "$work"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# card KIND rw|ro: the image of KIND (fat or exfat) mounted on $mnt.
card() {
    image=$work/$1.img
    ro=""
    [ "$2" = ro ] && ro="-o ro"
    case $1 in
    fat)
        fusefat $([ "$2" = rw ] && echo "-o rw+") $ro "$image" "$mnt" >/dev/null 2>&1 ;;
    exfat)
        loop=$(losetup -f --show "$image") && mount.exfat-fuse $ro "$loop" "$mnt" >/dev/null 2>&1 ;;
    esac || return 1
    mounted=1
}

# start NAME: a game in the card's folder, its output in $work/NAME.*
start() {
    (cd "$mnt" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec "$klob") \
        >"$work/$1.out" 2>"$work/$1.err" </dev/null &
    game=$!
}

# ended SECONDS: the status of the game once it has ended; 124 when it
# still runs after SECONDS.
ended() {
    wait_end "$1"
    [ -n "$rc" ] && return "$rc"
    kill -KILL "$game"
    wait "$game" 2>/dev/null
    game=""
    return 124
}

for kind in fat exfat; do
    truncate -s 32M "$work/$kind.img"
    case $kind in
    fat) mkfs.vfat "$work/$kind.img" >/dev/null ;;
    exfat) mkfs.exfat "$work/$kind.img" >/dev/null ;;
    esac
    card $kind rw || { fail "$kind: cannot mount the image"; continue; }
    printf 'fullscreen = 0\n' >"$mnt/klob-config"

    start first
    first=$game
    wait_line "$work/first.out" "^Starting Loop" || fail "$kind: the first game did not start: $(head -c 300 "$work/first.err")"
    start second
    ended 15
    rc=$?
    [ $rc = 1 ] || fail "$kind: a second game ended with status $rc, not 1: $(head -c 300 "$work/second.err")"
    grep -q "already running in $mnt (process $first)" "$work/second.err" ||
        fail "$kind: the second game did not say why: $(head -c 300 "$work/second.err")"

    game=$first
    kill -KILL "$game"
    wait "$game" 2>/dev/null
    start next
    wait_line "$work/next.out" "^Starting Loop" || fail "$kind: after a killed game, the next was kept out: $(head -c 300 "$work/next.err")"
    kill -TERM "$game"
    ended 30 || fail "$kind: the next game ended with status $?"
    ls -A "$mnt" | grep -q '^klob\.lock$' && fail "$kind: the clean exit left klob.lock"
    unmount

    card $kind ro || { fail "$kind: cannot mount the image read-only"; continue; }
    start readonly
    wait_line "$work/readonly.out" "^Starting Loop" || fail "$kind: read-only, the game did not start: $(head -c 300 "$work/readonly.err")"
    grep -q "^Cannot lock the folder against a second game" "$work/readonly.out" ||
        fail "$kind: read-only, the game did not say it cannot lock: $(head -n 3 "$work/readonly.out")"
    kill -TERM "$game"
    ended 30 || fail "$kind: read-only, the game ended with status $?"
    unmount
    [ $failed = 0 ] && echo "$kind: a second game refused, a killed one keeps nobody out, read-only plays"
done
[ $failed = 0 ] && echo "the folder lock on FAT and exFAT: ok"
exit $failed
