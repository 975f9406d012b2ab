#!/usr/bin/env bash
# Draws the house from the includes and the CMake targets: for each library folder of src/ (a folder
# with a CMakeLists.txt of its own), the simulated device and the resources, the folders it includes
# from. Fails when a folder
#   - includes from a floor above its own or beside it;
#   - includes from a folder whose target its own CMakeLists.txt does not link (target_link_libraries)
#     nor, for a plugin, use (torv_add_plugin's USES);
#   - uses Qt Widgets or Qt Multimedia below the widget kit: includes one of their headers, declares
#     one of their classes, or links Qt5::Widgets or Qt5::Multimedia.
# Usage: scripts/house.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# Floors from the bottom up; folders on one floor may not include each other. A folder is named as
# includes name it ("comtrade/core" for src/comtrade/core, "sim/device" for the simulated device).
declare -A floor=(
    [protocol]=0 [workbook]=0 [resources]=0 [platform]=0
    [comtrade/core]=1
    [link]=1 [sim/device]=1 [tools/core]=1 [xlsx]=1
    [device]=2
    [app]=3
    [connection]=4 [widgets]=4 [appgui]=4
    [settings]=5 [views]=5 [comtrade]=5 [tools]=5 [sound]=5
    [mainwindow]=6 [viewer]=6
    [torv]=7
)
kit=widgets

# The folders and where they lie.
declare -A where=()
for list in src/*/CMakeLists.txt src/*/*/CMakeLists.txt sim/device/CMakeLists.txt resources/CMakeLists.txt; do
    [ -f "$list" ] || continue
    dir=$(dirname "$list")
    where[${dir#src/}]=$dir
done

# The CMake text of a folder on one line, comments dropped.
cmake_text() { sed 's/#.*//' "$1/CMakeLists.txt" | tr '\n' ' '; }
# The library (else the first executable) a folder builds.
target_of() { cmake_text "$1" | grep -oE 'add_(library|executable)\( *[A-Za-z0-9_-]+' | sed -E 's/.*\( *//' | head -n1; }
# Everything the folder's targets link, one name a line, and the libraries a plugin of the folder
# uses (torv_add_plugin's USES: their headers, the program's code).
links_of() {
    cmake_text "$1" | grep -oE 'target_link_libraries\([^)]*\)' | sed -E 's/^target_link_libraries\(//; s/\)$//' \
        | tr ' ' '\n' | grep -vE '^(|PUBLIC|PRIVATE|INTERFACE)$' | sed '1d' || true
    cmake_text "$1" | grep -oE 'torv_add_plugin\([^)]*\)' | grep -oE ' USES [^()]*' \
        | sed -E 's/ (LOADER|SOURCES|LIBS) .*//; s/^ USES //' | tr ' ' '\n' | grep -v '^$' || true
}
# The files of a folder without those of a folder inside it that has a CMakeLists.txt of its own.
files_of() {
    local dir=$1 prune=()
    for inner in "${!where[@]}"; do
        [ "${where[$inner]}" != "$dir" ] && [[ ${where[$inner]} == "$dir"/* ]] && prune+=(-path "${where[$inner]}" -prune -o)
    done
    find "$dir" "${prune[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -print
}
# The folder an include names: the longest folder its path starts with.
folder_of() {
    local path=$1
    while [[ $path == */* ]]; do
        path=${path%/*}
        [ -n "${where[$path]+x}" ] && { echo "$path"; return; }
    done
}

# Headers and classes of Qt Widgets and Qt Multimedia (those that Qt Core, Gui or Network also have
# are left out).
qt=$(qmake -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt5)
others=$(ls "$qt"/QtCore "$qt"/QtGui "$qt"/QtNetwork 2>/dev/null | grep -E '^Q[A-Za-z]+$' | sort -u)
guiclasses=$(ls "$qt"/QtWidgets "$qt"/QtMultimedia "$qt"/QtMultimediaWidgets 2>/dev/null | grep -E '^Q[A-Za-z]+$' \
    | sort -u | comm -23 - <(echo "$others"))
[ -n "$guiclasses" ] || { echo "house: no Qt Widgets headers under $qt"; exit 1; }

status=0
for name in $(printf '%s\n' "${!where[@]}" | sort); do
    dir=${where[$name]}
    [ -n "${floor[$name]+x}" ] || { echo "$dir: no floor assigned"; status=1; continue; }
    files=$(files_of "$dir")
    links=" $(echo $(links_of "$dir")) "
    uses=$(for f in $files; do grep -hoE '^#include "[a-z]+/[^"]*"' "$f" | sed -E 's/#include "//; s/"$//'; done \
        | while read -r path; do folder_of "$path"; done | sort -u | grep -vx "$name" || true)
    printf '%-14s (floor %d) -> %s\n' "$name" "${floor[$name]}" "$(echo $uses)"
    for used in $uses; do
        if [ -z "${floor[$used]+x}" ] || [ "${floor[$used]}" -ge "${floor[$name]}" ]; then
            echo "  upward or sideways: $name includes $used"
            status=1
        fi
        target=$(target_of "${where[$used]}")
        if [[ $links != *" $target "* ]]; then
            echo "  unlinked: $name includes $used but its CMakeLists.txt does not link (or use) $target"
            status=1
        fi
    done
    if [ "${floor[$name]}" -lt "${floor[$kit]}" ]; then
        hits=$({ grep -HnoE '^#include <[^>]+>|^class Q[A-Za-z]+;' $files || true; } | awk -F: '
            NR == FNR { gui[$0] = 1; next }
            {
                name = $3; sub(/^#include </, "", name); sub(/>$/, "", name); sub(/^class /, "", name); sub(/;$/, "", name)
                if (name in gui || name ~ /^Qt(Widgets|Multimedia|MultimediaWidgets)(\/|$)/)
                    print "  widgets below the kit: " $1 ":" $2 ($3 ~ /^class/ ? " declares " name : " includes <" name ">")
            }' <(echo "$guiclasses") -)
        [ -z "$hits" ] || { echo "$hits"; status=1; }
        for module in $(echo $links | tr ' ' '\n' | grep -E '^Qt5::(Widgets|Multimedia|MultimediaWidgets)$' || true); do
            echo "  widgets below the kit: $name links $module"
            status=1
        done
    fi
done
exit $status
