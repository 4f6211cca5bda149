# Shared by the backend scripts: paths, settings and helpers. Sourced, not run.
server_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
repo_dir=$(cd "$server_dir/.." && pwd)
state_dir=$repo_dir/.state/backend
settings_file=$state_dir/settings.env
pg_data=$state_dir/pg
logs_dir=$state_dir/logs
parse_pid_file=$state_dir/parse-server.pid
haproxy_pid_file=$state_dir/haproxy.pid
haproxy_config=$state_dir/haproxy.cfg
haproxy_socket=$state_dir/haproxy.sock
pg_bin=/usr/lib/postgresql/15/bin

log() { printf '[backend] %s\n' "$*" >&2; }
die() { log "error: $*"; exit 1; }

is_root() { [ "$(id -u)" = 0 ]; }

# Runs a command as the database's owner: the postgres system user when we
# are root (PostgreSQL refuses to run as root), else the current user.
as_pg() {
  if is_root; then runuser -u postgres -- "$@"; else "$@"; fi
}

load_settings() {
  [ -f "$settings_file" ] || die "no settings at $settings_file (run server/scripts/start.sh)"
  # Read, not sourced: values are taken verbatim.
  local line
  while IFS= read -r line || [ -n "$line" ]; do
    [[ $line =~ ^[A-Za-z_][A-Za-z0-9_]*= ]] || continue
    export "${line%%=*}=${line#*=}"
  done < "$settings_file"
}

# The ports of the server processes, one line (after load_settings).
process_ports() { node "$server_dir/lib/processes.js" ports; }

# The pid file of server process N (0 the first).
pid_file_of() {
  if [ "$1" = 0 ]; then echo "$parse_pid_file"; else echo "$state_dir/parse-server-$1.pid"; fi
}

# True when the pid file names a live process whose command line holds the
# given text (a stale pid reused by another program does not count).
pid_file_alive() {
  [ -f "$1" ] || return 1
  local pid
  pid=$(cat "$1")
  [ -n "$pid" ] && [ -r "/proc/$pid/cmdline" ] || return 1
  tr '\0' ' ' < "/proc/$pid/cmdline" | grep -qF "$2"
}

# True when every server process of the settings runs (and the balancer,
# when there are several).
parse_running() {
  local ports i
  read -r -a ports <<< "$(process_ports)"
  for i in "${!ports[@]}"; do
    pid_file_alive "$(pid_file_of "$i")" "$server_dir/index.js" || return 1
  done
  [ "${#ports[@]}" -le 1 ] || haproxy_running
}

haproxy_running() { pid_file_alive "$haproxy_pid_file" "$haproxy_config"; }

# Health of one server process, asked on its own port.
process_health_ok() {
  curl -fsS --max-time 2 "http://127.0.0.1:$1/parse/health" 2>/dev/null | grep -q '"ok"'
}

# Stops the process of a pid file (TERM, then KILL after 10 s) when it is
# the expected program, and removes the file.
stop_pid_file() {
  if pid_file_alive "$1" "$2"; then
    local pid
    pid=$(cat "$1")
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$1"
}

# Stops the balancer and every server process, whatever their number.
stop_parse() {
  stop_pid_file "$haproxy_pid_file" "$haproxy_config"
  local file
  for file in "$state_dir"/parse-server*.pid; do
    [ -e "$file" ] || continue
    log "stopping Parse Server (pid $(cat "$file"))"
    stop_pid_file "$file" "$server_dir/index.js"
  done
}

pg_running() {
  [ -f "$pg_data/PG_VERSION" ] && as_pg "$pg_bin/pg_ctl" -D "$pg_data" status >/dev/null 2>&1
}

health_ok() {
  [ -n "${PARSE_SERVER_URL:-}" ] || return 1
  curl -fsS --max-time 2 "$PARSE_SERVER_URL/health" 2>/dev/null | grep -q '"ok"'
}
