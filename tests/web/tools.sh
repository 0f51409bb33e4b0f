#!/bin/sh
# The browser test's npm tools (Lighthouse, puppeteer-core), installed into
# DIR/node_modules as tests/web/package-lock.json pins them; nothing is done
# when DIR already holds that lock's install.
#   tests/web/tools.sh DIR
set -e
here="$(cd "$(dirname "$0")" && pwd)"
dir="$1"
if cmp -s "$here/package.json" "$dir/package.json" && cmp -s "$here/package-lock.json" "$dir/package-lock.json" &&
   [ -e "$dir/node_modules/.package-lock.json" ]; then
    exit 0
fi
if ! command -v npm >/dev/null; then
    echo "Installing: npm"
    if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends npm
fi
mkdir -p "$dir"
cp "$here/package.json" "$here/package-lock.json" "$dir/"
cd "$dir"
npm ci --ignore-scripts --no-audit --no-fund
