# Shared by the backend scripts: paths, settings and helpers. Sourced, not run.
server_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
repo_dir=$(cd "$server_dir/.." && pwd)
state_dir=$repo_dir/.state/backend
settings_file=$state_dir/settings.env
pg_data=$state_dir/pg
logs_dir=$state_dir/logs
parse_pid_file=$state_dir/parse-server.pid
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

# True when the pid file names a live process that is this server (a stale
# pid reused by another program does not count).
parse_running() {
  [ -f "$parse_pid_file" ] || return 1
  local pid
  pid=$(cat "$parse_pid_file")
  [ -n "$pid" ] && [ -r "/proc/$pid/cmdline" ] || return 1
  tr '\0' ' ' < "/proc/$pid/cmdline" | grep -qF "$server_dir/index.js"
}

pg_running() {
  [ -f "$pg_data/PG_VERSION" ] && as_pg "$pg_bin/pg_ctl" -D "$pg_data" status >/dev/null 2>&1
}

health_ok() {
  [ -n "${PARSE_SERVER_URL:-}" ] || return 1
  curl -fsS --max-time 2 "$PARSE_SERVER_URL/health" 2>/dev/null | grep -q '"ok"'
}
