#!/usr/bin/env bash
# private-keyring.sh STATE_DIR COMMAND...: runs COMMAND with a credential
# store, for a desktop session that offers none (no session bus, or no
# Secret Service on it, as under Xvfb or over ssh). COMMAND gets a D-Bus
# session of its own with a gnome-keyring Secret Service whose keyring lives
# in STATE_DIR/data and is kept between runs, so a saved login still works
# at the next start. The keyring's password is made once, at random, and
# kept in STATE_DIR/password (readable by the owner only); STATE_DIR lies in
# .state/, which is never committed.
set -euo pipefail

state=$1
shift
if [[ ${1:-} != --inside ]]; then
  mkdir -m 700 -p "$state" "$state/data" "$state/run"
  if [[ ! -s "$state/password" ]]; then
    (umask 077 && head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$state/password")
  fi
  exec dbus-run-session -- "$0" "$state" --inside "$@"
fi
shift

# Only the daemon keeps its files under STATE_DIR; the app's own folders
# stay where they always are.
XDG_DATA_HOME="$state/data" XDG_RUNTIME_DIR="$state/run" \
  gnome-keyring-daemon --daemonize --unlock --components=secrets <"$state/password" >/dev/null
exec "$@"
