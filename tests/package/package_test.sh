#!/usr/bin/env bash
# Builds the Debian package with scripts/package.sh, checks its files, its control fields and
# lintian's verdict, then installs it with apt, runs the installed program's diagnostic modes
# and removes it again, also when a check fails. Installing needs root: without it, or when a
# sketchveil package is installed already, the test stops before installing and exits 77
# (skipped).
set -euo pipefail
cd "$(dirname "$0")/../.."
export LC_ALL=C.UTF-8
work="$(mktemp -d)"
installed=0
cleanup() {
    if ((installed)); then
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq sketchveil >/dev/null 2>&1 ||
            echo "could not remove the sketchveil package"
    fi
    rm -rf "$work"
}
trap cleanup EXIT
# Killed (a ctest timeout, Ctrl+C): still remove the package on the way out.
trap 'exit 1' INT TERM HUP

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

if ! scripts/package.sh >"$work/package.log" 2>&1; then
    cat "$work/package.log"
    echo "FAIL: scripts/package.sh"
    exit 1
fi
deb="$PWD/$(tail -n 1 "$work/package.log")"
version="$(sed -n 's/^project(sketchveil VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
arch="$(dpkg --print-architecture)"
[ "$(basename "$deb")" = "sketchveil_${version}_${arch}.deb" ] || fail "package named $(basename "$deb")"
echo "package: $deb"

# Exactly these files, nothing more (no test programs, no static libraries).
icons=/usr/share/icons/hicolor
expected="$(printf '%s\n' /usr/bin/sketchveil /usr/share/applications/sketchveil.desktop \
    $icons/scalable/apps/sketchveil.svg $icons/{48x48,64x64,128x128,256x256}/apps/sketchveil.png \
    /usr/share/metainfo/org.example.sketchveil.metainfo.xml /usr/share/man/man1/sketchveil.1.gz \
    /usr/share/doc/sketchveil/copyright /usr/share/doc/sketchveil/changelog.gz | sort)"
actual="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\./, "", $6); print $6}' | sort)"
if [ "$actual" != "$expected" ]; then
    fail "the package's files differ from what is expected"
    diff <(echo "$expected") <(echo "$actual") || true
fi
dpkg-deb -c "$deb" | awk '$1 ~ /^-/ && $2 != "root/root" {print}' | grep . &&
    fail "files not owned by root"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
# Libraries found by dpkg-shlibdeps, and the platform plugins no library names.
for dep in libqt6widgets6 libqt6svg6 libqt6network6 libxcb1 qt6-qpa-plugins; do
    [[ "$(field Depends)" == *"$dep"* ]] || fail "Depends lacks $dep: $(field Depends)"
done
[ "$(field Description | sed -n '2,$p' | grep -c .)" -ge 2 ] ||
    fail "no long description: $(field Description)"

lintian --fail-on error --display-level '>=warning' "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian reports errors"
cat "$work/lintian.log"

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing the package needs root"
    ((failed == 0)) && exit 77
    exit 1
fi
if dpkg-query -W -f='${Status}' sketchveil 2>/dev/null | grep -q 'ok installed'; then
    echo "skipped: a sketchveil package is installed already; this test leaves it alone"
    ((failed == 0)) && exit 77
    exit 1
fi

installed=1
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1; then
    cat "$work/apt.log"
    echo "FAIL: apt-get install"
    exit 1
fi
out="$(/usr/bin/sketchveil --version)" || fail "--version exited with $?"
[ "$out" = "sketchveil $version" ] || fail "--version printed '$out'"
# The installed program on its own files, without a display and with a settings folder of its
# own.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
out="$(/usr/bin/sketchveil --selftest)" || fail "--selftest exited with $?"
[ "$(tail -n 1 <<<"$out")" = "ALL PASS" ] || fail "--selftest printed: $out"
/usr/bin/sketchveil --snapshot "$work/shots" >/dev/null || fail "--snapshot exited with $?"
for shot in toolbar-left toolbar-top toolbar-collapsed canvas; do
    [ -s "$work/shots/$shot.png" ] || fail "--snapshot did not write $shot.png"
done

if ! DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq sketchveil >"$work/apt.log" 2>&1; then
    cat "$work/apt.log"
    fail "apt-get remove"
else
    installed=0
fi
[ ! -e /usr/bin/sketchveil ] || fail "/usr/bin/sketchveil is still there after removing"

((failed == 0)) && echo "package: all checks passed"
exit "$failed"
