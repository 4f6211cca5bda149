#!/usr/bin/env bash
# Runs every benchmark and prints one table: what, our median and p95, the
# peer's figure from the same run where there is one, the ratio, the budget
# and whether the row meets it (met / missed).
usage() {
  cat <<'USAGE'
usage: tools/bench.sh [--quick] [--million] [--check] [--help]

  (none)      full run (several minutes: seeds 100 000 events)
  --quick     short run: few rounds, 1 000 events (what tools/test.sh runs once)
  --million   the backend's rows at 1 000 000 events too (the seeding of a
              fresh benchmarks' database takes some minutes more)
  --check     end with status 1 when any row misses its budget (for a
              person checking a change; the figures of a busy machine vary)
  --help      this text, without running anything

Builds the release preset, starts the local backend when it is not up (and
stops it again), and runs the backend-at-scale benchmark on a backend of its
own (server/bench/bench-server.sh), never on the tests' database. Builds
with CMAKE_BUILD_PARALLEL_LEVEL jobs (every core unless set).
USAGE
}
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

quick=false million=false check=false
for option in "$@"; do
  case "$option" in
    --quick) quick=true ;;
    --million) million=true ;;
    --check) check=true ;;
    --help|-h) usage; exit 0 ;;
    *) echo "tools/bench.sh: unknown option $option" >&2; usage >&2; exit 2 ;;
  esac
done

if $quick; then
  decode_rounds=20 chain_rounds=20 scales=1000 calls=20 start_rounds=1 photo_rounds=3 frame_rounds=4
else
  decode_rounds=200 chain_rounds=200 scales=1000,10000,100000 calls=300 start_rounds=10 photo_rounds=20 frame_rounds=20
fi
$million && scales+=,1000000

tools/install-deps.sh >/dev/null
cmake --preset release >/dev/null
targets=(decode_bench startup_chain_bench)
# The desktop app's rows where Qt is installed (tools/install-qt-deps.sh).
desktop=false
if grep -q '^Qt6Widgets_DIR:PATH=/' build/release/CMakeCache.txt 2>/dev/null; then
  desktop=true
  targets+=(guardapp art photo_path_bench frames_bench)
fi
cmake --build --preset release -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "${targets[@]}" >/dev/null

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
  # App starts under load, on the local backend's processes (not in the
  # quick run: it keeps every core busy for a while).
  $quick || node server/bench/app-starts.js --user "$user" --password "$password" --users 50 --seconds 10 ||
    echo "app starts a second: the benchmark failed (its error above)"
  # A failing benchmark says so and leaves the other rows standing.
  if server/bench/bench-server.sh start 2>/dev/null; then
    env "$(server/bench/bench-server.sh env)" node server/bench/scale.js --scales "$scales" --calls "$calls" ||
      echo "backend at scale: the benchmark failed (its error above)"
  else
    echo "backend at scale: the benchmarks' backend did not start"
  fi
  if $desktop; then
    # Each start a fresh process on a display of its own, with the app's
    # documents in a throw-away folder; the demo Client signs in for the
    # home list (its password in the environment, as the app takes it).
    documents=$(mktemp -d)
    GUARDAPP_DEMO_PASSWORD=$password xvfb-run -a node server/bench/cold-start.js \
      --program build/release/apps/guardapp --rounds "$start_rounds" --home-user "$user" --home-scene showevents -- \
      --settings="$(tools/app-settings.sh)" --resources="$root/build/release/resources" --documents="$documents"
    rm -rf "$documents"
    build/release/bench/photo_path_bench --rounds "$photo_rounds"
    build/release/bench/frames_bench --rounds "$frame_rounds" --resources "$root/build/release/resources" ||
      echo "frames of the long lists: the benchmark failed (its error above)"
  fi
  # The web device's rows, on the app tools/web.sh builds and serves.
  if web_url=$(tools/web.sh 2>/dev/null | tail -n 1) && tools/lib/web-test-modules.sh; then
    node tools/web-test/web-bench.js --url="$web_url" --rounds="$start_rounds" || true
  else
    echo "web device: the web app was not built or served"
  fi
} > "$rows"
echo
events=${scales//,/, }
$quick && echo "Benchmarks (quick run: few rounds; $events events)"
$quick || echo "Benchmarks ($events events)"
if $check; then
  node server/bench/table.js --check < "$rows"
else
  node server/bench/table.js < "$rows"
fi
