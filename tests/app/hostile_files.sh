#!/bin/sh
# Each file the game reads at start, replaced by a FIFO or by a 1 GB sparse file: the game starts at
# once, names the file in its log and ends its run normally.
# usage: hostile_files.sh STUNTDRIVE SHIPPED_DATA WORK_DIR
set -u
game="$1" shipped="$2" work="$3"
failed=0
for kind in fifo sparse; do
  for target in home/settings.ini home/preferences.txt home/preferences.txt.live0 data/game.ini data/ads/ads.ini data/ads/house.ini; do
    rm -rf "$work" && mkdir -p "$work/home" && cp -r "$shipped" "$work/data" || exit 1
    rm -f "$work/$target"
    if [ "$kind" = fifo ]; then mkfifo "$work/$target"; else truncate -s 1G "$work/$target"; fi
    start=$(date +%s%N)
    STUNTDRIVE_DATA="$work/data" timeout 20 "$game" --headless --data-dir "$work/home" --run-seconds 0 >"$work/out.txt" 2>&1
    status=$?
    took=$(( ($(date +%s%N) - start) / 1000000 ))
    name=$(basename "$target")
    if [ "$target" = data/game.ini ] && [ "$kind" = fifo ]; then
      # game.ini marks the data folder: without a readable one the game says where it looked.
      if [ $status -eq 2 ] && grep -q "no game data found" "$work/out.txt"; then echo "ok   $kind $target ($took ms)"
      else echo "FAIL $kind $target: exit status $status"; cat "$work/out.txt"; failed=1; fi
    elif [ $status -ne 0 ]; then
      echo "FAIL $kind $target: exit status $status after $took ms"; cat "$work/out.txt"; failed=1
    elif ! grep -q "$name" "$work/home/stuntdrive.log"; then
      echo "FAIL $kind $target: the log does not name it"; cat "$work/home/stuntdrive.log"; failed=1
    else
      echo "ok   $kind $target ($took ms)"
    fi
  done
done
rm -rf "$work"
exit $failed
