// Scenario commands for replays: mark where the vehicle is during a run, open and seek the viewer, check
// the viewer shows the vehicle where it was, open (or damage) replay files.
#pragma once

namespace eng {
class ScriptRunner;
}

void addReplayScriptCommands(eng::ScriptRunner& runner);
