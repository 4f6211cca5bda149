#!/usr/bin/env bash
# Plays the journeys (journeys/*.journey): a Client and a Guard in two
# windows of the desktop app (or one of them in the browser: the web app,
# built and served by tools/web.sh), on the local backend with its push relay,
# stepped in turn as each journey file says; every step leaves a picture
# and the run writes build/<preset>/journeys/index.html. Builds what it
# needs, starts the backend when it is not up (and stops it again after),
# and runs the windows under Xvfb when there is no display.
#
#   tools/journeys.sh [--open] [--preset=test|release] [JOURNEY...]
#
# JOURNEY: a journey's number or file name (5, 2-booking); all by default.
# --open opens the page when the run is over. Fails when a journey fails.
# Builds with CMAKE_BUILD_PARALLEL_LEVEL jobs (every core unless set).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

preset=test
open=false
journeys=()
for arg in "$@"; do
  case $arg in
    --open) open=true ;;
    --preset=*) preset=${arg#--preset=} ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "journeys.sh: unknown option $arg (see --help)" >&2; exit 2 ;;
    *) journeys+=("$arg") ;;
  esac
done

tools/install-deps.sh >/dev/null
tools/install-qt-deps.sh >/dev/null
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target guardapp art

was_running=false
server/scripts/status.sh >/dev/null 2>&1 && was_running=true
server/scripts/start.sh >/dev/null
if ! $was_running; then
  trap 'server/scripts/stop.sh >/dev/null 2>&1 || true' EXIT
fi

# A person in the browser (`start device=web`) needs the web app built and
# served (tools/web.sh, on this backend).
selected=()
if ((${#journeys[@]})); then
  for name in "${journeys[@]}"; do selected+=(journeys/"${name%.journey}".journey journeys/"${name%.journey}"-*.journey); done
else
  selected=(journeys/*.journey)
fi
web_app=()
if grep -qs 'device=web' "${selected[@]}"; then
  if ! built=$(tools/web.sh 2>&1); then
    echo "$built" | tail -n 60 >&2
    echo "journeys.sh: building or serving the web app failed" >&2
    exit 1
  fi
  tools/lib/web-test-modules.sh
  web_app=(--web-app="$(tail -n 1 <<<"$built")")
fi

# The runner's own arithmetic of pinned clocks first: a second, no windows.
node --test journeys/ >/dev/null || { node --test journeys/; exit 1; }

out="build/$preset/journeys"
status=0
node journeys/run.js --app="build/$preset/apps/guardapp" --resources="build/$preset/resources" --out="$out" \
  "${web_app[@]}" "${journeys[@]}" || status=$?

if $open; then
  if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && command -v xdg-open >/dev/null; then
    xdg-open "$out/index.html" >/dev/null 2>&1 &
  else
    echo "no display to open it on: $root/$out/index.html"
  fi
fi
exit $status
