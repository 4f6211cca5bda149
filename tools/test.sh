#!/usr/bin/env bash
# Installs what is missing, builds everything, starts the local backend and
# runs every test: the C++ tests (unit, screen, desktop, integration), the
# backend's own tests, each fuzz target for a few seconds, the journeys and
# the web device's browser test. The backend is left as it was found.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

tools/install-deps.sh
tools/install-qt-deps.sh

# Build and test parallelism: CMAKE_BUILD_PARALLEL_LEVEL when set, as CMake
# itself reads it; else every core. Every script of tools/ honours it.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs
cmake --preset test
cmake --build --preset test -j "$jobs"

# The integration tests and the backend's tests need the local backend.
was_running=false
server/scripts/status.sh >/dev/null 2>&1 && was_running=true
server/scripts/start.sh
if ! $was_running; then
  trap 'server/scripts/stop.sh >/dev/null 2>&1 || true' EXIT
fi

server/scripts/test.sh
ctest --preset test -j "$jobs"

# Each fuzz target briefly, from its seeds and what earlier runs learnt.
tools/fuzz.sh --time=5

# The journeys: a Client and a Guard in two windows on the local backend,
# every step pictured in build/test/journeys/index.html; a failed journey
# fails the run.
tools/journeys.sh

# The web device: the app built for WebAssembly, in the machine's Chromium
# on two phones' screens, from its start to the sign-in screen.
tools/web-test.sh

# The benchmarks, once and short, so that they keep building and running
# (figures printed, never asserted).
tools/bench.sh --quick
