#!/bin/sh
# Makes the editor's pictures in docs/screenshots: the piece list, attribute panel and selection in the
# view (editor_pieces.png), a test drive (editor_test_drive.png), a CHECK that proves the course
# (editor_check.png), one that fails on spikes laid across the road (editor_check_failed.png), the
# CUSTOM list (editor_custom_list.png) and the main menu with CREATE (main_menu.png).
# Usage: tools/shots/editor.sh BUILD_DIR [OUT_DIR]
set -eu
build=${1:?usage: editor.sh BUILD_DIR [OUT_DIR]}
out=${2:-docs/screenshots}
. "$(dirname "$0")/common.sh"
cat >"$work/course.txt" <<'END'
frames 3
editor new "Loop Hop"
editor set 0 length 220
editor insert end jump
editor set 1 angle 10
editor set 1 gap 24
editor set 1 drop 2
editor set 1 speed 80
editor insert end straight
editor set 2 length 120
editor insert end curve
editor set 3 angle 90
editor set 3 radius 160
editor set 3 bank 8
editor insert end straight
editor set 4 length 150
editor insert end loop
editor set 5 radius 12
editor insert end straight
editor set 6 length 120
editor item 0 nitro 120
editor item 0 trees 20
editor item 2 flag 60
editor set course time sunset
END
shot() {  # NAME, then the script's last lines on standard input
  { cat "$work/course.txt"; cat; } >"$work/$1.txt"
  "$build/app/stuntdrive" --headless --fixed-dt 0.02 --seed 1 --autopilot --data-dir "$work/data-$1" --edit \
    --script "$work/$1.txt" --screenshot "$out/$1.png" >/dev/null 2>&1 || true
  echo "$out/$1.png"
}
printf 'editor select 5\nframes 90\n' | shot editor_pieces
printf 'editor select 5\nframes 5\ntap DriveButton\nframes 5\nseconds 9\n' | shot editor_test_drive
printf 'editor select 5\nframes 5\ntap CheckButton\nseconds 8\n' | shot editor_check
printf 'editor item 4 spikes 60\neditor set 4.0 width 14\neditor select 4\nframes 5\ntap CheckButton\nseconds 8\n' | shot editor_check_failed
menu() {  # NAME, then the script after the menu's first frames on standard input
  { printf 'pref set int ConsentAd 1\npref set int First 1\n'; cat; } >"$work/$1.txt"
  "$build/app/stuntdrive" --headless --fixed-dt 0.02 --seed 1 --data-dir "$work/data-$1" --script "$work/$1.txt" \
    --screenshot "$out/$1.png" >/dev/null 2>&1 || true
  echo "$out/$1.png"
}
printf 'scene MainMenu_Rk\nframes 30\n' | menu main_menu
menu editor_custom_list <<'END'
scene Editor
frames 3
editor new "Loop Hop"
tap CheckButton
seconds 8
editor save
editor new "Canyon Run"
editor set course theme impossible
editor save
pref set float custom_best.loop_hop 31.94
scene MainMenu_Rk
frames 5
tap PlayButton
tap CustomButton
frames 30
END
