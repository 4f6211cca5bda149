#!/usr/bin/env bash
# Installs the Debian packages the web build (the `web` preset) needs, only
# those that are missing. Safe to run again; quick when everything is there.
# Emscripten's own ports (SDL and the like) are never used: they would be
# downloaded at build time.
set -euo pipefail

packages=(
  emscripten              # em++ (clang 14) and its libc++ for WebAssembly
  nodejs                  # runs emscripten's optimizer
  node-acorn              # the parser that optimizer needs (NODE_PATH=/usr/share/nodejs)
  fonts-roboto            # "Roboto-Thin", served to the page as a web font
  fonts-urw-base35        # URW Gothic, the stand-in for "FuturaLT", likewise
  chromium                # the browser the web device's test drives (tools/web-test.sh)
  python3-pil             # draws the installable app's icons from the art (apps/web/make-icons.py)
  openssl                 # the local certificate of tools/run.sh --web --https
)

source "$(dirname "$0")/lib/apt-install-missing.sh"
apt_install_missing "${packages[@]}"
