#!/usr/bin/env bash
# The benchmarks' own backend: a second Parse Server with the same cloud code
# on a database of its own (<PG_DATABASE>_bench) in the local backend's
# PostgreSQL cluster, on PARSE_PORT + 50, its state in .state/bench-backend.
# The data at scale goes there, never into the tests' database.
#
#   server/bench/bench-server.sh start|stop|env
# `env` prints BACKEND_STATE_DIR=... for the scripts that talk to it.
set -euo pipefail
. "$(dirname "$0")/../scripts/common.sh"
main_settings=$settings_file
bench_state=$repo_dir/.state/bench-backend
bench_settings=$bench_state/settings.env
bench_pid=$bench_state/parse-server.pid

bench_running() {
  [ -f "$bench_pid" ] && [ -r "/proc/$(cat "$bench_pid")/cmdline" ] \
    && tr '\0' ' ' < "/proc/$(cat "$bench_pid")/cmdline" | grep -qF "$server_dir/index.js"
}

case "${1:-}" in
  env)
    echo "BACKEND_STATE_DIR=$bench_state"
    ;;
  stop)
    if bench_running; then
      pid=$(cat "$bench_pid")
      kill -TERM "$pid" 2>/dev/null || true
      for _ in $(seq 1 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
    fi
    rm -f "$bench_pid"
    ;;
  start)
    "$server_dir/scripts/start.sh" >/dev/null
    load_settings
    mkdir -p "$bench_state/logs"
    chmod 700 "$bench_state"
    if [ ! -f "$bench_settings" ]; then
      # Clear of the ports of the service's own processes (PARSE_PORT + 1 on).
      port=$((PARSE_PORT + 50))
      {
        echo "# The benchmarks' backend (server/bench/bench-server.sh); generated, never commit."
        echo "PARSE_PORT=$port"
        echo "PG_PORT=$PG_PORT"
        echo "PG_DATABASE=${PG_DATABASE}_bench"
        echo "PG_USER=$PG_USER"
        echo "PG_PASSWORD=$PG_PASSWORD"
        echo "COMPLETION_INTERVAL_SECONDS=3600"
      } > "$bench_settings"
      chmod 600 "$bench_settings"
    fi
    # One server process, listening on PARSE_PORT itself (no balancer in
    # front of it); a settings file from before says so too.
    if grep -q '^PARSE_PROCESSES=' "$bench_settings"; then
      sed -i 's/^PARSE_PROCESSES=.*/PARSE_PROCESSES=1/' "$bench_settings"
    else
      echo "PARSE_PROCESSES=1" >> "$bench_settings"
    fi
    BACKEND_STATE_DIR=$bench_state node "$server_dir/lib/settings.js" init >/dev/null
    settings_file=$bench_settings load_settings
    psql_admin() {
      PGPASSWORD=$PG_PASSWORD PGOPTIONS='-c client_min_messages=warning' "$pg_bin/psql" -h 127.0.0.1 -p "$PG_PORT" \
        -U postgres -v ON_ERROR_STOP=1 -qtA "$@"
    }
    if [ -z "$(psql_admin -d postgres -c "SELECT 1 FROM pg_database WHERE datname = '$PG_DATABASE'")" ]; then
      log "creating database $PG_DATABASE"
      psql_admin -d postgres -c "CREATE DATABASE \"$PG_DATABASE\" OWNER \"$PG_USER\" ENCODING 'UTF8'" >/dev/null
    fi
    psql_admin -d "$PG_DATABASE" -c 'CREATE EXTENSION IF NOT EXISTS postgis' >/dev/null
    if ! bench_running; then
      if (exec 3<>"/dev/tcp/127.0.0.1/$PARSE_PORT") 2>/dev/null; then
        die "port $PARSE_PORT is taken: set PARSE_PORT in $bench_settings"
      fi
      log "starting the benchmarks' Parse Server on $PARSE_SERVER_URL"
      cd "$bench_state"
      BACKEND_STATE_DIR=$bench_state setsid nohup node "$server_dir/index.js" \
        >> "$bench_state/logs/parse-server.log" 2>&1 < /dev/null &
      echo $! > "$bench_pid"
      cd - >/dev/null
    fi
    for _ in $(seq 1 120); do health_ok && break; sleep 0.5; done
    health_ok || { tail -n 30 "$bench_state/logs/parse-server.log" >&2; die "the benchmarks' server did not start"; }
    if [ ! -f "$bench_state/seeded" ]; then
      BACKEND_STATE_DIR=$bench_state node "$server_dir/scripts/seed.js" >/dev/null
      date -u +%FT%TZ > "$bench_state/seeded"
    fi
    ;;
  *)
    echo "usage: $0 start|stop|env" >&2
    exit 2
    ;;
esac
