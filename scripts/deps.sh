#!/bin/sh
# Installs the Debian packages the build, the media generator and the tests need.
# Only missing packages are installed; sudo is used when not running as root.
set -e

PACKAGES="
build-essential cmake pkg-config
libsdl1.2-compat-dev libsdl-image1.2-dev libsdl-mixer1.2-dev
libcairo2-dev libsndfile1-dev libvorbis-dev libogg-dev zlib1g-dev console-setup-linux
googletest libgtest-dev
xvfb xdotool imagemagick x11-utils
"
# Further packages, one list per file, for the checks that mk/ adds.
for list in "$(dirname "$0")"/deps.d/*.list; do
    [ -e "$list" ] && PACKAGES="$PACKAGES $(grep -v '^#' "$list")"
done

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends $missing
