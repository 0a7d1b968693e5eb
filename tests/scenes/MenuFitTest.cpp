// The menu screens on screens of every common shape: the title stays on the screen and the advert banner
// covers no button or label of the screens that show it.
#include <string>
#include <vector>

#include "engine/net/AddressOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "promo/AGameUtils.h"
#include "tests/scenes/SceneFixture.h"

namespace {
using eng::Object;
using eng::Rect;
using eng::Vec2;

struct Shape {
  const char* name;
  int width, height;
};
const Shape kShapes[] = {{"4:3", 1024, 768}, {"5:4", 1280, 1024}, {"16:9", 1280, 720}, {"phone 20:9", 2400, 1080}};

struct MenuFit : SceneFixture {
  Vec2 screen;

  void SetUp() override {
    SceneFixture::SetUp();
    // The program's ad service, which draws the banner; a tap opens nothing.
    engine.module<eng::AddressOpener>().configure({.launch = false});
    BrindleAdSdk::installPromo(engine);
  }

  // The object's rectangle in screen pixels (overlay canvases lay out straight in pixels).
  Rect onScreen(const Object& o) {
    const auto p = eng::placementOf(o, screen);
    EXPECT_TRUE(p) << o.name() << " is not under a canvas";
    if (!p) return {};
    const eng::Vec4 lo = p->toWorld * eng::Vec4(p->rect.x, p->rect.y, 0, 1);
    const eng::Vec4 hi = p->toWorld * eng::Vec4(p->rect.xMax(), p->rect.yMax(), 0, 1);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  // The window takes the shape; onScreen measures in it.
  void showOn(const Shape& s) {
    engine.app().setScreenSize(s.width, s.height);
    screen = Vec2(float(s.width), float(s.height));
  }
  static bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
  }
  // Buttons and labels a screen shows when it is open, captions under round buttons included.
  static void shown(Object& o, std::vector<Object*>& out) {
    if (o.get<eng::Button>() || o.get<eng::Text>()) out.push_back(&o);
    for (Object* c : o.children())
      if (c->activeSelf()) shown(*c, out);
  }
};

TEST_F(MenuFit, TitleOnScreenAndBannerClearOfTheMenu) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    showOn(s);
    open("MainMenu_Rk");
    engine.step(0.5f);
    Object* title = named("GameTitle");
    ASSERT_NE(title, nullptr);
    const Rect t = onScreen(*title);
    EXPECT_GE(t.x, 0) << "the title is cut off on the left";
    EXPECT_LE(t.xMax(), screen.x) << "the title is cut off on the right";
    EXPECT_GE(t.y, 0);
    EXPECT_LE(t.yMax(), screen.y);

    Object* banner = named("AdBanner");
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->activeInHierarchy()) << "the main menu shows a banner";
    const Rect b = onScreen(*banner);
    // The main menu, the mode cards, the level lists and the player's own courses all show the banner.
    for (const char* panel : {"MainPanel", "modeSelection", "Ramptrack", "Impossibletrack", "DeathTrack", "CustomTrack"}) {
      Object* screenRoot = engine.currentScene()->findAny(panel);
      ASSERT_NE(screenRoot, nullptr) << panel;
      std::vector<Object*> widgets;
      shown(*screenRoot, widgets);
      ASSERT_FALSE(widgets.empty()) << panel;
      for (Object* w : widgets)
        EXPECT_FALSE(overlap(onScreen(*w), b)) << panel << ": " << w->parent()->name() << "/" << w->name() << " lies under the banner";
    }
  }
}
}  // namespace

// The consent and splash pictures cover the screen at their own proportions (cropped, never stretched),
// and the consent card stays whole on the screen.
TEST_F(MenuFit, ConsentPicturesCropInsteadOfStretching) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    showOn(s);
    open("Consent");
    engine.step(0.5f);
    for (const char* name : {"UserSplash", "consentad_untickpanel", "consenttad_tickpanel"}) {
      Object* picture = named(name);
      ASSERT_NE(picture, nullptr) << name;
      const Rect r = onScreen(*picture);
      EXPECT_NEAR(r.width / r.height, 16.0f / 9.0f, 0.01f) << name << " is stretched";
      EXPECT_LE(r.x, 0.5f) << name;
      EXPECT_GE(r.xMax(), screen.x - 0.5f) << name;
      EXPECT_LE(r.y, 0.5f) << name;
      EXPECT_GE(r.yMax(), screen.y - 0.5f) << name;
    }
    Object* card = named("ConsentCard");
    ASSERT_NE(card, nullptr);
    const Rect c = onScreen(*card);
    EXPECT_GE(c.x, 0);
    EXPECT_LE(c.xMax(), screen.x);
    EXPECT_GE(c.y, 0);
    EXPECT_LE(c.yMax(), screen.y);
  }
}
