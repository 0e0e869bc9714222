#!/usr/bin/env bash
# Installs the Debian packages the program needs to build, run and test, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libqt6sql6-ibase libgl-dev
  libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils firebird3.0-server
  libsane-dev libsane1 sane-utils libcrypt-dev libsodium-dev libical-dev libxlsxwriter-dev
  zlib1g-dev
  xdg-utils libbenchmark-dev poppler-utils qpdf unzip fonts-dejavu-core qt6-pdf-dev desktop-file-utils qt6-charts-dev libqt6opengl6-dev
  python3-icalendar
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Eksik paketler kuruluyor: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
