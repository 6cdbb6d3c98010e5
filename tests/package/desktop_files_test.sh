#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what desktops and tools read there: the
# desktop entry, the AppStream metainfo, the man page and the icons, and that they name each
# other and the program correctly.
#
#   desktop_files_test.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
share="$prefix/share"
export LC_ALL=C.UTF-8

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

desktop="$share/applications/sketchveil.desktop"
# desktop-file-validate exits 0 on warnings; they count here too (hints do not).
if ! out="$(desktop-file-validate "$desktop" 2>&1)" || grep -qiE 'error|warning' <<<"$out"; then
    fail "desktop-file-validate"
    echo "$out"
fi
field() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(field Exec)" = sketchveil ] && [ -x "$prefix/bin/sketchveil" ] ||
    fail "Exec=$(field Exec), but the program is not $prefix/bin/sketchveil"
grep -qx 'StartupNotify=false' "$desktop" || fail "the desktop entry does not set StartupNotify=false"
grep -qx 'Categories=Utility;Graphics;' "$desktop" || fail "the desktop entry's categories"
# Every language the program speaks has the entry's texts too.
languages=()
for ts in "$(dirname "$0")"/../../translations/sketchveil_*.ts; do
    ts="$(basename "$ts" .ts)"
    languages+=("${ts#sketchveil_}")
done
[ ${#languages[@]} -gt 0 ] || fail "no translations found beside the tests"
for language in "${languages[@]}"; do
    for key in GenericName Comment Keywords; do
        [ -n "$(field "$key\[$language\]")" ] || fail "the desktop entry has no $key[$language]"
    done
done

metainfo=("$share"/metainfo/*.metainfo.xml)
if [ ${#metainfo[@]} -ne 1 ] || [ ! -f "${metainfo[0]}" ]; then
    fail "not one metainfo file: ${metainfo[*]}"
else
    if ! out="$(appstreamcli validate --no-net "${metainfo[0]}" 2>&1)"; then
        fail "appstreamcli validate"
        echo "$out"
    fi
    id="$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "${metainfo[0]}")"
    [ "$(basename "${metainfo[0]}")" = "$id.metainfo.xml" ] ||
        fail "metainfo file $(basename "${metainfo[0]}") for id $id"
    grep -q '<launchable type="desktop-id">sketchveil.desktop</launchable>' "${metainfo[0]}" ||
        fail "the metainfo does not launch sketchveil.desktop"
    for language in "${languages[@]}"; do
        grep -q "<summary xml:lang=\"$language\">" "${metainfo[0]}" ||
            fail "the metainfo has no summary in $language"
    done
fi

man="$share/man/man1/sketchveil.1.gz"
if [ ! -f "$man" ]; then
    fail "no man page at $man"
else
    out="$(MANWIDTH=80 man --warnings -l "$man" 2>&1 >/dev/null)" || fail "man exited with $?"
    if [ -n "$out" ]; then
        fail "man --warnings"
        echo "$out"
    fi
fi

icon="$(field Icon)"
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon named $icon"
for size in 48 64 128 256; do
    png="$share/icons/hicolor/${size}x${size}/apps/$icon.png"
    if [ ! -f "$png" ]; then
        fail "no ${size}px icon"
    elif [ "$(identify -format '%w %h' "$png")" != "$size $size" ]; then
        fail "$png is $(identify -format '%wx%h' "$png")"
    elif [ "$(convert "$png" -format '%[fx:p{w/2,h/2}.a] %[fx:p{0,0}.a]' info:)" != "1 0" ]; then
        # The drawing: an opaque card with transparent rounded corners.
        fail "$png is not the drawing (alpha in the middle and the corner)"
    fi
done

[ -f "$share/doc/sketchveil/copyright" ] || fail "no copyright file"

((failed == 0)) && echo "desktop files: all checks passed"
exit "$failed"
