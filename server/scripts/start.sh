#!/usr/bin/env bash
# Starts the local backend (PostgreSQL + Parse Server), installing and
# setting up whatever is missing first. Idempotent: what is up stays up,
# only what is down is started (a dead server process is restarted while
# the others serve). `start.sh --rolling` restarts every server process in
# turn behind the balancer (an upgrade of the server's code).
set -euo pipefail
. "$(dirname "$0")/common.sh"

rolling=false
case "${1:-}" in
  --rolling) rolling=true ;;
  '') ;;
  *) echo "usage: $0 [--rolling]" >&2; exit 2 ;;
esac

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
# Connections: each server process holds up to some 30 (Parse's pool, the
# SQL pool, locks, limits, the push outbox, the relay and its listener, the
# mail outbox, the files, the card stand-in, the start-up reads' listener);
# 40 each, and room for the benchmarks' server, the tests and the scripts. A larger number takes a restart of PostgreSQL
# (its server processes reconnect).
read -r -a configured <<< "$(process_ports)"
connections=$(( ${#configured[@]} * 40 + 60 ))
if [ "$(psql_admin -d postgres -c 'SHOW max_connections')" -lt "$connections" ]; then
  log "PostgreSQL: max_connections $connections (restarting it)"
  psql_admin -d postgres -c "ALTER SYSTEM SET max_connections = $connections" >/dev/null
  as_pg "$pg_bin/pg_ctl" -D "$pg_data" -l "$logs_dir/postgres.log" -o "-p $PG_PORT" -m fast -w -t 60 restart >/dev/null \
    || { tail -n 20 "$logs_dir/postgres.log" >&2; die "PostgreSQL did not restart"; }
fi

# --- Parse Server (one process, or several behind HAProxy) -----------------
# Only what is down is started: a process that runs and answers keeps
# running (and serving, behind the balancer) while another is restarted.
# With --rolling every process is restarted, one after the other, each
# taken out of the balancer first: an upgrade without a refused request.
read -r -a ports <<< "$(process_ports)"
threads=$(node "$server_dir/lib/processes.js" threads)
if [ "${#ports[@]}" -gt 1 ] && ! command -v haproxy >/dev/null; then
  log "installing haproxy (the load balancer of several server processes)"
  sudo_cmd=(); is_root || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends haproxy >/dev/null
fi

# The balancer: round robin over the processes that answer their health
# check; a request whose connection a stopping process refuses goes to
# another one (the push relay too: every process serves it). It keeps no
# log (a request line may carry a secret in its query); its admin socket,
# for the rolling restart, is the owner's only.
write_haproxy_config() {
  local i owner=''
  if is_root && id haproxy >/dev/null 2>&1; then owner=$'  user haproxy\n  group haproxy'; fi
  {
    printf 'global\n  maxconn 4096\n  stats socket %s mode 600 level admin\n%s\n\n' "$haproxy_socket" "$owner"
    cat <<CFG
defaults
  mode http
  option forwardfor
  option redispatch 1
  retries 3
  timeout connect 5s
  timeout http-request 30s
  timeout client 120s
  timeout server 120s
  timeout tunnel 1h

frontend service
  bind $PARSE_HOST:$PARSE_PORT
  default_backend parse

backend parse
  balance roundrobin
  # A read whose process went down under it is asked of another one; a
  # write is never sent twice (it may have been done): the app retries.
  retry-on conn-failure empty-response response-timeout
  http-request disable-l7-retry unless METH_GET || METH_HEAD
  option httpchk
  http-check send meth GET uri /parse/health
  http-check expect status 200
CFG
    for i in "${!ports[@]}"; do
      printf '  server p%s 127.0.0.1:%s check inter 1s fall 2 rise 1\n' "$i" "${ports[$i]}"
    done
  } > "$1"
  chmod 644 "$1"
}

# Process i runs and answers on its port (asked a few times: a busy process
# is slow, not down).
process_up() {
  pid_file_alive "$(pid_file_of "$1")" "$server_dir/index.js" || return 1
  local _
  for _ in 1 2 3; do process_health_ok "${ports[$1]}" && return 0; sleep 0.5; done
  return 1
}

start_process() {
  local i=$1 out=$logs_dir/parse-server.log
  [ "$i" = 0 ] || out=$logs_dir/parse-server-$i.log
  stop_pid_file "$(pid_file_of "$i")" "$server_dir/index.js"
  log "starting Parse Server process $((i + 1)) of ${#ports[@]} on port ${ports[$i]}"
  cd "$state_dir"
  PARSE_PROCESS_INDEX=$i UV_THREADPOOL_SIZE=$threads setsid nohup node "$server_dir/index.js" >> "$out" 2>&1 < /dev/null &
  echo $! > "$(pid_file_of "$i")"
  cd - >/dev/null
  for _ in $(seq 1 120); do
    process_health_ok "${ports[$i]}" && return 0
    pid_file_alive "$(pid_file_of "$i")" "$server_dir/index.js" \
      || { tail -n 30 "$out" >&2; die "Parse Server process $((i + 1)) exited"; }
    sleep 0.25
  done
  die "Parse Server process $((i + 1)) did not answer on port ${ports[$i]}"
}

# Sets server p<i> of the balancer to a state (maint, ready) through its
# admin socket; nothing when there is no balancer.
balancer_set() {
  haproxy_running && [ -S "$haproxy_socket" ] || return 0
  node -e '
    const c = require("net").connect(process.argv[1], () => c.end(process.argv[2] + "\n"));
    c.on("error", () => process.exit(1)); c.resume();' "$haproxy_socket" "set server parse/p$1 state $2" || true
}

# The processes of an earlier, larger count, and with one process the
# balancer (the single process listens on PARSE_PORT itself).
if [ "${#ports[@]}" -le 1 ] && haproxy_running; then stop_pid_file "$haproxy_pid_file" "$haproxy_config"; fi
for file in "$state_dir"/parse-server-*.pid; do
  [ -e "$file" ] || continue
  n=${file##*/parse-server-}; n=${n%.pid}
  if [ "$n" -ge "${#ports[@]}" ] 2>/dev/null; then
    log "stopping Parse Server process $((n + 1)) (no longer configured)"
    stop_pid_file "$file" "$server_dir/index.js"
  fi
done

# One after the other: a starting Parse Server sets up tables and indexes
# (under a lock in the database, so the others keep serving meanwhile).
started=0
for i in "${!ports[@]}"; do
  if $rolling && process_up "$i"; then
    balancer_set "$i" maint
    sleep 1  # requests under way end; new ones go to the others
    start_process "$i"
    balancer_set "$i" ready
    started=$((started + 1))
  elif ! process_up "$i"; then
    start_process "$i"
    started=$((started + 1))
  fi
done
if [ "${#ports[@]}" -gt 1 ]; then
  candidate=$haproxy_config.new
  write_haproxy_config "$candidate"
  haproxy -c -q -f "$candidate" || die "the balancer's configuration $candidate is not valid"
  if ! haproxy_running; then
    mv "$candidate" "$haproxy_config"
    log "starting HAProxy on $PARSE_HOST:$PARSE_PORT"
    haproxy -D -f "$haproxy_config" -p "$haproxy_pid_file"
  elif ! cmp -s "$candidate" "$haproxy_config"; then
    # A new list of processes: the new balancer takes over the port, the
    # old one finishes its connections and goes.
    mv "$candidate" "$haproxy_config"
    log "reloading HAProxy"
    haproxy -D -f "$haproxy_config" -p "$haproxy_pid_file" -sf "$(cat "$haproxy_pid_file")"
  else
    rm -f "$candidate"
  fi
fi
for _ in $(seq 1 60); do health_ok && break; sleep 0.25; done
health_ok || die "the service does not answer at $PARSE_SERVER_URL/health"
if [ "$started" = 0 ]; then log "Parse Server already running (${#ports[@]} process(es))"; fi

# --- Seed data (first run) -------------------------------------------------------
# Seeded again (it is idempotent) where the demo accounts' addresses were
# seeded before addresses were confirmed.
if [ ! -f "$state_dir/seeded" ] || ! grep -qx 'demo addresses confirmed' "$state_dir/seeded"; then
  log "seeding"
  node "$server_dir/scripts/seed.js"
  { date -u +%FT%TZ; echo 'demo addresses confirmed'; } > "$state_dir/seeded"
fi

log "ready: $PARSE_SERVER_URL (push relay $PUSH_RELAY_URL)"
log "settings:      $settings_file"
log "demo accounts: $state_dir/demo-accounts.txt"
log "mails, pushes: node server/scripts/admin.js mails | pushes   logs: $logs_dir/"
