#!/usr/bin/env bash
# Writes the app's build settings for the local backend into
# .state/app-settings.json, from the backend's generated settings
# (.state/backend/settings.env): development mode, the local server's URL and
# keys. The file holds keys: it lives in .state/, which is never committed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
env_file="$root/.state/backend/settings.env"
out="$root/.state/app-settings.json"
[[ -f "$env_file" ]] || { echo "no $env_file: start the backend first (server/scripts/start.sh)" >&2; exit 1; }

node - "$env_file" "$out" <<'JS'
const fs = require('fs');
const [envFile, out] = process.argv.slice(2);
const env = {};
for (const line of fs.readFileSync(envFile, 'utf8').split('\n')) {
  const m = /^([A-Z0-9_]+)=(.*)$/.exec(line.trim());
  if (m) env[m[1]] = m[2];
}
const settings = {
  productionMode: false,
  development: {
    serverUrl: env.PARSE_SERVER_URL,
    applicationId: env.PARSE_APP_ID,
    restKey: env.PARSE_REST_KEY,
  },
};
fs.writeFileSync(out, JSON.stringify(settings, null, 2) + '\n', { mode: 0o600 });
JS
echo "$out"
