#!/bin/sh
# Starts KLOB from its own folder: the game reads media/ there and keeps
# klob-config (settings and high scores) beside this script. The libraries
# it needs beyond the system's C library are in lib/.
cd "$(dirname "$0")" || exit 1

# sdl12-compat's settings, where the device has not chosen its own: the
# device's built-in pad through SDL's game-controller mapping (so it gets
# the game's pad layout), and sharp scaling of the 320x240 screen (whole
# pixels: a 640x480 screen shows it at exactly 2x).
: "${SDL12COMPAT_USE_GAME_CONTROLLERS:=1}"
: "${SDL12COMPAT_SCALE_METHOD:=nearest}"
export SDL12COMPAT_USE_GAME_CONTROLLERS SDL12COMPAT_SCALE_METHOD

exec ./klob
