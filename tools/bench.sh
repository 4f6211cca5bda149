#!/usr/bin/env bash
# Runs every benchmark and prints one table: what, our median and p95, the
# peer's figure from the same run where there is one, the ratio, the budget.
# Figures are printed, never asserted.
#
#   tools/bench.sh           full run (several minutes: seeds 100 000 events)
#   tools/bench.sh --quick   short run (what tools/test.sh runs once)
#
# Builds the release preset, starts the local backend when it is not up (and
# stops it again), and runs the backend-at-scale benchmark on a backend of
# its own (server/bench/bench-server.sh), never on the tests' database.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

quick=false
[ "${1:-}" = "--quick" ] && quick=true

if $quick; then
  decode_rounds=20 chain_rounds=20 scales=1000 calls=20
else
  decode_rounds=200 chain_rounds=200 scales=1000,10000,100000 calls=300
fi

tools/install-deps.sh >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target decode_bench startup_chain_bench >/dev/null

was_running=false
server/scripts/status.sh >/dev/null 2>&1 && was_running=true
server/scripts/start.sh 2>/dev/null
cleanup() {
  server/bench/bench-server.sh stop >/dev/null 2>&1 || true
  $was_running || server/scripts/stop.sh >/dev/null 2>&1 || true
}
trap cleanup EXIT

# The benchmarks' npm packages (the peer client), when missing or stale.
lock_hash=$(sha256sum server/bench/package-lock.json | cut -d' ' -f1)
stamp=server/bench/node_modules/.installed-lock-hash
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$lock_hash" ]; then
  (cd server/bench && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  echo "$lock_hash" > "$stamp"
fi

# The demo Client with a card signs in for the start-up chain.
account=$(grep -A1 '# Client with a card' .state/backend/demo-accounts.txt | tail -n 1)
user=$(awk '{print $1}' <<<"$account")
password=$(awk '{print $3}' <<<"$account")

rows=$(mktemp)
trap 'rm -f "$rows"; cleanup' EXIT
{
  build/release/bench/decode_bench --rounds "$decode_rounds"
  node server/bench/startup-chain.js --program build/release/bench/startup_chain_bench \
    --rounds "$chain_rounds" --user "$user" --password "$password"
  server/bench/bench-server.sh start 2>/dev/null
  env "$(server/bench/bench-server.sh env)" node server/bench/scale.js --scales "$scales" --calls "$calls"
  # Rows still to come: desktop cold start, frames while scrolling, the photo path.
} > "$rows"
echo
$quick && echo "Benchmarks (quick run: few rounds, 1 000 events; figures only)"
$quick || echo "Benchmarks"
node server/bench/table.js < "$rows"
