#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
#   install-deps.sh          the build, the tests and the benchmarks
#   install-deps.sh fuzz     and the compiler of the fuzz targets (make fuzz)
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql qt6-charts-dev libqt6opengl6-dev qt6-multimedia-dev
  qt6-translations-l10n
  libcurl4-openssl-dev libxlsxwriter-dev libsqlite3-dev libxcb1-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  postgresql fonts-wqy-zenhei poppler-utils
  python3 python3-pyftpdlib python3-openpyxl faketime xvfb xdotool
)
# The default clang (14) lacks std::expected, which the decoders use; the runtime holds libFuzzer.
[ "${1:-}" = fuzz ] && packages+=(clang-19 libclang-rt-19-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
