#!/usr/bin/env bash
# Checks that every translation in translations/ is complete and current: no entry is
# unfinished, obsolete or vanished, and lupdate, run over the sources into copies of the .ts
# files, finds no text they do not already hold. Usage: check-translations.sh [LUPDATE]
# (by default Qt 6's lupdate).
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate="${1:-$(qtpaths6 --query QT_HOST_BINS)/lupdate}"
status=0
shopt -s nullglob
files=(translations/sketchveil_*.ts)
if [ ${#files[@]} -eq 0 ]; then
    echo "no translations in translations/" >&2
    exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for ts in "${files[@]}"; do
    if grep -qE 'type="(unfinished|obsolete|vanished)"' "$ts"; then
        echo "$ts: entries not done:" >&2
        grep -nE -B2 'type="(unfinished|obsolete|vanished)"' "$ts" | grep '<source>' >&2 || true
        status=1
    fi
    # The copy keeps the file's languages; no locations, so that moving code changes nothing.
    copy="$work/$(basename "$ts")"
    cp "$ts" "$copy"
    "$lupdate" -silent -locations none -no-ui-lines src -ts "$copy"
    if ! diff -u "$ts" "$copy" >"$work/diff"; then
        echo "$ts: the sources' texts differ from the file's (update it with lupdate, as" \
             "in translations/README.md, and translate what is new):" >&2
        cat "$work/diff" >&2
        status=1
    fi
done
exit $status
