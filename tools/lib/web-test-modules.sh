#!/usr/bin/env bash
# Installs the browser tests' npm packages (tools/web-test: puppeteer-core,
# which drives the machine's own Chromium) when its lock file changed since
# the last install. Used by tools/web-test.sh and tools/journeys.sh.
set -euo pipefail
tests=$(cd "$(dirname "$0")/../web-test" && pwd)
lock_hash=$(sha256sum "$tests/package-lock.json" | cut -d' ' -f1)
stamp=$tests/node_modules/.installed-lock-hash
if [[ ! -f $stamp || $(cat "$stamp") != "$lock_hash" ]]; then
  (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  echo "$lock_hash" > "$stamp"
fi
