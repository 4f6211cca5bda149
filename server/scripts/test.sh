#!/usr/bin/env bash
# Runs the backend's tests against the running backend, starting it first
# when it is down and stopping it again afterwards.
set -euo pipefail
. "$(dirname "$0")/common.sh"

was_up=0
if [ -f "$settings_file" ]; then
  load_settings
  if parse_running && health_ok; then was_up=1; fi
fi
if [ "$was_up" = 0 ]; then
  "$server_dir/scripts/start.sh"
fi

status=0
(cd "$server_dir" && node --test --test-concurrency=1 test/) || status=$?
# The backend on three hosts (network namespaces: root only, as on CI).
if is_root; then
  "$server_dir/scripts/three-hosts.sh" || status=$?
else
  log "the three-hosts test is left out: it needs root (network namespaces)"
fi

if [ "$was_up" = 0 ]; then
  "$server_dir/scripts/stop.sh"
fi
exit $status
