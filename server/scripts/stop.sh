#!/usr/bin/env bash
# Stops the load balancer, the Parse Server processes and the PostgreSQL
# cluster; does nothing for what is not running.
set -euo pipefail
. "$(dirname "$0")/common.sh"

stop_parse

if pg_running; then
  log "stopping PostgreSQL"
  as_pg "$pg_bin/pg_ctl" -D "$pg_data" -m fast -w -t 60 stop >/dev/null
fi
log "stopped"
