#!/usr/bin/env bash
# tools/fuzz.sh [--time=SECONDS] [TARGET...] [-- LIBFUZZER-OPTION...]
#
# Builds the `fuzz` preset (clang, libFuzzer, ASan and UBSan) and runs each
# fuzz target for SECONDS (default 60), all of them when none is named:
# settings, backend, push, relay, json, spaced_title, sheets, events, jobs,
# guards, card, card_token, geocoder. Each target starts from its seeds in
# tests/fuzz/corpus/<target>/ and keeps what it learns in
# build/fuzz/corpus/<target>/, so a later run goes on from there.
# A crash, hang, leak or sanitizer report leaves its input in
# build/fuzz/findings/<target>/ and makes the script fail. Options after
# `--` go to libFuzzer as they are (say -fork=4 or -max_len=65536).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

seconds=60
targets=()
extra=()
while (($#)); do
  case "$1" in
    --time=*) seconds=${1#--time=} ;;
    --) shift; extra=("$@"); break ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1") ;;
  esac
  shift
done
[[ $seconds =~ ^[0-9]+$ ]] || { echo "fuzz.sh: --time takes whole seconds" >&2; exit 2; }

tools/install-deps.sh
tools/install-fuzz-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

bin=build/fuzz/tests/fuzz
if ((${#targets[@]} == 0)); then
  for seeds in tests/fuzz/corpus/*/; do
    name=$(basename "$seeds")
    [[ -x $bin/fuzz_$name ]] && targets+=("$name")
  done
fi

failed=()
for name in "${targets[@]}"; do
  program=$bin/fuzz_$name
  if [[ ! -x $program ]]; then
    echo "fuzz.sh: no fuzz target $name" >&2
    failed+=("$name")
    continue
  fi
  work=build/fuzz/corpus/$name
  findings=build/fuzz/findings/$name
  log=build/fuzz/logs/$name.log
  mkdir -p "$work" "$findings" "$(dirname "$log")"
  status=0
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "${extra[@]}" "$work" "tests/fuzz/corpus/$name" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if ((status == 0)); then
    echo "fuzz $name: ${runs:-?} runs in ${seconds} s, nothing found"
  else
    echo "fuzz $name: FOUND something after ${runs:-?} runs (exit $status); input in $findings/, log in $log"
    grep -m 3 -E 'ERROR|SUMMARY|deadly signal|Timeout|out-of-memory' "$log" | sed 's/^/  /' || true
    failed+=("$name")
  fi
done

if ((${#failed[@]})); then
  echo "fuzz.sh: failed: ${failed[*]}" >&2
  exit 1
fi
