#!/usr/bin/env bash
# Installs what is missing, builds the app, starts the local backend and
# opens the app in a window on that backend; its demo accounts' passwords are
# in .state/backend/demo-accounts.txt. Extra arguments go to the app (for
# example --window-size=414x736 or --screenshot=FILE.png). The saved login
# uses the desktop's Secret Service, or a private keyring when there is none.
#
# tools/run.sh --help (or -h) prints this and the app's options, and builds
# and starts nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

for arg in "$@"; do
  if [[ $arg == --help || $arg == -h ]]; then
    echo "usage: tools/run.sh [app option...]"
    sed -n '2,/^set -euo/{/^#/!q;s/^# \{0,1\}//;p}' "$0"
    echo
    echo "the app's options:"
    app=build/release/apps/guardapp
    # Only a build of the current options table is asked: an older one
    # would not know --help and start instead.
    if [[ -x $app && ! $app -ot platform/qt/settings.cpp ]]; then
      "$app" --help
    else
      echo "  once built (tools/run.sh builds it), $app --help lists them"
    fi
    exit 0
  fi
done

tools/install-deps.sh
tools/install-qt-deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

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

# The app's documents (the saved login, downloaded pictures) stay with this
# clone's backend, beside its keyring. The person's own options come last and
# win (a second window: --documents=DIR of its own).
app=(build/release/apps/guardapp --settings="$settings" --documents="$root/.state/documents"
     --resources="$root/build/release/resources" --push-relay="$relay" --geocoder-url="$geocoder" "$@")

# The saved login's password goes to the desktop's Secret Service. A session
# without one (no session bus, or nothing on it that offers the service) gets
# a keyring of its own, kept in .state/keyring between runs.
secret_service() {
  [[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]] || return 1
  local method
  for method in ListNames ListActivatableNames; do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        "org.freedesktop.DBus.$method" 2>/dev/null |
      grep -Eq '"(org\.freedesktop\.secrets|org\.kde\.kwalletd[56]?)"' && return 0
  done
  return 1
}
if ! secret_service; then
  echo "No Secret Service in this session: the app keeps its saved login in a keyring of its own (.state/keyring)."
  app=(tools/lib/private-keyring.sh "$root/.state/keyring" "${app[@]}")
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: running under Xvfb, where the window cannot be seen."
  echo "Pass --screenshot=FILE.png to save what it shows, or run this on a desktop."
  exec xvfb-run -a "${app[@]}"
fi
exec "${app[@]}"
