// Hit-testing and pointer routing: topmost object under the pointer, clicks, drags, releases, two
// fingers at once, sliders and the value rules of sliders and fills.
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "tests/engine/ui/UiFixture.h"

using namespace eng;
using test::Clicker;
using test::PointerLog;

namespace {
// The clicker sits on an object outside the canvas, so hiding, copying or replacing widgets leaves
// its counts alone.
struct UiEvents : test::UiFixture {
  Clicker* clicker = nullptr;
  void SetUp() override {
    UiFixture::SetUp();
    clicker = scene->createObject("Target")->add<Clicker>();
  }
  Object* under(Vec2 p) { return engine.module<EventSystem>().objectUnder(p); }
};
}  // namespace

// Back spans 100 to 300 on both axes, Front 150 to 350 across and 100 to 300 up. Where they
// overlap the later sibling wins.
TEST_F(UiEvents, PressesGoToTheTopmostTargetUnderThePointer) {
  image("Back", {200, 200}, {200, 200});
  image("Front", {250, 200}, {200, 200});
  image("Glass", {200, 250}, {100, 100})->raycastTarget = false;
  Object* label = rect("Label", {120, 150}, {40, 40});
  label->add<Text>()->text = "hello";  // texts let presses through
  EXPECT_EQ(under({120, 200})->name(), "Back");
  EXPECT_EQ(under({260, 200})->name(), "Front");
  // Glass covers this point too and was made last, but with raycastTarget off the press falls
  // through to Front.
  EXPECT_EQ(under({200, 260})->name(), "Front");
  EXPECT_EQ(under({120, 150})->name(), "Back");
  EXPECT_EQ(under({600, 600}), nullptr);
  scene->findAny("Front")->setActive(false);
  EXPECT_EQ(under({260, 200})->name(), "Back");
  scene->findAny("Back")->get<Image>()->setEnabled(false);
  EXPECT_EQ(under({120, 200}), nullptr);

  // A canvas with a higher sorting order is on top, whenever it was made.
  Object* top = scene->createObject("TopCanvas");
  top->add<Canvas>()->sortingOrder = 5;
  top->add<RectTransform>()->stretch();
  // A null parent makes the fixture use its own canvas, so Overlay lies in the first canvas, at
  // the same place as Popup in the second.
  image("Overlay", {700, 400}, {100, 100}, nullptr);
  Object* popup = scene->createObject("Popup", top);
  popup->add<RectTransform>()->place({0, 0}, {700, 400}, {100, 100});
  popup->add<Image>();
  EXPECT_EQ(under({700, 400})->name(), "Popup");
  // Lowering the order puts the newer canvas underneath, which shows that the sorting order
  // decides and not the order of creation.
  top->get<Canvas>()->sortingOrder = -5;
  EXPECT_EQ(under({700, 400})->name(), "Overlay");
}

TEST_F(UiEvents, AClickIsAPressAndAReleaseOnTheSameInteractableButton) {
  Button* play = button("Play", {300, 300}, {200, 80}, *clicker);
  Button* quit = button("Quit", {600, 300}, {200, 80}, *clicker);
  // The fixture has already bound Hit to this button, so one click must run both operations: hits
  // goes up by one and arguments receives the 7.
  play->onClick(*clicker, "HitWith", 7);
  tapAt({300, 300});
  EXPECT_EQ(clicker->hits, 1);
  EXPECT_EQ(clicker->arguments, std::vector<int>{7});

  // Held down the button looks pressed; let go elsewhere it does not click.
  down(0, {300, 300});
  frame();
  EXPECT_TRUE(play->pressed);
  move(0, {600, 300});
  frame();
  // The release lands on Quit, which calls the same clicker. The count staying at 1 therefore
  // shows that neither the pressed button nor the one under the release clicked.
  up(0, {600, 300});
  frame();
  EXPECT_FALSE(play->pressed);
  EXPECT_EQ(clicker->hits, 1);

  // Sliding off and back on before letting go still clicks.
  down(0, {300, 300});
  move(0, {900, 600});
  move(0, {310, 305});
  up(0, {310, 305});
  frame();
  EXPECT_EQ(clicker->hits, 2);

  quit->interactable = false;
  tapAt({600, 300});
  EXPECT_EQ(clicker->hits, 2);
  EXPECT_FALSE(quit->pressed);
}

TEST_F(UiEvents, HandlersGetPressDragAndReleaseWithPositionAndTheNameUnderThePointer) {
  // A control surface with buttons on it: the surface's handler gets the presses on its children.
  Image* surface = image("Controls", {640, 360}, {1280, 720});
  // Only the surface has a handler. Button_X has none, so a press on it must go up to its parent.
  PointerLog* log = surface->object().add<PointerLog>();
  image("Button_X", {200, 200}, {100, 100}, &surface->object());  // placed from the surface's centre
  // The surface is centred at (640, 360) and the button is placed 200 right of and 200 above that,
  // which is (840, 560).
  const Vec2 onX(640 + 200, 360 + 200);
  down(3, onX);
  frame();
  move(3, onX + Vec2(40, -10));
  frame();
  up(3, onX + Vec2(40, -10));
  frame();
  ASSERT_EQ(log->entries.size(), 3u);
  const auto& press = log->entries[0].data;
  EXPECT_EQ(log->entries[0].kind, 'd');
  EXPECT_EQ(press.pointerId, 3);
  EXPECT_EQ(press.position, onX);
  EXPECT_EQ(press.pressedObjectName, "Button_X");
  // The name tells which child was hit, while pointerPress is the object whose handler receives
  // the event.
  EXPECT_EQ(press.pointerPress, &surface->object());
  EXPECT_EQ(press.pressEventCamera, nullptr);
  const auto& drag = log->entries[1].data;
  EXPECT_EQ(log->entries[1].kind, 'm');
  EXPECT_EQ(drag.delta, Vec2(40, -10));
  EXPECT_EQ(drag.pressedObjectName, "Button_X");
  // The drag ends at (880, 550), still inside Button_X, which spans 790 to 890 by 510 to 610.
  EXPECT_EQ(drag.currentObjectName, "Button_X");
  EXPECT_EQ(log->entries[2].kind, 'u');
  // The release still carries the place where the press began, not where the pointer was let go.
  EXPECT_EQ(log->entries[2].data.pressPosition, onX);

  // Presses on nothing reach no one; drags of a pointer that pressed nothing neither.
  surface->raycastTarget = false;
  down(1, {10, 10});
  move(1, {20, 20});
  up(1, {20, 20});
  frame();
  EXPECT_EQ(log->entries.size(), 3u);
}

TEST_F(UiEvents, TwoFingersPressTwoButtonsAtOnce) {
  // A second clicker gives each button its own count, so a click sent to the wrong button would
  // show.
  Clicker* other = scene->createObject("Other")->add<Clicker>();
  Button* left = button("Left", {200, 200}, {150, 150}, *clicker);
  Button* right = button("Right", {1000, 200}, {150, 150}, *other);
  down(1, {200, 200});
  down(2, {1000, 200});
  frame();
  EXPECT_TRUE(left->pressed);
  EXPECT_TRUE(right->pressed);
  up(1, {200, 200});
  frame();
  EXPECT_EQ(clicker->hits, 1);
  EXPECT_TRUE(right->pressed);
  EXPECT_EQ(other->hits, 0);
  // The finger slides by (10, -10) but stays on the button, which reaches from 925 to 1075 across,
  // so the release still clicks.
  move(2, {1010, 190});
  up(2, {1010, 190});
  frame();
  EXPECT_EQ(other->hits, 1);

  // One handler follows each finger on it separately.
  Image* pad = image("Pad", {640, 500}, {400, 200});
  PointerLog* log = pad->object().add<PointerLog>();
  down(1, {500, 500});
  down(2, {800, 500});
  frame();
  move(2, {820, 480});
  move(1, {490, 510});
  frame();
  up(2, {820, 480});
  frame();
  // Two presses, two drags and one release. The drags arrive in the order the fingers moved, not
  // the order they pressed, so finger 2 comes first.
  ASSERT_EQ(log->entries.size(), 5u);
  EXPECT_EQ(log->entries[2].data.pointerId, 2);
  // Each delta is measured from that finger's own last position: (820, 480) less (800, 500) is
  // (20, -20). Mixing up the fingers would give a jump of hundreds of pixels.
  EXPECT_EQ(log->entries[2].data.delta, Vec2(20, -20));
  EXPECT_EQ(log->entries[3].data.pointerId, 1);
  EXPECT_EQ(log->entries[3].data.delta, Vec2(-10, 10));
  EXPECT_EQ(log->entries[4].kind, 'u');
  EXPECT_EQ(log->entries[4].data.pointerId, 2);
  // Finger 1 is still held on the pad; finger 2 has been lifted and no longer counts.
  EXPECT_TRUE(engine.module<EventSystem>().isPointerOverUi(1));
  EXPECT_FALSE(engine.module<EventSystem>().isPointerOverUi(2));
}

TEST_F(UiEvents, ReceiversThatGoAwayGetNothingMore) {
  Image* pad = image("Pad", {640, 360}, {400, 200});
  PointerLog* log = pad->object().add<PointerLog>();
  down(0, {640, 360});
  frame();
  pad->object().setActive(false);
  move(0, {650, 360});
  up(0, {650, 360});
  frame();
  // The one entry is the press; the drag and the release came after the pad was switched off.
  EXPECT_EQ(log->entries.size(), 1u);
  // A scene change drops every held pointer.
  Button* b = button("B", {100, 100}, {100, 100}, *clicker);
  (void)b;
  down(0, {100, 100});
  frame();
  // This replaces the fixture's scene, so its scene, canvas and widget pointers must not be used
  // from here on.
  engine.loadEmptyScene("Next").finishBuild();
  up(0, {100, 100});
  frame();
  EXPECT_FALSE(engine.module<EventSystem>().isPointerOverUi(0));
}

TEST_F(UiEvents, SlidersFollowThePointerWithinTheirRange) {
  Object* o = UiBuilder::slider(*canvas, {.name = "Volume", .place = {{0, 0}, {400, 100}, {400, 40}}, .maxValue = 10});
  Slider* s = o->get<Slider>();
  // The knob travels over the track less its own height at each end.
  const float left = 400 - 200 + 20, right = 400 + 200 - 20;
  down(0, {left + (right - left) * 0.25f, 100});
  frame();
  EXPECT_NEAR(s->value(), 2.5f, 1e-3f);
  // Once pressed, the slider keeps following a pointer that has left it, and the value stops at
  // the end of the range.
  move(0, {2000, 100});
  frame();
  EXPECT_EQ(s->value(), 10);
  move(0, {-50, 100});
  frame();
  EXPECT_EQ(s->value(), 0);
  s->setWholeNumbers(true);
  // 0.34 of the range is 3.4, which rounds to 3.
  move(0, {left + (right - left) * 0.34f, 100});
  frame();
  EXPECT_EQ(s->value(), 3);
  // The release is at the left end without a move before it. The value stays 3, so letting go does
  // not set it.
  up(0, {left, 100});
  frame();
  // The fill reaches the value.
  RectTransform* fill = o->findChild("Fill Area/Fill")->get<RectTransform>();
  EXPECT_NEAR(fill->anchorMax.x, 0.3f, 1e-5f);
  s->interactable = false;
  down(0, {right, 100});
  frame();
  // A press at the right end would give 10 if the slider still took input.
  EXPECT_EQ(s->value(), 3);
}

TEST_F(UiEvents, CopiedWidgetsWorkOnTheirOwn) {
  Object* button = UiBuilder::button(*canvas, {.name = "Play", .place = {{0, 0}, {200, 100}, {200, 80}}});
  button->get<Button>()->onClick(*clicker, "Hit");
  Object* slider = UiBuilder::slider(*canvas, {.name = "Bar", .place = {{0, 0}, {600, 100}, {300, 30}}, .value = 0.5f});
  Object* button2 = scene->instantiate(*button, canvas);
  // Moves the copy up to y = 300, clear of the original, which covers 60 to 140; the tap below can
  // only reach the copy.
  button2->get<RectTransform>()->anchoredPosition = {200, 300};
  Object* slider2 = scene->instantiate(*slider, canvas);
  slider2->get<RectTransform>()->anchoredPosition = {600, 300};
  slider2->get<Slider>()->setValue(1);
  tapAt({200, 300});
  // The copied button keeps its binding to the clicker, which was not part of the copied object.
  EXPECT_EQ(clicker->hits, 1);
  frame();
  // Setting the copy to 1 must move only the copy's own fill. A copy still tied to the original's
  // children would change this one from 0.5.
  EXPECT_NEAR(slider->findChild("Fill Area/Fill")->get<RectTransform>()->anchorMax.x, 0.5f, 1e-5f);
  EXPECT_NEAR(slider2->findChild("Fill Area/Fill")->get<RectTransform>()->anchorMax.x, 1.0f, 1e-5f);
}

// These widgets are built on their own, without engine, scene or canvas, so the value rules must
// hold without any of them.
TEST(UiValues, SlidersAndFillsKeepTheirValuesInRange) {
  Slider s;
  s.setRange(0, 20);
  const std::pair<float, float> values[] = {{-5, 0}, {0, 0}, {7.5f, 7.5f}, {20, 20}, {25, 20}};
  for (auto [in, out] : values) {
    s.setValue(in);
    EXPECT_EQ(s.value(), out) << in;
  }
  s.setValue(15);
  s.setRange(0, 10);  // a smaller range pulls the value in
  EXPECT_EQ(s.value(), 10);
  s.setRange(5, 2);  // a maximum below the minimum becomes the minimum
  EXPECT_EQ(s.maxValue(), 5);
  EXPECT_EQ(s.value(), 5);
  s.setRange(0, 10);
  s.setValue(3.6f);
  // Turning whole numbers on rounds the value already held, 3.6 to 4, without waiting for the next
  // setValue.
  s.setWholeNumbers(true);
  EXPECT_EQ(s.value(), 4);
  s.setValue(2.4f);
  EXPECT_EQ(s.value(), 2);
  // The value as a fraction of the range: 2 out of 0 to 10.
  EXPECT_NEAR(s.normalizedValue(), 0.2f, 1e-6f);

  Image img;
  const std::pair<float, float> fills[] = {{-1, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {2, 1}};
  for (auto [in, out] : fills) {
    img.setFillAmount(in);
    EXPECT_EQ(img.fillAmount(), out) << in;
  }
}
