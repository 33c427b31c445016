#!/usr/bin/env bash
# Installs what building and running Vorundix needs on Debian 12 or Ubuntu.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build ccache pkg-config libical-dev \
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qtkeychain-qt6-dev \
  qt6-tools-dev qt6-tools-dev-tools qt6-documentation-tools libqt6sql6-sqlite qt6-wayland \
  libgl-dev libglx-dev libopengl-dev libxkbcommon-dev \
  fonts-liberation \
  >/dev/null
