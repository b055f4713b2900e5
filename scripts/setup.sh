#!/usr/bin/env bash
# Installs the Debian packages Zorbatik needs to build, run and test.
# Idempotent: packages already present are skipped, and apt is not touched at all when nothing is missing.
# Name real packages only (check with apt-cache policy): a virtual name never reads as installed,
# so it would run the installer on every start.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache clang-format clang-14 libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev qt6-svg-dev qt6-networkauth-dev qt6-charts-dev
  qt6-translations-l10n
  qtkeychain-qt6-dev
  zlib1g-dev libzip-dev libxlsxwriter-dev libxss-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth dbus dbus-x11
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
