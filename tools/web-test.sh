#!/usr/bin/env bash
# The web device's browser test: builds and serves the app (tools/web.sh),
# then drives the machine's own Chromium (tools/install-web-deps.sh) through
# puppeteer-core on a phone's screen. Pictures go to build/web/screenshots/.
#   tools/web-test.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The build's and the backend's words only when something failed.
if ! built=$(tools/web.sh 2>&1); then
  echo "$built" | tail -n 60 >&2
  echo "web-test.sh: building or serving the web app failed" >&2
  exit 1
fi
url=$(tail -n 1 <<<"$built")
tests=tools/web-test
tools/lib/web-test-modules.sh
cd "$tests"
# One test file at a time: each drives a browser running the whole app, and
# several at once on a busy machine starve each other past their waits.
WEB_APP_URL=$url node --test --test-concurrency=1
