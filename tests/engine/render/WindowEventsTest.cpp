// What the window layer makes of the desktop's events: keys without their repeats, everything let go
// when the focus goes, fingers numbered from 1, mouse events SDL makes from touches ignored, y flipped.
#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Input.h"
#include "tests/engine/render/OffscreenEngine.h"

using namespace eng;

namespace {
struct WindowEvents : test::OffscreenEngine {
  Input& in() { return engine.input(); }
  void poll() { window->pollEvents(engine); }
  void key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
  }
  void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  std::vector<int> touchIds() {
    std::vector<int> ids;
    for (const Input::Touch& t : in().touches()) ids.push_back(t.id);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};
}  // namespace

TEST_F(WindowEvents, KeysFollowPressAndReleaseButNotTheirRepeats) {
  GL_OR_SKIP();
  poll();  // whatever the new window reported first
  key(SDL_KEYDOWN, SDLK_LEFT);
  poll();
  EXPECT_TRUE(in().getKey(Key::Left));
  key(SDL_KEYUP, SDLK_LEFT);
  key(SDL_KEYDOWN, SDLK_LEFT, true);  // a repeat after the release must not press it again
  poll();
  EXPECT_FALSE(in().getKey(Key::Left));
}

TEST_F(WindowEvents, LosingTheFocusLetsGoOfKeysFingersAndTheMouse) {
  GL_OR_SKIP();
  poll();
  key(SDL_KEYDOWN, SDLK_SPACE);
  finger(SDL_FINGERDOWN, 501, 0.5f, 0.5f);
  mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  poll();
  ASSERT_TRUE(in().getKey(Key::Space));
  ASSERT_EQ(in().touches().size(), 2u);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  poll();
  EXPECT_FALSE(in().getKey(Key::Space));
  EXPECT_TRUE(in().touches().empty());
  // The mouse was let go too: its later release and moves report nothing.
  mouse(SDL_MOUSEBUTTONUP, 10, 10);
  poll();
  EXPECT_TRUE(in().touches().empty());
}

TEST_F(WindowEvents, MouseEventsMadeFromTouchesAreIgnored) {
  GL_OR_SKIP();
  poll();
  mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
  poll();
  EXPECT_TRUE(in().touches().empty());
  mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  poll();
  EXPECT_EQ(touchIds(), std::vector<int>{0}) << "the real mouse is pointer 0";
}

TEST_F(WindowEvents, FingersAreNumberedFromOneUntilAllAreUp) {
  GL_OR_SKIP();
  poll();
  finger(SDL_FINGERDOWN, 9001, 0.2f, 0.5f);
  finger(SDL_FINGERDOWN, 17, 0.8f, 0.5f);
  poll();
  EXPECT_EQ(touchIds(), (std::vector<int>{1, 2}));
  finger(SDL_FINGERUP, 9001, 0.2f, 0.5f);
  finger(SDL_FINGERDOWN, 9001, 0.3f, 0.5f);  // a finger still down keeps the numbers moving on
  poll();
  EXPECT_EQ(touchIds(), (std::vector<int>{2, 3}));
  finger(SDL_FINGERMOTION, 4242, 0.5f, 0.5f);  // never went down: ignored
  finger(SDL_FINGERUP, 17, 0.8f, 0.5f);
  finger(SDL_FINGERUP, 9001, 0.3f, 0.5f);
  poll();
  EXPECT_TRUE(in().touches().empty());
  finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  poll();
  EXPECT_EQ(touchIds(), std::vector<int>{1});
}

TEST_F(WindowEvents, PointerPositionsStartAtTheBottomLeft) {
  GL_OR_SKIP();
  poll();
  mouse(SDL_MOUSEBUTTONDOWN, 30, 20);   // 20 pixels below the window's top edge
  finger(SDL_FINGERDOWN, 3, 0.25f, 0.75f);
  poll();
  ASSERT_EQ(in().touches().size(), 2u);
  for (const Input::Touch& t : in().touches()) {
    SCOPED_TRACE(t.id);
    const Vec2 want = t.id == 0 ? Vec2(30, 180 - 20) : Vec2(0.25f * 320, 0.25f * 180);
    EXPECT_NEAR(t.position.x, want.x, 0.5f);
    EXPECT_NEAR(t.position.y, want.y, 0.5f);
  }
}
