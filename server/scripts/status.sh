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
read -r -a ports <<< "$(process_ports)"
for i in "${!ports[@]}"; do
  name="parse-server $((i + 1))/${#ports[@]}:"
  if pid_file_alive "$(pid_file_of "$i")" "$server_dir/index.js"; then
    if process_health_ok "${ports[$i]}"; then echo "$name running, healthy, pid $(cat "$(pid_file_of "$i")") on port ${ports[$i]}"
    else echo "$name running, not answering, pid $(cat "$(pid_file_of "$i")")"; up=1; fi
  else echo "$name stopped"; up=1; fi
done
if [ "${#ports[@]}" -gt 1 ]; then
  if haproxy_running; then echo "balancer:     HAProxy, pid $(cat "$haproxy_pid_file"), at $PARSE_SERVER_URL"
  else echo "balancer:     stopped"; up=1; fi
fi
if [ "$up" = 0 ] && ! health_ok; then echo "service:      not answering at $PARSE_SERVER_URL"; up=1; fi
echo "push relay:   $PUSH_RELAY_URL/<deviceToken>?since=N"
echo "settings:     $settings_file"
echo "demo:         $state_dir/demo-accounts.txt"
echo "mails:        node server/scripts/admin.js mails [--to EMAIL] [--kind KIND] [--full]   (in the database)"
echo "pushes:       node server/scripts/admin.js pushes [--last N]   (in the database)"
echo "logs:         $logs_dir/"
exit $up
