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
# The card stand-in once kept its test customers in this file; its store is
# now in the database, and nothing of the file is taken over.
rm -f "$state_dir/card-processor.json"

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
# The server log never holds statement texts or their values (the Parse
# adapter inlines values, among them tokens and hashes, into its SQL): no
# statement logging, no statement with an error, messages without details.
psql_admin -d postgres >/dev/null <<'SQL'
ALTER SYSTEM SET log_statement = 'none';
ALTER SYSTEM SET log_min_duration_statement = -1;
ALTER SYSTEM SET log_min_error_statement = 'panic';
ALTER SYSTEM SET log_error_verbosity = 'terse';
ALTER SYSTEM SET log_parameter_max_length = 0;
ALTER SYSTEM SET log_parameter_max_length_on_error = 0;
ALTER SYSTEM SET log_duration = off;
-- The first change of a page after a checkpoint writes the whole page to the
-- WAL; an offer round touches some thousand index pages at random.
ALTER SYSTEM SET wal_compression = 'lz4';
SELECT pg_reload_conf();
SQL

# --- Parse Server (one process, or several behind HAProxy) -----------------
read -r -a ports <<< "$(process_ports)"
if [ "${#ports[@]}" -gt 1 ] && ! command -v haproxy >/dev/null; then
  log "installing haproxy (the load balancer of several server processes)"
  sudo_cmd=(); is_root || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends haproxy >/dev/null
fi

all_healthy() {
  local i
  parse_running || return 1
  for i in "${!ports[@]}"; do process_health_ok "${ports[$i]}" || return 1; done
  health_ok
}

# The balancer: round robin over the processes that answer their health
# check; the push relay lives in the first process only. It keeps no log
# (a request line may carry a secret in its query).
write_haproxy_config() {
  local i owner=''
  if is_root && id haproxy >/dev/null 2>&1; then owner=$'  user haproxy\n  group haproxy'; fi
  {
    printf 'global\n  maxconn 4096\n%s\n\n' "$owner"
    cat <<CFG
defaults
  mode http
  option forwardfor
  option redispatch
  retries 2
  timeout connect 5s
  timeout http-request 30s
  timeout client 120s
  timeout server 120s
  timeout tunnel 1h

frontend service
  bind $PARSE_HOST:$PARSE_PORT
  # The hand-over of pushes between the server processes stays inside.
  http-request deny if { path_beg /relay/_record }
  use_backend relay if { path_beg /relay }
  default_backend parse

backend relay
  server p0 127.0.0.1:${ports[0]}

backend parse
  balance roundrobin
  option httpchk
  http-check send meth GET uri /parse/health
  http-check expect status 200
CFG
    for i in "${!ports[@]}"; do
      printf '  server p%s 127.0.0.1:%s check inter 1s fall 2 rise 1\n' "$i" "${ports[$i]}"
    done
  } > "$haproxy_config"
  chmod 644 "$haproxy_config"
}

if all_healthy; then
  log "Parse Server already running (${#ports[@]} process(es))"
else
  stop_parse
  # One after the other: a starting Parse Server sets up tables and
  # indexes, which two at once on one database would trip over.
  cd "$state_dir"
  for i in "${!ports[@]}"; do
    log "starting Parse Server process $((i + 1)) of ${#ports[@]} on port ${ports[$i]}"
    out=$logs_dir/parse-server.log
    [ "$i" = 0 ] || out=$logs_dir/parse-server-$i.log
    PARSE_PROCESS_INDEX=$i setsid nohup node "$server_dir/index.js" >> "$out" 2>&1 < /dev/null &
    echo $! > "$(pid_file_of "$i")"
    for _ in $(seq 1 120); do
      process_health_ok "${ports[$i]}" && break
      pid_file_alive "$(pid_file_of "$i")" "$server_dir/index.js" \
        || { tail -n 30 "$out" >&2; die "Parse Server process $((i + 1)) exited"; }
      sleep 0.25
    done
    process_health_ok "${ports[$i]}" || die "Parse Server process $((i + 1)) did not answer on port ${ports[$i]}"
  done
  cd - >/dev/null
  if [ "${#ports[@]}" -gt 1 ]; then
    write_haproxy_config
    haproxy -c -q -f "$haproxy_config" || die "the balancer's configuration $haproxy_config is not valid"
    log "starting HAProxy on $PARSE_HOST:$PARSE_PORT"
    haproxy -D -f "$haproxy_config" -p "$haproxy_pid_file"
  fi
  for _ in $(seq 1 60); do health_ok && break; sleep 0.25; done
  health_ok || die "the service does not answer at $PARSE_SERVER_URL/health"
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
