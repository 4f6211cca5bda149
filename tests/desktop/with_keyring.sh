#!/usr/bin/env bash
# with_keyring.sh [--locked] COMMAND...: runs COMMAND in a private D-Bus
# session with an unlocked Secret Service (gnome-keyring) of its own, in a
# throwaway home, so that the credential store is tried against a real
# keyring and the user's own keyring is never touched. The keyring's
# password is made for this run only. With --locked the keyring is locked
# again before COMMAND runs (and no prompt can unlock it: there is no
# prompter). Exits 77 (skipped) when the machine lacks the tools.
set -euo pipefail

for tool in dbus-run-session gnome-keyring-daemon gdbus; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "with_keyring: $tool not found (Debian: dbus, gnome-keyring); skipped" >&2
    exit 77
  fi
done

if [[ ${1:-} != --inside ]]; then
  home=$(mktemp -d "${TMPDIR:-/tmp}/keyring-home.XXXXXX")
  trap 'rm -rf "$home"' EXIT
  status=0
  HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_RUNTIME_DIR="$home/run" XDG_CACHE_HOME="$home/cache" \
    dbus-run-session -- "$0" --inside "$@" || status=$?
  exit "$status"
fi
shift
locked=0
if [[ ${1:-} == --locked ]]; then
  locked=1
  shift
fi

mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
password=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
# Creates the login keyring with that password, unlocked, as the default
# collection; the daemon stays for the session and ends with its bus.
printf '%s' "$password" | gnome-keyring-daemon --daemonize --unlock --components=secrets >/dev/null
unset password
if [[ $locked == 1 ]]; then
  gdbus call --session --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets \
    --method org.freedesktop.Secret.Service.Lock "['/org/freedesktop/secrets/collection/login']" >/dev/null
  export GUARDAPP_TEST_KEYRING=locked
else
  export GUARDAPP_TEST_KEYRING=1
fi
exec "$@"
