#!/usr/bin/env bash
# Packs the build as a Debian package and has Debian's own checker read it: no error, no warning.
# Usage: debian_package.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"; exit 1
fi
deb="$(ls "$scratch"/stuntdrive_*.deb)"
dpkg-deb -c "$deb" > "$scratch/contents"
grep -q ' \./usr/games/stuntdrive$' "$scratch/contents"
lintian --pedantic --fail-on error,warning "$deb"
echo "debian package: lintian finds nothing"
