#!/usr/bin/env bash
# Builds the app for the web device (the `web` preset) and its resources,
# starts the local backend and prints the address where it serves the app
# (on the API's own origin, under /app/). The backend keeps running
# (server/scripts/stop.sh stops it).
#   tools/web.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export NODE_PATH=/usr/share/nodejs

tools/install-web-deps.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# The art is drawn by the desktop's tool (Qt), in the test build.
[[ -f build/test/CMakeCache.txt ]] || cmake --preset test >/dev/null
cmake --build --preset test -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target art >/dev/null
app_dir=build/web/app
ln -sfn "$root/build/test/resources" "$app_dir/resources"
node apps/web/image-sizes.js build/test/resources "$app_dir/image-sizes.json"

server/scripts/start.sh >&2
# The build settings, as the desktop app has them: never committed (build/
# and .state/ are not).
tools/app-settings.sh >/dev/null
install -m 600 .state/app-settings.json "$app_dir/app-settings.json"

source .state/backend/settings.env
echo "http://127.0.0.1:${PARSE_PORT}/app/"
