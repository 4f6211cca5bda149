#!/usr/bin/env bash
# Builds the app for the web device (the `web` preset) and its resources,
# the installable app's icons and its stamped service worker, starts the
# local backend and prints the address where it serves the app (on the
# API's own origin, under /app/). The backend keeps running
# (server/scripts/stop.sh stops it; tools/run.sh --web serves until Ctrl-C).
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
cmake --build --preset test -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target art sheet-layout >/dev/null
app_dir=build/web/app
ln -sfn "$root/build/test/resources" "$app_dir/resources"
node apps/web/image-sizes.js build/test/resources "$app_dir/image-sizes.json"
# The installable app's icons, drawn from the emblem in the art's sheets.
build/test/tools/sheet-layout/sheet-layout > build/web/sheet-layout.json
/usr/bin/python3 apps/web/make-icons.py build/test/resources build/web/sheet-layout.json "$app_dir/icons"

server/scripts/start.sh >&2
# The build settings, as the desktop app has them: never committed (build/
# and .state/ are not).
tools/app-settings.sh >/dev/null
install -m 600 .state/app-settings.json "$app_dir/app-settings.json"
# The service worker, stamped with a digest of the files it keeps: a new
# build is a new worker, which drops what the old one kept.
version=$(cat "$app_dir"/{index.html,guardapp.js,guardapp.wasm,manifest.webmanifest,image-sizes.json,app-settings.json} \
  apps/web/service-worker.js | sha256sum | cut -c1-16)
sed "s/^const VERSION = 'development';/const VERSION = '$version';/" apps/web/service-worker.js \
  > "$app_dir/service-worker.js"

source .state/backend/settings.env
echo "http://127.0.0.1:${PARSE_PORT}/app/"
