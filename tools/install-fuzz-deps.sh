#!/usr/bin/env bash
# Installs the Debian packages the fuzz targets need (tools/fuzz.sh), only
# those that are missing. Safe to run again; quick when everything is there.
set -euo pipefail

packages=(
  clang-14                # the compiler of the `fuzz` preset
  libclang-rt-14-dev      # its runtimes: libFuzzer and the sanitizers
)

source "$(dirname "$0")/lib/apt-install-missing.sh"
apt_install_missing "${packages[@]}"
