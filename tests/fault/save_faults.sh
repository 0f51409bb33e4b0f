#!/bin/sh
# Saving klob-config when it cannot be done: a read-only working directory,
# a full disk while the file is written, and the game killed (SIGKILL) at
# random moments of repeated saves. The previous file always stays whole,
# the failure is reported, and nothing is claimed saved.
# Usage: save_faults.sh BUILD_DIR MEDIA_DIR
set -u
BUILD=$(cd "$1" && pwd) MEDIA=$(cd "$2" && pwd)
. "$(dirname "$0")/lib.sh"

GOOD=$(good_config)
"$CHECK" "$GOOD" || { fail "setup" "the game wrote no whole klob-config"; exit 1; }

# f on the title screen switches full screen, so the file saved at exit
# differs from the one read; q quits.
TOGGLE_QUIT="200:key:$K_F 400:key:$K_Q"

# The same file with full screen switched: what a completed save writes.
switched()   # FILE
{
    sed '2s/^fullscreen = 0$/fullscreen = X/; 2s/^fullscreen = 1$/fullscreen = 0/; 2s/^fullscreen = X$/fullscreen = 1/' "$1"
}

# The files of a working directory other than the run's own records.
listing()   # DIR
{
    ls -A "$1" | grep -v -x -e out.txt -e err.txt -e rc -e runner
}

# --- read-only working directory, as a user who may not write it. Root may
# write anywhere, so the game runs as nobody, from copies of the binary, the
# helper and the media that nobody can reach wherever the build lives.
name="read-only working directory"
if [ "$(id -u)" -eq 0 ]; then
    ro_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
else
    ro_user=""
fi
own=$(new_dir)
cp "$KLOB" "$SHIM" "$own/" && cp -r "$MEDIA" "$own/media" && chmod -R a+rX "$own"
d=$(new_dir)
ln -s "$own/media" "$d/media"
cp "$GOOD" "$d/klob-config"
chmod 644 "$d/klob-config"
before=$(listing "$d")
if [ -n "$ro_user" ] && ! $ro_user sh -c "test -x '$own/klob' && test -r '$own/media/pieces.png'"; then
    skip "$name" "the unprivileged user cannot reach $SCRATCH"
else
    chmod 555 "$d"
    keep_klob=$KLOB keep_shim=$SHIM
    KLOB="$own/klob" SHIM="$own/$(basename "$SHIM")" RUN_AS=$ro_user
    run_game "$d" 60 "$(full_play)"
    KLOB=$keep_klob SHIM=$keep_shim RUN_AS=""
    chmod 755 "$d"
    if exited_cleanly "$d" "$name"; then
        if ! grep -q '^Settings were not saved\.$' "$d/out.txt"; then
            fail "$name" "no 'Settings were not saved.' after the name entry"
        elif ! grep -q '^Settings could not be saved$' "$d/out.txt"; then
            fail "$name" "no 'Settings could not be saved' at exit"
        elif ! cmp -s "$GOOD" "$d/klob-config"; then
            fail "$name" "klob-config changed"
        elif [ "$(listing "$d")" != "$before" ]; then
            fail "$name" "files appeared: $(listing "$d" | tr '\n' ' ')"
        else
            pass "$name: both failures reported, the file untouched, nothing written"
        fi
    fi
fi

# --- full disk during the save: writes that fail with ENOSPC
for after in 0 600 1700; do
    name="disk full after $after bytes of the save"
    d=$(new_dir media)
    cp "$GOOD" "$d/klob-config"
    run_game "$d" 30 "$TOGGLE_QUIT" KLOB_SHIM_DISK_FULL_AFTER=$after
    exited_cleanly "$d" "$name" || continue
    if ! grep -q '^Settings could not be saved$' "$d/out.txt"; then
        fail "$name" "the failure was not reported"
    elif ! cmp -s "$GOOD" "$d/klob-config"; then
        fail "$name" "the previous klob-config was not kept"
    elif [ -n "$(listing "$d" | grep -v -x -e media -e klob-config -e last-session.klobrec)" ]; then
        fail "$name" "left behind: $(listing "$d" | tr '\n' ' ')"
    else
        pass "$name: reported, previous file kept whole, no scraps"
    fi
done

# --- full disk for real: a small tmpfs filled up, where mounting is allowed
name="full tmpfs"
d=$(new_dir)
mnt="$d/mnt"
mkdir "$mnt"
unshare -m sh -c '
    mount -t tmpfs -o size=16k klob-full "$1" 2>/dev/null || exit 77
    cd "$1" && ln -s "$2" media && cp "$3" klob-config || exit 1
    dd if=/dev/zero of=filler bs=1024 count=64 2>/dev/null
    env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LD_PRELOAD="$4" KLOB_SHIM_INPUT="$5" \
        timeout -k 5 30 "$6" >"$7/out.txt" 2>"$7/err.txt" </dev/null
    echo $? >"$7/rc"
    cp klob-config "$7/after"
    ls -A >"$7/files"
' sh "$mnt" "$MEDIA" "$GOOD" "$SHIM" "$TOGGLE_QUIT" "$KLOB" "$d" 2>/dev/null
case $? in
77) skip "$name" "no tmpfs can be mounted here" ;;
0)
    if exited_cleanly "$d" "$name"; then
        if ! grep -q '^Settings could not be saved$' "$d/out.txt"; then
            fail "$name" "the failure was not reported"
        elif ! cmp -s "$GOOD" "$d/after"; then
            fail "$name" "the previous klob-config was not kept"
        elif [ "$(grep -v -x -e media -e klob-config -e filler "$d/files")" != "" ]; then
            fail "$name" "left behind: $(tr '\n' ' ' <"$d/files")"
        else
            pass "$name: reported, previous file kept whole, no scraps"
        fi
    fi
    ;;
*) fail "$name" "could not set the disk up" ;;
esac

# --- SIGKILL at random moments of repeated saves in one directory. Saves
# are slowed down (16 bytes, then a pause) so that most kills land inside
# one; the rest land anywhere in the run.
kills=${FAULT_KILLS:-16}
echo "kill test: FAULT_SEED=$rand_state (set it to repeat these moments)"
d=$(new_dir media)
cp "$GOOD" "$d/klob-config"
kept=0 replaced=0 broken=0 i=0
while [ $i -lt "$kills" ]; do
    i=$((i + 1))
    cp "$d/klob-config" "$d/old"
    switched "$d/old" >"$d/new"
    rm -f "$d/err.txt"
    (
        cd "$d" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LD_PRELOAD="$SHIM" \
            KLOB_SHIM_INPUT="$TOGGLE_QUIT" KLOB_SHIM_SLOW_WRITE=1500 "$KLOB" >out.txt 2>err.txt </dev/null
    ) &
    pid=$!
    if [ $((i % 4)) -eq 0 ]; then
        # anywhere in the run, from start-up to the end of the save
        rand_below 4000
        delay=$RAND
    else
        waited=0
        while ! grep -q '^shim: save started' "$d/err.txt" 2>/dev/null && [ $waited -lt 1500 ]; do
            sleep 0.01
            waited=$((waited + 1))
        done
        rand_below 600
        delay=$RAND
    fi
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    kill -KILL $pid 2>/dev/null
    wait $pid 2>/dev/null
    if ! "$CHECK" "$d/klob-config" >"$d/why"; then
        broken=$((broken + 1))
        fail "kill $i" "klob-config not whole: $(cat "$d/why")"
        cp "$d/old" "$d/klob-config"
    elif cmp -s "$d/klob-config" "$d/old"; then
        kept=$((kept + 1))
    elif cmp -s "$d/klob-config" "$d/new"; then
        replaced=$((replaced + 1))
    else
        broken=$((broken + 1))
        fail "kill $i" "klob-config is neither the old file nor the new one"
        cp "$d/old" "$d/klob-config"
    fi
done
scraps=$(ls -A "$d" | grep -c '^klob-config\.')
if [ $broken -eq 0 ]; then
    pass "SIGKILL during $kills saves: always whole, 78 lines ($kept kept the old file, $replaced the new; $scraps temporary files left by killed saves)"
fi

echo "save faults: $PASSED passed, $FAILED failed, $SKIPPED skipped"
[ "$FAILED" -eq 0 ]
