#!/usr/bin/env bash
# Installs what is missing, builds the app, starts the local backend and
# opens the app in a window on that backend; its demo accounts' passwords are
# in .state/backend/demo-accounts.txt. Extra arguments go to the app (for
# example --window-size=414x736 or --screenshot=FILE.png). The saved login
# uses the desktop's Secret Service, or a private keyring when there is none.
#
# tools/run.sh --help (or -h) prints this and the app's options, and builds
# and starts nothing.
#
# tools/run.sh --web instead builds the app for the web device, starts the
# local backend and serves the app on it, printing the address to open on a
# line of its own (http://127.0.0.1:PORT/app/, this machine only), until
# Ctrl-C. With --https it also makes a local certificate (.state/tls/, never
# committed) and serves HTTPS on all of this machine's addresses, on port
# PARSE_PORT+443 (or WEB_HTTPS_PORT), printing the address a phone on the
# same network opens (see the README for trusting the certificate there).
# The backend is stopped on Ctrl-C when this started it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

for arg in "$@"; do
  if [[ $arg == --help || $arg == -h ]]; then
    echo "usage: tools/run.sh [app option...] | tools/run.sh --web [--https]"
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

web=0
https=0
for arg in "$@"; do
  case $arg in
    --web) web=1 ;;
    --https) https=1 ;;
  esac
done
if ((https && !web)); then
  echo "run.sh: --https goes with --web" >&2
  exit 2
fi

# The web app, served until Ctrl-C.
serve_web() {
  started_backend=0 front="" idle=""
  server/scripts/status.sh >/dev/null 2>&1 || started_backend=1
  mkdir -p .state
  local log=.state/web-build.log
  tools/web.sh | tee "$log"
  local address
  address=$(tail -n 1 "$log")
  stop_serving() {
    trap - EXIT INT TERM
    local pid
    for pid in $front $idle; do
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    done
    if ((started_backend)); then server/scripts/stop.sh >/dev/null 2>&1 || true; fi
    echo "stopped serving the web app"
  }
  trap stop_serving EXIT
  trap 'exit 130' INT TERM

  if ((https)); then
    tools/lib/local-certificate.sh .state/tls
    local parse_port port lan
    parse_port=$(sed -n 's/^PARSE_PORT=//p' .state/backend/settings.env)
    port=${WEB_HTTPS_PORT:-$((parse_port + 443))}
    node tools/lib/https-front.js "$port" "$parse_port" .state/tls/server.key .state/tls/server.crt \
      .state/tls/ca.crt &
    front=$!
    local tries=0
    until (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
      kill -0 "$front" 2>/dev/null || { echo "run.sh: the HTTPS front did not start" >&2; exit 1; }
      ((++tries < 50)) || { echo "run.sh: the HTTPS front does not answer on port $port" >&2; exit 1; }
      sleep 0.1
    done
    lan=$(hostname -I 2>/dev/null | tr ' ' '\n' | grep -m1 -E '^[0-9]+(\.[0-9]+){3}$' || echo 127.0.0.1)
    echo
    echo "On this machine: $address (or https://127.0.0.1:$port/app/)"
    echo "On a phone on the same network, once it trusts https://$lan:$port/local-ca.crt (README), open:"
    address="https://$lan:$port/app/"
  else
    echo
    echo "Open on this machine (tools/run.sh --web --https for a phone on the same network):"
  fi
  echo "$address"
  echo "Serving until Ctrl-C."
  if [[ -n $front ]]; then
    wait "$front"
  else
    while :; do
      sleep 3600 &
      idle=$!
      wait "$idle"
    done
  fi
}
if ((web)); then
  serve_web
  exit 0
fi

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
