#!/usr/bin/env bash
# Installs, from Debian packages, everything the build, the tests and the tool need.
# Idempotent: when every package is present it does nothing and returns in a moment.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache
    qtbase5-dev qtbase5-dev-tools libqt5serialport5-dev qtmultimedia5-dev libqt5multimedia5-plugins
    libqt5svg5-dev libqt5x11extras5-dev qttools5-dev qttools5-dev-tools qttranslations5-l10n
    libqcustomplot-dev libxlsxwriter-dev libkf5archive-dev
    xvfb xauth x11-utils openbox socat fonts-noto-cjk fonts-noto-color-emoji fonts-wqy-microhei iproute2
    clang clang-format libclang-rt-14-dev valgrind
    python3 python3-openpyxl python3-pil xlsx2csv poppler-utils
)

# The cheap check first: the list was found complete before and no package has come or gone
# since (dpkg rewrites its status file on every change).
stamp="$root/build/.setup-complete"
if [ -f "$stamp" ] && [ "$stamp" -nt /var/lib/dpkg/status ] && [ "$(cat "$stamp")" = "${PACKAGES[*]}" ]; then
    exit 0
fi

# One query for the whole list (a query per package takes seconds): the packages it reports as
# installed, and those it reports otherwise or not at all.
installed="$(dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' "${PACKAGES[@]}" 2>/dev/null |
    awk '$1 == "ii" { sub(/:.*/, "", $2); print $2 }' || true)"
declare -A present=()
while read -r p; do
    [ -z "$p" ] || present[$p]=1
done <<<"$installed"
missing=()
for p in "${PACKAGES[@]}"; do
    [ -n "${present[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    mkdir -p "$(dirname "$stamp")" && printf '%s\n' "${PACKAGES[*]}" >"$stamp" 2>/dev/null || true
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
