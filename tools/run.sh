#!/usr/bin/env bash
# Installs what is missing, builds the app, starts the local backend and
# opens the app in a window, signed in to that backend's demo accounts
# (their passwords are in .state/backend/demo-accounts.txt). Extra arguments
# go to the app (for example --window-size=414x736 or --screenshot=FILE.png).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

tools/install-deps.sh
tools/install-qt-deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

server/scripts/start.sh
settings=$(tools/app-settings.sh)
relay=$(sed -n 's/^PUSH_RELAY_URL=//p' .state/backend/settings.env)
geocoder=$(sed -n 's/^GEOCODER_URL=//p' .state/backend/settings.env)

# --demo-login=EMAIL (with --demo-screen=NAME) has a development run sign
# that demo account in by itself; its password goes to the app in the
# environment, never into a file.
for arg in "$@"; do
  if [[ $arg == --demo-login=* ]]; then
    GUARDAPP_DEMO_PASSWORD=$(awk -v u="${arg#--demo-login=}" '$1 == u && $2 == "password:" {print $3}' \
      .state/backend/demo-accounts.txt)
    export GUARDAPP_DEMO_PASSWORD
  fi
done

app=(build/release/apps/guardapp --settings="$settings"
     --resources="$root/build/release/resources" --push-relay="$relay" --geocoder-url="$geocoder" "$@")

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: running under Xvfb, where the window cannot be seen."
  echo "Pass --screenshot=FILE.png to save what it shows, or run this on a desktop."
  exec xvfb-run -a "${app[@]}"
fi
exec "${app[@]}"
