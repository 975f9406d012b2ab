#!/usr/bin/env bash
# Installs, from Debian packages, everything the build, the tests and the tool need.
# Idempotent: when every package is present it does nothing and returns in a moment.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache
    qtbase5-dev qtbase5-dev-tools libqt5serialport5-dev qtmultimedia5-dev libqt5multimedia5-plugins
    libqt5svg5-dev libqt5x11extras5-dev qttools5-dev qttools5-dev-tools qttranslations5-l10n
    libqcustomplot-dev libxlsxwriter-dev libkf5archive-dev
    xvfb xauth x11-utils openbox socat fonts-noto-cjk fonts-noto-color-emoji fonts-wqy-microhei iproute2
    clang clang-format libclang-rt-14-dev valgrind
    python3 python3-openpyxl python3-pil xlsx2csv poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "setup: run as root to install: ${missing[*]}" >&2
    exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y --no-install-recommends "${missing[@]}"
