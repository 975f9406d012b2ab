#!/usr/bin/env bash
# Draws the house from the includes: for each folder of src/ (and the simulated device), the folders
# it includes from, and fails when one includes from a floor above its own or beside it.
# Usage: scripts/house.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# Floors from the bottom up; folders on one floor may not include each other.
declare -A floor=(
    [protocol]=0 [workbook]=0 [resources]=0
    [link]=1 [sim]=1
    [device]=2
    [app]=3
    [connection]=4 [widgets]=4
    [settings]=5 [views]=5 [comtrade]=5 [tools]=5
    [mainwindow]=6
    [torv]=7
)

status=0
for dir in src/*/ sim/device/; do
    dir=${dir%/}
    name=$(basename "$dir")
    [ "$dir" = sim/device ] && name=sim
    [ -n "${floor[$name]+x}" ] || { echo "$dir: no floor assigned"; status=1; continue; }
    uses=$(grep -rhoE '^#include "[a-z]+/' "$dir" | sed -E 's/#include "//; s/\/$//' | sort -u | grep -vx "$name" || true)
    printf '%-12s (floor %d) -> %s\n' "$name" "${floor[$name]}" "$(echo $uses)"
    for used in $uses; do
        if [ -z "${floor[$used]+x}" ] || [ "${floor[$used]}" -ge "${floor[$name]}" ]; then
            echo "  upward or sideways: $name includes $used"
            status=1
        fi
    done
done
exit $status
