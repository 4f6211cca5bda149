#!/usr/bin/env bash
# Prints whether the backend's parts are up and where its files are.
set -uo pipefail
. "$(dirname "$0")/common.sh"

if [ ! -f "$settings_file" ]; then
  echo "not set up (no $settings_file): run server/scripts/start.sh"
  exit 3
fi
load_settings
up=0
if pg_running; then echo "postgresql:   running on 127.0.0.1:$PG_PORT (data $pg_data)"; else echo "postgresql:   stopped"; up=1; fi
if parse_running; then
  if health_ok; then echo "parse-server: running, healthy, pid $(cat "$parse_pid_file") at $PARSE_SERVER_URL"
  else echo "parse-server: running, not answering, pid $(cat "$parse_pid_file")"; up=1; fi
else echo "parse-server: stopped"; up=1; fi
echo "push relay:   $PUSH_RELAY_URL/<deviceToken>?since=N"
echo "settings:     $settings_file"
echo "demo:         $state_dir/demo-accounts.txt"
echo "outbox:       $state_dir/outbox/ ($(find "$state_dir/outbox" -name '*.json' 2>/dev/null | wc -l) messages)"
echo "pushes:       $state_dir/pushes.jsonl ($( [ -f "$state_dir/pushes.jsonl" ] && wc -l < "$state_dir/pushes.jsonl" || echo 0) records)"
echo "logs:         $logs_dir/"
exit $up
