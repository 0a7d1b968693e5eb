// Scenario script commands of the UI: `tap NAME`, `expect text NAME TEXT`, `expect interactable NAME B`.
#pragma once

namespace eng {

class ScriptRunner;

void addUiScriptCommands(ScriptRunner& runner);

}  // namespace eng
