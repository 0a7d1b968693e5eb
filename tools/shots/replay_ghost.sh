#!/bin/sh
# Makes docs/screenshots/replay_ghost.png: the autopilot finishes the first course in a car, which keeps
# its run as the course's best; then the keyboard driver (a person's reactions, so a slightly different
# line) drives it again with that ghost just ahead and a gap readout up.
# Usage: tools/shots/replay_ghost.sh BUILD_DIR [OUT.png]
set -eu
build=${1:?usage: replay_ghost.sh BUILD_DIR [OUT.png]}
out=${2:-docs/screenshots/replay_ghost.png}
. "$(dirname "$0")/common.sh"
cat >"$work/first.txt" <<'END'
pref set int mode 0
pref set int level_number 0
scene GamePlay
frames 5
tap Selectbtn
seconds 120
expect active CompletePanel
replay wait
expect replays best- 1
END
cat >"$work/second.txt" <<'END'
pref set int mode 0
pref set int level_number 0
scene GamePlay
frames 5
tap Selectbtn
seconds 50
END
game="$build/app/stuntdrive"
"$game" --headless --fixed-dt 0.0166667 --data-dir "$work/data" --autopilot --script "$work/first.txt" >"$work/first.log" 2>&1
"$game" --fixed-dt 0.0166667 --data-dir "$work/data" --autopilot=keys --script "$work/second.txt" \
  --screenshot "$out" --screenshot-at 47 >"$work/second.log" 2>&1
grep -q "ghost gap" "$work/second.log"
echo "wrote $out"
