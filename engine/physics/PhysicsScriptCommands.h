// Scenario script commands of the physics layer: `place NAME X Y Z [YAW]` and `expect near NAME X Y Z RADIUS`.
#pragma once

namespace eng {

class ScriptRunner;

void addPhysicsScriptCommands(ScriptRunner& runner);

}  // namespace eng
