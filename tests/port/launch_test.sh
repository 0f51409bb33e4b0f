#!/bin/sh
# The launch script in a bullseye x86-64 system (chroot), the port unzipped
# into its /roms/ports as a player would:
# - without a control folder, the game it starts for each userland, told by
#   the dynamic loaders present (stand-in games note what they got);
# - with a stand-in control folder written from the ports convention
#   (control.txt, device_info.txt, mod_CFW.txt, get_controls, a gptokeyb
#   that kills the game with SIGKILL when asked, pm_platform_helper,
#   pm_finish), the real game in a window on Xvfb: a marathon game played
#   to its end, a name entered for the high score, then the exit hotkey.
#   The score must be in klob-config afterwards, the launch script must
#   have passed on the control folder's settings, log.txt must be the new
#   start's, and nothing may have been written outside the port's folder.
#
#   launch_test.sh KLOB.zip SYSTEM
set -u
zip=$(realpath "$1") system=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
run=$here/../../dist/port/root-run.sh
ports=$system/roms/ports
port=$ports/klob
control=$ports/PortMaster
for tool in Xvfb xdotool xdpyinfo python3; do
    command -v $tool >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
. "$here/../xvfb.sh"

work=$(mktemp -d /tmp/klob-port-launch-XXXXXX)
xvfb="" launcher=""
hidden=""
cleanup() {
    [ -z "$launcher" ] || kill -KILL $launcher 2>/dev/null
    [ -z "$xvfb" ] || { kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; }
    for f in $hidden; do mv "$system$f.hidden" "$system$f"; done
    rm -rf "$system/roms" "$system/usr/local/fake" "$work"
}
trap cleanup EXIT
# The loaders hidden in the kept system must come back on a kill too: dash
# runs the EXIT trap only on a normal exit.
trap 'exit 143' TERM HUP INT

fail() {
    echo "FAIL: $*"
    [ -f "$port/log.txt" ] && grep -v '_SCREEN$' "$port/log.txt" | tail -15
    exit 1
}

unpack() {
    rm -rf "$system/roms"
    mkdir -p "$ports"
    python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
        "$zip" "$ports" || fail "the zip does not unpack"
    chmod 755 "$ports/KLOB.sh" "$port"/klob.*
}

# ---- without a control folder: the game for the userland present
unpack
mkdir -p "$system/usr/local/fake"
for arch in aarch64 armhf x86_64; do
    printf '#!/bin/sh\n{ echo %s; pwd; echo "$LD_LIBRARY_PATH"; } > started.txt\n' "$arch" \
        > "$port/klob.$arch"
done
# CASE: what uname -m says | the loaders hidden | the game expected
for case in "x86_64||x86_64" "aarch64||aarch64" "aarch64|/lib/ld-linux-aarch64.so.1|armhf" \
            "armv7l|/lib/ld-linux-aarch64.so.1|armhf"; do
    machine=${case%%|*} rest=${case#*|}
    hide=${rest%%|*} want=${rest#*|}
    printf '#!/bin/sh\necho %s\n' "$machine" > "$system/usr/local/fake/uname"
    chmod 755 "$system/usr/local/fake/uname"
    for f in $hide; do mv "$system$f" "$system$f.hidden"; hidden="$hidden $f"; done
    rm -f "$port/started.txt"
    "$run" "$system" --cd /roms/ports /usr/bin/env PATH=/usr/local/fake:/usr/bin:/bin /bin/bash ./KLOB.sh \
        > "$work/out.txt" 2>&1
    for f in $hide; do mv "$system$f.hidden" "$system$f"; done
    hidden=""
    got=$(sed -n 1p "$port/started.txt" 2>/dev/null)
    [ "$got" = "$want" ] || { cat "$work/out.txt"; fail "uname -m $machine, ${hide:-no loader} hidden: started '${got:-nothing}', not $want"; }
    [ "$(sed -n 2p "$port/started.txt")" = /roms/ports/klob ] || fail "the game ran outside klob/"
    case "$(sed -n 3p "$port/started.txt")" in
        /roms/ports/klob/libs.$want | /roms/ports/klob/libs.$want:*) ;;
        *) fail "LD_LIBRARY_PATH does not start with libs.$want" ;;
    esac
done
rm -rf "$system/usr/local/fake"
echo "ok: without a control folder the game for the loader present (x86_64, aarch64, armhf on a 64-bit kernel)"

# ---- with a control folder: the real game, a high score and the hotkey
unpack
mkdir -p "$control"
mapping="03000000c82d00000000000000000000,Test Pad,a:b1,b:b0,x:b3,y:b2,back:b6,start:b7,leftshoulder:b4,rightshoulder:b5,dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,leftx:a0,lefty:a1,platform:Linux,"
cat > "$control/device_info.txt" <<EOF
DEVICE_ARCH="x86_64"
CFW_NAME="TestOS"
DISPLAY_WIDTH=640
DISPLAY_HEIGHT=480
EOF
cat > "$control/control.txt" <<'EOF'
# A stand-in for a firmware's control.txt: the names a port's script uses.
directory="roms"
ESUDO=""
GPTOKEYB="$controlfolder/gptokeyb -1"
source "$controlfolder/device_info.txt"
get_controls() {
  ANALOG_STICKS=2
  sdl_controllerconfig="$(cat "$controlfolder/mapping.txt")"
  echo get_controls >> "$controlfolder/calls.txt"
}
pm_platform_helper() {
  echo "pm_platform_helper $1" >> "$controlfolder/calls.txt"
}
pm_finish() {
  echo pm_finish >> "$controlfolder/calls.txt"
  [ -f "$controlfolder/gptokeyb.pid" ] && kill "$(cat "$controlfolder/gptokeyb.pid")" 2>/dev/null
  true
}
EOF
echo "$mapping" > "$control/mapping.txt"
echo 'echo mod_TestOS >> "$controlfolder/calls.txt"' > "$control/mod_TestOS.txt"
# gptokeyb's exit hotkey with -sudokill: the game, by its name, SIGKILLed;
# here when the file hotkey appears.
cat > "$control/gptokeyb" <<'EOF'
#!/bin/bash
dir=$(dirname "$0")
echo $$ > "$dir/gptokeyb.pid"
echo "gptokeyb $*" >> "$dir/calls.txt"
name=${!#}
while [ ! -e "$dir/hotkey" ]; do sleep 0.1; done
for p in /proc/[0-9]*; do
  [ "$(cat "$p/comm" 2>/dev/null)" = "$name" ] && kill -9 "${p#/proc/}" && echo "killed $name" >> "$dir/calls.txt"
done
EOF
chmod 755 "$control/gptokeyb"
echo "a start before" > "$port/log.txt"

xvfb_start 70 640x480x24 "$work/xvfb.log" || fail "Xvfb did not start"
mkdir -p "$system/tmp/.X11-unix"
marker=$work/marker
touch "$marker"
sleep 1
DISPLAY=:$n "$run" "$system" --bind /tmp/.X11-unix --cd /roms/ports /bin/bash ./KLOB.sh \
    > "$work/out.txt" 2>&1 &
launcher=$!
wait_line "$port/log.txt" "^Starting Loop$" || fail "the game did not reach its loop"
xvfb_window $launcher || fail "no window"
pid=""
for p in /proc/[0-9]*; do
    [ "$(cat "$p/comm" 2>/dev/null)" = klob.x86_64 ] && pid=${p#/proc/}
done
[ -n "$pid" ] || fail "no klob.x86_64 running"
env=$(tr '\0' '\n' < /proc/$pid/environ)
echo "$env" | grep -q -x -F "SDL_GAMECONTROLLERCONFIG=$mapping" ||
    fail "the game did not get the control folder's mapping"
echo "$env" | grep -q "^LD_LIBRARY_PATH=/roms/ports/klob/libs.x86_64" ||
    fail "the game did not get libs.x86_64 first"
[ "$(readlink /proc/$pid/cwd)" = "$port" ] || fail "the game does not run in klob/"

# A marathon game: pieces dropped until the well is full, and on every so
# often Return (on from the game-over screen), a name and Return.
export DISPLAY=:$n
xdotool key Escape
for i in $(seq 60); do
    grep -q ": *port$" "$port/klob-config" 2>/dev/null && break
    kill -0 $pid 2>/dev/null || fail "the game ended before the hotkey"
    xdotool key --delay 15 --repeat 40 Down
    xdotool key Return
    sleep 0.3
    xdotool type --delay 60 port
    xdotool key Return
    sleep 0.3
done
grep -q ": *port$" "$port/klob-config" 2>/dev/null || fail "no high score entered within the game"
touch "$control/hotkey"
for i in $(seq 150); do kill -0 $launcher 2>/dev/null || break; sleep 0.1; done
kill -0 $launcher 2>/dev/null && fail "the launch script did not end after the hotkey"
launcher=""
kill -0 $pid 2>/dev/null && fail "the game outlived the hotkey"

grep -q "^killed klob.x86_64$" "$control/calls.txt" || fail "the hotkey did not kill the game"
lines=$(wc -l < "$port/klob-config")
[ "$lines" -eq 78 ] || fail "klob-config has $lines lines, not 78"
grep -q ": *port$" "$port/klob-config" || fail "the high score was lost"
grep -q "a start before" "$port/log.txt" && fail "log.txt was not replaced"
grep -q "^Starting Loop$" "$port/log.txt" || fail "log.txt does not hold the game's output"
expected="get_controls
mod_TestOS
gptokeyb -1 klob.x86_64
pm_platform_helper /roms/ports/klob/klob.x86_64
pm_finish"
calls=$(grep -v '^killed' "$control/calls.txt" | sort)
[ "$calls" = "$(echo "$expected" | sort)" ] || fail "the control folder's steps: $calls"
# SDL 2's PulseAudio client (the system's sound, not the game) keeps its
# state in the home directory, and its runtime files in /tmp/pulse-* when
# XDG_RUNTIME_DIR is not set: left out, with the folders that hold them.
written=$(find "$system" \( -path "$system/proc" -o -path "$port" -o -path "$control" \
    -o -path "$system/tmp/.X11-unix" -o -path "$system/root/.config/pulse" \
    -o -path "$system/tmp/pulse-*" \) -prune \
    -o -newer "$marker" -print |
    grep -v -x -e "$system/root" -e "$system/root/.config" -e "$system/tmp")
[ -z "$written" ] || fail "written outside the port's folder: $written"
echo "ok: with a control folder, in a window: a high score entered, the hotkey's SIGKILL," \
     "the score kept, log.txt in klob/, nothing written elsewhere"
