#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the designer.
set -euo pipefail
cd "$(dirname "$0")"
# The answers on the terminal (usage, version, the devices table) need no display.
needs_display=1
for a in "$@"; do
  case "$a" in
    --) break ;;
    --help|-h|-\?|--version|--devices) needs_display=0 ;;
  esac
done
# Said before anything is built: the designer is a window and needs a display.
if [ "$needs_display" -eq 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. Start the program under a virtual display with:"
  echo "  xvfb-run -a -s '-screen 0 1280x1024x24' ./run.sh $*"
  exit 1
fi
source ./scripts_common.sh
kel_install
kel_ccache
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKEL_TESTS=OFF -DKEL_BENCH=OFF >/dev/null
cmake --build build-release --target kelvanto40
exec build-release/kelvanto40 "$@"
