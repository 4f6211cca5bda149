#!/usr/bin/env bash
# The backend on three hosts: three server processes, each in a network
# namespace of its own behind a link with delay (a VDE switch on each side
# and a wirefilter between them), one HAProxy in front of them and one
# PostgreSQL (the local backend's cluster, a database of this test's own).
# A load of orders, answers and uploads runs through the balancer while one
# host is killed and started again (three-hosts-load.js checks what came
# of it). Needs root (namespaces, tap devices); installs vde2 when missing.
#
#   server/scripts/three-hosts.sh
set -euo pipefail
. "$(dirname "$0")/common.sh"

is_root || die "the hosts test needs root (network namespaces)"
command -v haproxy >/dev/null || die "haproxy is missing (server/scripts/start.sh installs it)"
if ! command -v vde_switch >/dev/null || ! command -v wirefilter >/dev/null; then
  log "installing vde2 (the hosts' links with delay)"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends vde2 >/dev/null
fi

"$server_dir/scripts/start.sh" >/dev/null 2>&1
load_settings
main_settings=$settings_file
hosts_state=$repo_dir/.state/hosts-test
rm -rf "$hosts_state"
mkdir -p "$hosts_state"
chmod 700 "$hosts_state"
database=${PG_DATABASE}_hosts
balancer_port=$((PARSE_PORT + 70))
host_port=$((PARSE_PORT + 71))
delay_ms=${HOSTS_LINK_DELAY_MS:-2}
# A subnet a host, 10.77.<n>.0/24: .1 this machine's side, .2 the host.
net_base=${HOSTS_NET_BASE:-10.77}
tag=gh$$   # names of this run's namespaces and devices (short: a device name has 15 characters)
pids=()

cleanup() {
  set +e
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  # The servers (by the pid files they write), the forwarders, switches,
  # wirefilters and the balancer; then the namespaces and the database.
  for file in "$hosts_state"/host*/parse-server.pid "$hosts_state"/*.pid; do
    [ -f "$file" ] && kill "$(cat "$file")" 2>/dev/null
  done
  for file in "$hosts_state"/host*/parse-server.pid; do
    for _ in $(seq 1 40); do kill -0 "$(cat "$file")" 2>/dev/null || break; sleep 0.25; done
  done
  for n in 1 2 3; do
    ip netns del "$tag-$n" 2>/dev/null
    ip link del "$tag-$n" 2>/dev/null
  done
  psql_admin -d postgres -c "DROP DATABASE IF EXISTS \"$database\" WITH (FORCE)" >/dev/null 2>&1
  true
}
trap cleanup EXIT

psql_admin() {
  PGPASSWORD=$PG_PASSWORD PGOPTIONS='-c client_min_messages=warning' "$pg_bin/psql" -h 127.0.0.1 -p "$PG_PORT" \
    -U postgres -v ON_ERROR_STOP=1 -qtA "$@"
}
# A database of its own, fresh each run, as on a new machine.
psql_admin -d postgres -c "DROP DATABASE IF EXISTS \"$database\" WITH (FORCE)" >/dev/null
psql_admin -d postgres -c "CREATE DATABASE \"$database\" OWNER \"$PG_USER\" ENCODING 'UTF8'" >/dev/null
psql_admin -d "$database" -c 'CREATE EXTENSION IF NOT EXISTS postgis' >/dev/null

# The settings every host shares (the keys, the database, the public
# address: the balancer's), and each host's own (where it listens).
public=http://127.0.0.1:$balancer_port
shared() {
  grep -vE '^(PARSE_PORT|PARSE_PROCESSES|PARSE_PROCESS_BASE_PORT|PARSE_HOST|PG_DATABASE|PARSE_SERVER_URL|PUSH_RELAY_URL|GEOCODER_URL|MAPS_LIBRARY_URL|STRIPE_API_URL|USAGE_LIMITS|BALANCER_ADDRESSES)=' "$main_settings"
  echo "PG_DATABASE=$database"
  echo "PARSE_PROCESSES=1"
  echo "PARSE_SERVER_URL=$public/parse"
  echo "PUSH_RELAY_URL=$public/relay"
  echo "GEOCODER_URL=$public/geocode"
  echo "MAPS_LIBRARY_URL=$public/maps-library"
  echo "STRIPE_API_URL=$public"
  echo "USAGE_LIMITS=off"
  # The balancer reaches each host from that host's subnet.
  echo "BALANCER_ADDRESSES=$net_base.1.1,$net_base.2.1,$net_base.3.1"
}
mkdir -p "$hosts_state/clients"
{ shared; echo "PARSE_PORT=$balancer_port"; echo "PARSE_HOST=127.0.0.1"; } > "$hosts_state/clients/settings.env"

# The balancer: the service's own configuration, with the three hosts.
{
  cat <<CFG
global
  maxconn 4096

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
  bind 127.0.0.1:$balancer_port
CFG
  for n in 1 2 3; do printf '  bind %s.%s.1:%s\n' "$net_base" "$n" "$balancer_port"; done
  cat <<CFG
  default_backend parse

backend parse
  balance roundrobin
  retry-on conn-failure empty-response response-timeout
  http-request disable-l7-retry unless METH_GET || METH_HEAD
  option httpchk
  http-check send meth GET uri /parse/health
  http-check expect status 200
CFG
  for n in 1 2 3; do printf '  server h%s %s.%s.2:%s check inter 500ms fall 2 rise 1\n' "$n" "$net_base" "$n" "$host_port"; done
  cat <<CFG

frontend database
  mode tcp
  timeout client 1h
CFG
  for n in 1 2 3; do printf '  bind %s.%s.1:%s\n' "$net_base" "$n" "$PG_PORT"; done
  cat <<CFG
  default_backend database

backend database
  mode tcp
  timeout server 1h
  server pg 127.0.0.1:$PG_PORT
CFG
} > "$hosts_state/haproxy.cfg"

# Each host: a namespace, its tap behind a VDE switch, the switch on this
# side joined to it through a wirefilter that delays each way.
for n in 1 2 3; do
  ns=$tag-$n
  ip netns add "$ns"
  ip netns exec "$ns" ip link set lo up
  vde_switch --sock "$hosts_state/sw$n-out" --tap "$ns" --daemon --pidfile "$hosts_state/sw$n-out.pid"
  ip netns exec "$ns" vde_switch --sock "$hosts_state/sw$n-in" --tap "$ns" --daemon --pidfile "$hosts_state/sw$n-in.pid"
  for _ in $(seq 1 50); do
    ip link show "$ns" >/dev/null 2>&1 && ip netns exec "$ns" ip link show "$ns" >/dev/null 2>&1 && break
    sleep 0.1
  done
  wirefilter --vde-plug "$hosts_state/sw$n-out:$hosts_state/sw$n-in" --delay "$delay_ms" --daemon \
    --pidfile "$hosts_state/wire$n.pid" --nofifo
  ip addr add "$net_base.$n.1/24" dev "$ns"
  ip link set "$ns" up
  ip netns exec "$ns" ip addr add "$net_base.$n.2/24" dev "$ns"
  ip netns exec "$ns" ip link set "$ns" up
done
haproxy -D -f "$hosts_state/haproxy.cfg" -p "$hosts_state/haproxy.pid"

# A host's server: its settings, the database and the balancer on its
# loopback (forwarded to this side of its link), then the server itself.
start_host() {
  local n=$1 ns=$tag-$1 dir=$hosts_state/host$1
  mkdir -p "$dir/logs"
  { shared; echo "PARSE_PORT=$host_port"; echo "PARSE_HOST=0.0.0.0"; } > "$dir/settings.env"
  chmod 600 "$dir/settings.env"
  if [ ! -f "$hosts_state/forward$n.pid" ]; then
    ip netns exec "$ns" node "$server_dir/scripts/tcp-forward.js" \
      "127.0.0.1:$PG_PORT=$net_base.$n.1:$PG_PORT" "127.0.0.1:$balancer_port=$net_base.$n.1:$balancer_port" \
      >> "$dir/logs/forward.log" 2>&1 < /dev/null &
    echo $! > "$hosts_state/forward$n.pid"
  fi
  rm -f "$dir/parse-server.pid"
  (cd "$dir" && BACKEND_STATE_DIR=$dir ip netns exec "$ns" setsid node "$server_dir/index.js" \
    >> "$dir/logs/parse-server.log" 2>&1 < /dev/null &)
}
host_up() {
  curl -fsS -m 2 -o /dev/null "http://$net_base.$1.2:$host_port/parse/health" 2>/dev/null
}
wait_host() {
  for _ in $(seq 1 240); do host_up "$1" && return 0; sleep 0.25; done
  tail -n 30 "$hosts_state/host$1/logs/parse-server.log" >&2
  die "host $1 did not start"
}

started=$(date +%s)
start_host 1
wait_host 1   # the first one makes the schema; the others find it
start_host 2
start_host 3
wait_host 2
wait_host 3
BACKEND_STATE_DIR=$hosts_state/clients node "$server_dir/scripts/seed.js" >/dev/null
log "three hosts up and seeded in $(( $(date +%s) - started )) s (links delayed $delay_ms ms each way)"

# The load, with host 2 killed part way and started again.
BACKEND_STATE_DIR=$hosts_state/clients node "$server_dir/scripts/three-hosts-load.js" \
  --seconds "${HOSTS_LOAD_SECONDS:-20}" --ready "$hosts_state/load.ready" &
load=$!
pids+=("$load")
for _ in $(seq 1 600); do
  [ -f "$hosts_state/load.ready" ] && break
  kill -0 "$load" 2>/dev/null || break
  sleep 0.1
done
sleep 5
log "killing host 2"
kill -KILL "$(cat "$hosts_state/host2/parse-server.pid")"
sleep 5
log "starting host 2 again"
start_host 2
wait_host 2
status=0
wait "$load" || status=$?
log "the hosts test took $(( $(date +%s) - started )) s"
exit $status
