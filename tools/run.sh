#!/usr/bin/env bash
# Installs what is missing, builds the app and opens it in a window.
# Extra arguments go to the program (for example --window-size=414x736 or
# --screenshot=FILE.png).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

tools/install-deps.sh
tools/install-qt-deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

# The app's screens come with the start-up work; until then this opens the
# desktop device's own demo, so the window, drawing, touches and native
# controls can be seen working.
program=build/release/platform/qt/guardapp-desktop-demo
echo "Starting the desktop device demo (the app's screens are not built yet)."

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: running under Xvfb, where the window cannot be seen."
  echo "Pass --screenshot=FILE.png to save what it shows, or run this on a desktop."
  exec xvfb-run -a "$program" "$@"
fi
exec "$program" "$@"
