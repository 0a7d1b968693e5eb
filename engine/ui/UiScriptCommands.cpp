// UI script commands. Names are looked up among all live objects, the first in creation order.
#include "engine/ui/UiScriptCommands.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {
using Args = std::vector<std::string>;

// Registers the UI commands of the script runner. Each handler checks its arguments, finds the
// object by name, then the component it needs, and returns a message at the first step that fails
// or nullopt on success. The handlers capture nothing and look the object up anew on every run, so
// they follow a change of the current scene. Without a current scene the lookup gives null, which
// is reported as a missing object.
Object* findObject(ScriptRunner& r, const std::string& name) {
  Scene* s = r.engine().currentScene();
  return s ? s->findAny(name) : nullptr;
}

/// The Text on the object, else the first one below it (a button's label).
const Text* textOf(const Object& o) {
  if (const Text* t = o.get<Text>()) return t;
  return o.getInChildren<Text>(true);
}
}  // namespace

void addUiScriptCommands(ScriptRunner& runner) {
  runner.addCommand("tap", [](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
    if (a.size() != 1) return std::string("usage: tap NAME");
    Object* o = findObject(r, a[0]);
    if (!o) return "no object named " + a[0];
    // Checked from the object inwards, so the message names the outermost reason the button can't
    // be tapped.
    if (!o->activeInHierarchy()) return a[0] + " is not active";
    Button* b = o->get<Button>();
    if (!b) return a[0] + " has no button";
    if (!b->enabled()) return "the button on " + a[0] + " is disabled";
    if (!b->interactable) return "the button on " + a[0] + " is not interactable";
    EventSystem::tap(*b);
    return std::nullopt;
  });
  runner.addCommand("expect text", [](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
    if (a.size() != 2) return std::string("usage: expect text NAME TEXT");
    Object* o = findObject(r, a[0]);
    if (!o) return "no object named " + a[0];
    const Text* t = textOf(*o);
    if (!t) return a[0] + " has no text";
    // An exact comparison: case and spaces count.
    if (t->text != a[1]) return "expected text \"" + a[1] + "\" on " + a[0] + ", found \"" + t->text + "\"";
    return std::nullopt;
  });
  runner.addCommand("expect interactable", [](ScriptRunner& r, const Args& a) -> std::optional<std::string> {
    // Other spellings are refused here, because the comparison further down would take anything
    // but "true" as false.
    if (a.size() != 2 || (a[1] != "true" && a[1] != "false"))
      return std::string("usage: expect interactable NAME true|false");
    Object* o = findObject(r, a[0]);
    if (!o) return "no object named " + a[0];
    bool found;
    // A button wins over a slider on the same object. Only the interactable flag is read, so a
    // disabled component can still pass.
    if (const Button* b = o->get<Button>()) found = b->interactable;
    else if (const Slider* s = o->get<Slider>()) found = s->interactable;
    else return a[0] + " has no button or slider";
    const bool wanted = a[1] == "true";
    if (found != wanted) return "expected " + a[0] + " interactable " + a[1] + ", found " + (found ? "true" : "false");
    return std::nullopt;
  });
}

}  // namespace eng
