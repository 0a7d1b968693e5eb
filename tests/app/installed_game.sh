#!/usr/bin/env bash
# Installs the build into a scratch prefix and plays the installed copy from another folder: the
# shipped data must be found beside it, complete, and the desktop files must validate.
# Usage: installed_game.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)" source="$(cd "$2" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

# Every shipped file is installed, unchanged.
diff -r "$source/data" "$prefix/share/stuntdrive"

mkdir -p "$scratch/elsewhere"
cd "$scratch/elsewhere"
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
unset STUNTDRIVE_DATA
"$prefix/games/stuntdrive" --headless --fixed-dt 0.02 --data-dir "$scratch/player" \
  --script "$source/tests/scenarios/menu/store_links.txt"

# Without its data the program says where it looked and stops.
mv "$prefix/share/stuntdrive" "$prefix/share/moved"
if XDG_DATA_DIRS="$scratch/none" "$prefix/games/stuntdrive" --headless --data-dir "$scratch/player" 2>"$scratch/err"; then
  echo "the program ran without its data"; exit 1
fi
grep -q "looked in:" "$scratch/err"
grep -q "$prefix/share/stuntdrive" "$scratch/err"
mv "$prefix/share/moved" "$prefix/share/stuntdrive"

for size in 16 32 48 64 128 256; do
  test -s "$prefix/share/icons/hicolor/${size}x${size}/apps/com.stuntdrive.StuntDrive.png"
done
test -s "$prefix/share/man/man6/stuntdrive.6.gz"
test -s "$prefix/share/doc/stuntdrive/copyright"
gzip -t "$prefix/share/doc/stuntdrive/changelog.gz"
desktop-file-validate "$prefix/share/applications/com.stuntdrive.StuntDrive.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/com.stuntdrive.StuntDrive.metainfo.xml"
echo "installed game: data found, files valid"
