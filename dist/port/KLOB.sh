#!/bin/bash
# KLOB, started from the firmware's ports menu. The game runs in klob/
# beside this script, where it reads media/ and keeps klob-config (settings
# and high scores), last-session.klobrec and log.txt.

XDG_DATA_HOME=${XDG_DATA_HOME:-$HOME/.local/share}

if [ -d "/opt/system/Tools/PortMaster/" ]; then
  controlfolder="/opt/system/Tools/PortMaster"
elif [ -d "/opt/tools/PortMaster/" ]; then
  controlfolder="/opt/tools/PortMaster"
elif [ -d "$XDG_DATA_HOME/PortMaster/" ]; then
  controlfolder="$XDG_DATA_HOME/PortMaster"
else
  controlfolder="/roms/ports/PortMaster"
fi

# The machine's own userland, by its dynamic loader: a 64-bit kernel
# (uname -m says aarch64) often runs a 32-bit userland.
loader_arch() {
  case "$(uname -m)" in
    x86_64 | amd64) [ -e /lib64/ld-linux-x86-64.so.2 ] && { echo x86_64; return; } ;;
  esac
  if [ -e /lib/ld-linux-aarch64.so.1 ]; then
    echo aarch64
  elif [ -e /lib/ld-linux-armhf.so.3 ]; then
    echo armhf
  elif [ -e /lib64/ld-linux-x86-64.so.2 ]; then
    echo x86_64
  fi
}

if [ -f "$controlfolder/control.txt" ]; then
  source "$controlfolder/control.txt"
  [ -f "${controlfolder}/mod_${CFW_NAME}.txt" ] && source "${controlfolder}/mod_${CFW_NAME}.txt"
  get_controls
  GAMEDIR="/$directory/ports/klob"
else
  # A firmware that runs ports without the control folder: the port's own
  # folder, no hotkey helper.
  GAMEDIR="$(cd "$(dirname "$0")" && pwd)/klob"
  GPTOKEYB=true
  pm_platform_helper() { :; }
  pm_finish() { :; }
fi
[ -n "$DEVICE_ARCH" ] || DEVICE_ARCH=$(loader_arch)

cd "$GAMEDIR" || exit 1
> "$GAMEDIR/log.txt" && exec > >(tee "$GAMEDIR/log.txt") 2>&1
echo "KLOB: ${DEVICE_ARCH:-no known userland} in $GAMEDIR"

# The libraries the firmware lacks (sdl12-compat, SDL_image, SDL_mixer and
# theirs); the firmware's own SDL 2 draws and plays.
export LD_LIBRARY_PATH="$GAMEDIR/libs.${DEVICE_ARCH}${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
[ -n "$sdl_controllerconfig" ] && export SDL_GAMECONTROLLERCONFIG="$sdl_controllerconfig"
# sdl12-compat's settings, where the firmware has not chosen its own: the
# built-in pad through SDL's game-controller mapping (the game's pad
# layout), and sharp scaling of the 320x240 screen.
export SDL12COMPAT_USE_GAME_CONTROLLERS="${SDL12COMPAT_USE_GAME_CONTROLLERS:-1}"
export SDL12COMPAT_SCALE_METHOD="${SDL12COMPAT_SCALE_METHOD:-nearest}"

$GPTOKEYB "klob.${DEVICE_ARCH}" &
pm_platform_helper "$GAMEDIR/klob.${DEVICE_ARCH}"
"./klob.${DEVICE_ARCH}"
pm_finish
