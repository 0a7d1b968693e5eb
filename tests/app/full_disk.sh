#!/bin/sh
# A run on a full disk: it plays, says its progress could not be saved, and exits with status 3.
# Runs in a private mount namespace with a small tmpfs; exit 77 (skipped) where that cannot be made.
# usage: full_disk.sh STUNTDRIVE WORK_DIR
set -u
game="$1" work="$2"
rm -rf "$work" && mkdir -p "$work/home" || exit 1
unshare -rm true 2>/dev/null || { echo "cannot make a private mount namespace here"; exit 77; }
exec unshare -rm sh -c '
  game="$1" work="$2"
  mount -t tmpfs -o size=128k sdtest "$work/home" || exit 77
  dd if=/dev/zero of="$work/home/filler" bs=4k >/dev/null 2>&1
  "$game" --headless --data-dir "$work/home" --run-seconds 1 >"$work/out.txt" 2>&1
  status=$?
  cat "$work/out.txt" | grep -v "^\[info\]"
  [ $status -eq 3 ] || { echo "FAIL: exit status $status, expected 3"; exit 1; }
  grep -q "Progress cannot be saved: disk full; the latest progress is not in" "$work/out.txt" || { echo "FAIL: no message"; exit 1; }
  echo ok
' sh "$game" "$work"
