#!/bin/sh
# Makes docs/screenshots/replay_obstacle.png: the bike's autopilot finishes Death 1, which keeps its run
# as the course's best; the viewer opens that file from the command line and shows, from a trackside
# camera, the bike passing a crusher where the crusher was at that moment of the run.
# Usage: tools/shots/replay_obstacle.sh BUILD_DIR [OUT.png]
set -eu
build=${1:?usage: replay_obstacle.sh BUILD_DIR [OUT.png]}
out=${2:-docs/screenshots/replay_obstacle.png}
. "$(dirname "$0")/common.sh"
cat >"$work/ride.txt" <<'END'
pref set int MNum 12
pref set int car12 1
pref set int mode 2
pref set int level_number 0
scene GamePlay
frames 5
tap Selectbtn
invoke BikeCourseRider Engage
seconds 150
expect active CompletePanel
replay wait
expect replays best- 1
END
cat >"$work/watch.txt" <<'END'
frames 5
invoke ReplayViewer NextCamera
replay seek 12.5
frames 3
expect text ReplayCameraName TRACKSIDE
END
game="$build/app/stuntdrive"
"$game" --headless --fixed-dt 0.02 --seed 1 --data-dir "$work/data" --script "$work/ride.txt" >"$work/ride.log" 2>&1
best=$(ls "$work"/data/replays/best-*-bike.sdr)
"$game" --fixed-dt 0.02 --seed 1 --data-dir "$work/data" --replay "$best" --script "$work/watch.txt" --screenshot "$out" >"$work/watch.log" 2>&1
echo "wrote $out"
