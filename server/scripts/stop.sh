#!/usr/bin/env bash
# Stops Parse Server and the PostgreSQL cluster; does nothing for what is
# not running.
set -euo pipefail
. "$(dirname "$0")/common.sh"

if parse_running; then
  pid=$(cat "$parse_pid_file")
  log "stopping Parse Server (pid $pid)"
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 1 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
  kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null || true
fi
rm -f "$parse_pid_file"

if pg_running; then
  log "stopping PostgreSQL"
  as_pg "$pg_bin/pg_ctl" -D "$pg_data" -m fast -w -t 60 stop >/dev/null
fi
log "stopped"
