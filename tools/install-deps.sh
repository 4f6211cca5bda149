#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that
# are missing. Safe to run again; quick when everything is there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config    # compiler and build
  libgtest-dev libgmock-dev            # tests
  nlohmann-json3-dev                   # JSON: the app's dynamic records
  libsimdjson-dev                      # JSON: the fast reader of large answers
  libhowardhinnant-date-dev tzdata     # time zones of the simulated device's calendar
  libcurl4-openssl-dev ca-certificates # the real HTTP transport
  libstb-dev                           # image files in the simulated device
)

source "$(dirname "$0")/lib/apt-install-missing.sh"
apt_install_missing "${packages[@]}"
