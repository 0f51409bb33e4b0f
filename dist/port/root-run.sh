#!/bin/sh
# Runs COMMAND inside the system root ROOT (chroot, as root) with /proc
# mounted and each DIR of --bind seen inside at its own path, in the
# directory given by --cd (by default the one it is started from, which
# must then be seen inside too). The mounts live in a mount namespace of
# the command's own: they end with it, however it ends, and no one else
# sees them (a removal of the build from outside cannot reach through them
# into the checkout).
#
#   root-run.sh ROOT [--bind DIR]... [--cd DIR] COMMAND [ARGS...]
set -eu
[ $# -ge 2 ] || { echo "usage: root-run.sh ROOT [--bind DIR]... [--cd DIR] COMMAND [ARGS...]" >&2; exit 2; }
root=$(realpath "$1")
shift
binds="" cwd=$PWD
while [ $# -gt 0 ]; do
    case "$1" in
        --bind) binds="$binds $(realpath "$2")"; shift 2 ;;
        --cd) cwd=$2; shift 2 ;;
        *) break ;;
    esac
done
exec unshare --mount --propagation private /bin/sh -c '
    set -eu
    root=$1 binds=$2 cwd=$3
    shift 3
    # the namespace takes the mounts with it; this only says so early
    trap "umount -R \"$root/proc\" 2>/dev/null; for d in $binds; do umount \"$root\$d\"; done 2>/dev/null; true" EXIT
    for d in $binds; do
        mkdir -p "$root$d"
        mount --bind "$d" "$root$d"
    done
    mount -t proc proc "$root/proc"
    chroot "$root" /usr/bin/env -C "$cwd" "$@"
' root-run "$root" "$binds" "$cwd" "$@"
