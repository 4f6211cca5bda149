#!/usr/bin/env bash
# Installs the Debian packages the desktop device (platform/qt) needs, only
# those that are missing. Safe to run again; quick when everything is there.
# Without them the rest of the project still builds; the desktop device and
# its tests are left out.
set -euo pipefail

packages=(
  qt6-base-dev                          # widgets, painting, fonts, QtTest
  qt6-multimedia-dev                    # video player and camera
  qt6-webengine-dev                     # web view
  qt6-positioning-dev                   # the system's position (GeoClue) for check-in
  qtkeychain-qt6-dev                    # credential store over the secret service
  gstreamer1.0-plugins-base             # the multimedia backend's video decoding
  gstreamer1.0-plugins-good
  gstreamer1.0-libav
  fonts-roboto                          # "Roboto-Thin"
  fonts-urw-base35                      # URW Gothic, the stand-in for "FuturaLT"
  xvfb xauth                            # a display for running the window headless
  ffmpeg                                # encodes the intro video (tools/art)
  dbus gnome-keyring                    # a private Secret Service: the keyring tests, tools/run.sh
)

source "$(dirname "$0")/lib/apt-install-missing.sh"
apt_install_missing "${packages[@]}"
