#!/usr/bin/env bash
# Installs what the project needs to build, run and test on Debian 12; with "fuzz", also what
# the fuzz targets need.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev rapidjson-dev
  libcurl4-openssl-dev libcairo2-dev libpango1.0-dev libpng-dev fonts-dejavu-core
  openjdk-17-jdk-headless
  libzbar-dev libqrencode-dev
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
