// Test support for the UI: an engine with the UI installed, an empty scene with a canvas, and helpers
// that feed pointer events a frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

namespace eng::test {

/// Counts the operations its buttons call.
struct Clicker : Behaviour {
  std::string_view typeName() const override { return "Clicker"; }
  int hits = 0;
  std::vector<int> arguments;
  void Hit() { ++hits; }
  void HitWith(int n) { arguments.push_back(n); }
  void bind(Bindings& b) override { b.op("Hit", &Clicker::Hit).op("HitWith", &Clicker::HitWith); }
};

/// Keeps every pointer event it receives.
struct PointerLog : Behaviour, PointerHandler {
  std::string_view typeName() const override { return "PointerLog"; }
  struct Entry {
    char kind;  // 'd' down, 'm' drag, 'u' up
    PointerEventData data;
  };
  std::vector<Entry> entries;
  void onPointerDown(const PointerEventData& e) override { entries.push_back({'d', e}); }
  void onDrag(const PointerEventData& e) override { entries.push_back({'m', e}); }
  void onPointerUp(const PointerEventData& e) override { entries.push_back({'u', e}); }
};

struct UiFixture : ::testing::Test {
  Engine engine;
  Scene* scene = nullptr;
  Object* canvas = nullptr;

  void SetUp() override {
    Log::instance().setConsoleLevel(LogLevel::Error);
    installUi(engine);
    engine.app().setScreenSize(1280, 720);
    scene = &engine.loadEmptyScene("UI");
    scene->finishBuild();
    canvas = scene->createObject("Canvas");
    canvas->add<Canvas>();
    canvas->add<RectTransform>()->stretch();
  }
  /// A UI object at a centre point of the canvas (in canvas units from the bottom-left corner).
  Object* rect(const std::string& name, Vec2 centre, Vec2 size, Object* parent = nullptr) {
    Object* o = scene->createObject(name, parent ? parent : canvas);
    o->add<RectTransform>()->place({0, 0}, centre, size);
    if (parent) o->get<RectTransform>()->place({0.5f, 0.5f}, centre, size);
    return o;
  }
  Image* image(const std::string& name, Vec2 centre, Vec2 size, Object* parent = nullptr) {
    return rect(name, centre, size, parent)->add<Image>();
  }
  Button* button(const std::string& name, Vec2 centre, Vec2 size, Clicker& target, Object* parent = nullptr) {
    Image* img = image(name, centre, size, parent);
    Button* b = img->object().add<Button>();
    b->onClick(target, "Hit");
    return b;
  }
  void down(int id, Vec2 p) { engine.input().pointer(PointerEvent::Type::Down, id, p); }
  void move(int id, Vec2 p) { engine.input().pointer(PointerEvent::Type::Move, id, p); }
  void up(int id, Vec2 p) { engine.input().pointer(PointerEvent::Type::Up, id, p); }
  void frame() { engine.step(0.02f); }
  void tapAt(Vec2 p) {
    down(0, p);
    frame();
    up(0, p);
    frame();
  }
};

}  // namespace eng::test
