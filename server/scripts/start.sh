#!/usr/bin/env bash
# Starts the local backend (PostgreSQL + Parse Server), installing and
# setting up whatever is missing first. Idempotent: when everything is
# already up it only checks and prints where things are.
set -euo pipefail
. "$(dirname "$0")/common.sh"

# --- System packages (only the missing ones) -------------------------------
packages=(postgresql-15 postgresql-15-postgis-3 curl)
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" 2>/dev/null | grep -q '^Status: install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  log "installing ${missing[*]}"
  sudo_cmd=(); is_root || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
command -v node >/dev/null || die "node (v20.19 or newer) is required"
node -e 'const [a,b]=process.versions.node.split(".").map(Number); process.exit(a>20||(a===20&&b>=19)?0:1)' \
  || die "node $(node -v) is too old: v20.19 or newer is required"

# --- npm packages (when missing or not those of the lockfile) -------------
lock_hash=$(sha256sum "$server_dir/package-lock.json" | cut -d' ' -f1)
stamp=$server_dir/node_modules/.installed-lock-hash
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$lock_hash" ]; then
  log "npm ci"
  (cd "$server_dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  echo "$lock_hash" > "$stamp"
fi

# --- Settings ----------------------------------------------------------------
mkdir -p "$state_dir" "$logs_dir"
# Closed to others; root also lets the postgres user through to its data.
if is_root; then chmod 711 "$state_dir"; else chmod 700 "$state_dir"; fi
node "$server_dir/lib/settings.js" init >/dev/null
load_settings

# --- PostgreSQL cluster --------------------------------------------------------
if is_root; then
  id postgres >/dev/null 2>&1 || die "the postgres system user is missing"
  # The postgres user must be able to reach its data folder: every folder
  # above it needs to be traversable (from the top down, changing only
  # those that are not).
  dirs=() dir=$state_dir
  while [ "$dir" != / ]; do dirs=("$dir" "${dirs[@]}"); dir=$(dirname "$dir"); done
  for dir in "${dirs[@]}"; do
    if ! runuser -u postgres -- test -x "$dir" 2>/dev/null; then
      log "letting postgres traverse $dir (o+x)"
      chmod o+x "$dir"
    fi
  done
fi
if [ ! -f "$pg_data/PG_VERSION" ]; then
  log "creating the database cluster in $pg_data"
  rm -rf "$pg_data"
  mkdir -p "$pg_data"
  is_root && chown postgres:postgres "$pg_data"
  chmod 700 "$pg_data"
  pwfile=$(mktemp)
  printf '%s\n' "$PG_PASSWORD" > "$pwfile"
  is_root && chown postgres "$pwfile"
  as_pg "$pg_bin/initdb" -D "$pg_data" -U postgres --pwfile="$pwfile" \
    --auth-host=scram-sha-256 --auth-local=scram-sha-256 -E UTF8 --locale=C.UTF-8 >/dev/null
  rm -f "$pwfile"
  cat >> "$pg_data/postgresql.conf" <<CONF

# Local backend: loopback only, no Unix socket.
listen_addresses = '127.0.0.1'
unix_socket_directories = ''
max_connections = 100
CONF
fi
if ! pg_running; then
  log "starting PostgreSQL on 127.0.0.1:$PG_PORT"
  touch "$logs_dir/postgres.log"
  is_root && chown postgres "$logs_dir/postgres.log"
  as_pg "$pg_bin/pg_ctl" -D "$pg_data" -l "$logs_dir/postgres.log" -o "-p $PG_PORT" -w -t 60 start >/dev/null \
    || { tail -n 20 "$logs_dir/postgres.log" >&2; die "PostgreSQL did not start"; }
fi

# Database, role and PostGIS (the Parse adapter needs PostGIS before it starts).
psql_admin() {
  PGPASSWORD=$PG_PASSWORD PGOPTIONS='-c client_min_messages=warning' "$pg_bin/psql" -h 127.0.0.1 -p "$PG_PORT" -U postgres -v ON_ERROR_STOP=1 -qtA "$@"
}
psql_admin -d postgres -v role="$PG_USER" -v pw="$PG_PASSWORD" >/dev/null <<'SQL'
SELECT format('CREATE ROLE %I LOGIN', :'role') WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = :'role')
\gexec
ALTER ROLE :"role" LOGIN PASSWORD :'pw';
SQL
if [ -z "$(psql_admin -d postgres -c "SELECT 1 FROM pg_database WHERE datname = '$PG_DATABASE'")" ]; then
  log "creating database $PG_DATABASE"
  psql_admin -d postgres -c "CREATE DATABASE \"$PG_DATABASE\" OWNER \"$PG_USER\" ENCODING 'UTF8'" >/dev/null
fi
psql_admin -d "$PG_DATABASE" -c 'CREATE EXTENSION IF NOT EXISTS postgis' >/dev/null

# --- Parse Server --------------------------------------------------------------
if parse_running && health_ok; then
  log "Parse Server already running (pid $(cat "$parse_pid_file"))"
else
  if parse_running; then
    log "Parse Server (pid $(cat "$parse_pid_file")) does not answer; restarting it"
    kill "$(cat "$parse_pid_file")" 2>/dev/null || true
    sleep 2
  fi
  log "starting Parse Server on $PARSE_SERVER_URL"
  cd "$state_dir"
  setsid nohup node "$server_dir/index.js" >> "$logs_dir/parse-server.log" 2>&1 < /dev/null &
  echo $! > "$parse_pid_file"
  cd - >/dev/null
  for _ in $(seq 1 120); do
    health_ok && break
    parse_running || { tail -n 30 "$logs_dir/parse-server.log" >&2; die "Parse Server exited"; }
    sleep 0.5
  done
  health_ok || { tail -n 30 "$logs_dir/parse-server.log" >&2; die "Parse Server did not answer $PARSE_SERVER_URL/health"; }
fi

# --- Seed data (first run) -------------------------------------------------------
if [ ! -f "$state_dir/seeded" ]; then
  log "seeding"
  node "$server_dir/scripts/seed.js"
  date -u +%FT%TZ > "$state_dir/seeded"
fi

log "ready: $PARSE_SERVER_URL (push relay $PUSH_RELAY_URL)"
log "settings:      $settings_file"
log "demo accounts: $state_dir/demo-accounts.txt"
log "outbox:        $state_dir/outbox/   pushes: $state_dir/pushes.jsonl   logs: $logs_dir/"
