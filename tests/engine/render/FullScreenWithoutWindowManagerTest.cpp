// Full screen on an X server with no window manager: nothing but the game can size its window there,
// so the X window itself must cover the display, not only SDL's idea of it; and a picture taken right
// after F11 must already have the window's new size, with everything laid out for it.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiModule.h"
#include "engine/image/Texture.h"
#include "engine/render/GlContext.h"
#include "engine/render/WindowPlatform.h"
// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

bool onPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::string dir = rest.substr(0, colon);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (colon == std::string::npos) break;
    rest = rest.substr(colon + 1);
  }
  return false;
}

/// A bare X server of 1920x1080 on a free display, ended with the test.
class BareXServer {
 public:
  BareXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buf[16] = {};
    const ssize_t n = pid_ > 0 ? read(fds[0], buf, sizeof buf - 1) : -1;
    close(fds[0]);
    if (n > 0) display_ = ":" + std::to_string(std::atoi(buf));
  }
  ~BareXServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

struct XSize {
  int w = 0, h = 0;
};

XSize actualSize(const eng::GlContext& c) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(c.window(), &info) || info.subsystem != SDL_SYSWM_X11) return {};
  XSync(info.info.x11.display, False);
  SDL_PumpEvents();
  XWindowAttributes a{};
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return {};
  return {a.width, a.height};
}

/// Each test talks to an X server of its own, with no window manager.
struct FullScreenWithoutWindowManager : ::testing::Test {
  std::optional<BareXServer> server;
  void SetUp() override {
    if (!onPath("Xvfb")) GTEST_SKIP() << "no Xvfb";
    server.emplace();
    ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server->display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
};

TEST_F(FullScreenWithoutWindowManager, TheWindowCoversTheDisplayAtStartAndAfterEachSwitch) {

  eng::WindowDef def;
  def.title = "full screen";
  def.fullscreen = true;
  std::string error;
  auto context = eng::GlContext::create(def, &error);
  ASSERT_TRUE(context) << error;
  struct Step {
    bool fullscreen;
    int w, h;
  };
  // Open full screen, leave it (back to the windowed size), enter it again as F11 does.
  const Step steps[] = {{true, 1920, 1080}, {false, 1280, 720}, {true, 1920, 1080}};
  for (const Step& s : steps) {
    context->setFullscreen(s.fullscreen);
    // The X server answers in its own time; on a busy machine the resize may land a little later.
    XSize x = actualSize(*context);
    for (int tries = 0; tries < 200 && (x.w != s.w || x.h != s.h || context->drawableSize() != eng::Vec2(s.w, s.h)); ++tries) {
      SDL_Delay(10);
      x = actualSize(*context);
    }
    EXPECT_EQ(x.w, s.w) << "full screen " << s.fullscreen;
    EXPECT_EQ(x.h, s.h) << "full screen " << s.fullscreen;
    EXPECT_EQ(context->drawableSize(), eng::Vec2(s.w, s.h)) << "full screen " << s.fullscreen;
  }
  context.reset();
}

/// A red square in the top right corner of the GUI's screen.
struct CornerMark : eng::Behaviour {
  std::string_view typeName() const override { return "CornerMark"; }
  std::shared_ptr<eng::Texture> white = eng::Texture::create(2, 2);
  CornerMark() { white->fill({1, 1, 1, 1}); }
  void onGUI() override {
    eng::Gui::setColor({1, 0, 0, 1});
    eng::Gui::drawTexture({float(eng::Gui::screenWidth()) - 40, 0, 40, 40}, white);
  }
};

TEST_F(FullScreenWithoutWindowManager, APictureRightAfterF11HasTheNewSizeAndIsDrawnAllOver) {
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);

  eng::Engine engine;
  eng::WindowDef def;
  def.title = "switching";
  std::string error;
  auto platform = eng::WindowPlatform::create(engine, def, &error);
  ASSERT_TRUE(platform) << error;
  eng::WindowPlatform& window = *platform;
  engine.setPlatform(std::move(platform));
  eng::installGui(engine);
  eng::Scene& scene = engine.loadEmptyScene("Switching");
  scene.createObject("Mark")->add<CornerMark>();
  scene.finishBuild();
  engine.step(0.02f);
  const XSize sizes[] = {{1920, 1080}, {1280, 720}};
  for (const XSize& size : sizes) {
    // The frame F11 is pressed in, then at once the picture a script ending on it takes.
    engine.input().setKey(eng::Key::F11, true);
    engine.step(0.02f);
    engine.input().setKey(eng::Key::F11, false);
    const eng::CapturedImage image = window.capture(engine);
    EXPECT_EQ(image.width, size.w);
    EXPECT_EQ(image.height, size.h);
    EXPECT_EQ(engine.app().screenWidth(), size.w) << "the UI is laid out for the window's new size";
    EXPECT_EQ(engine.app().screenHeight(), size.h);
    // Read back at a size larger than the window, the part beyond it would be black; a GUI laid out
    // for the old size would leave the mark away from the corner.
    ASSERT_FALSE(image.rgba.empty());
    const std::size_t corner = image.rgba.size() - 4 * 10 * (std::size_t(image.width) + 1);
    EXPECT_GT(image.rgba[corner], 200) << "the top right corner of a " << image.width << "x" << image.height
                                       << " picture is not the GUI's mark";
    EXPECT_LT(image.rgba[corner + 1], 50);
  }
}

}  // namespace
