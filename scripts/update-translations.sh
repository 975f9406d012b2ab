#!/usr/bin/env bash
# Refreshes the program's translation sources (resources/translations/app_*.ts) from the tr() texts
# under src/, keeping every existing translation. New texts appear unfinished, except where the same
# text is already translated in another context (that translation is taken) and in the English file
# (which translates each text to itself); the script lists what is left for a translator and exits
# with 1 while anything is. Translate those in Qt Linguist (linguist resources/translations/app_zh.ts)
# or by editing the <translation> elements, then build: lrelease runs as part of the build.
#
# Usage: scripts/update-translations.sh [--prune]
#   --prune  drop the texts that the code does not issue (by default they stay, so that texts written
#            down before their code exists keep their translations)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/resources/translations"
files=("$dir/app_zh.ts" "$dir/app_ru.ts" "$dir/app_en.ts")
lupdate -silent -locations none -no-ui-lines "$root/src" -ts "${files[@]}"
/usr/bin/python3 "$root/resources/tools/fill_translations.py" "$@" "${files[@]}"
