// The UI's script commands and what the scenario dump says about UI objects.
#include "engine/core/ScriptRunner.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiScriptCommands.h"
#include "tests/engine/ui/UiFixture.h"

using namespace eng;

namespace {
// Runs script text against a small canvas and checks the exit status, the captured stderr and the
// clicker's hits. SetUp builds one object for each situation: a live button, one that is not
// interactable, one that is inactive, a text with no button, and a built button, slider and image.
// run() puts the script through a fresh ScriptRunner on the shared engine and replaces error with
// what that run wrote, so a check on error has to follow its own run.
struct UiScript : test::UiFixture {
  test::Clicker* clicker = nullptr;
  std::string error;
  void SetUp() override {
    UiFixture::SetUp();
    clicker = scene->createObject("Target")->add<test::Clicker>();
    button("Play", {100, 100}, {100, 50}, *clicker);
    button("Locked", {300, 100}, {100, 50}, *clicker)->interactable = false;
    button("Hidden", {500, 100}, {100, 50}, *clicker)->object().setActive(false);
    rect("Cash", {700, 100}, {100, 50})->add<Text>()->text = "500";
    UiBuilder::button(*canvas, {.name = "Shop", .label = "SHOP"});
    UiBuilder::slider(*canvas, {.name = "Bar", .value = 0.25f});
    image("Health", {900, 100}, {100, 20})->setFillAmount(0.4f);
  }
  int run(const std::string& text) {
    ScriptRunner runner(engine);
    addUiScriptCommands(runner);
    std::string loadError;
    EXPECT_TRUE(runner.loadText(text, loadError)) << loadError;
    // Capture begins after loading, so a load failure is reported through loadError and error
    // holds just what the run itself printed.
    testing::internal::CaptureStderr();
    const int status = runner.run();
    error = testing::internal::GetCapturedStderr();
    return status;
  }
};
}  // namespace

TEST_F(UiScript, TapPressesAndReleasesTheButton) {
  EXPECT_EQ(run("tap Play\ntap Play"), 0) << error;
  EXPECT_EQ(clicker->hits, 2);
  const std::pair<const char*, const char*> failures[] = {{"tap Missing", "no object named Missing"},
                                                          {"tap Hidden", "Hidden is not active"},
                                                          {"tap Locked", "not interactable"},
                                                          {"tap Cash", "Cash has no button"}};
  for (auto [line, message] : failures) {
    EXPECT_EQ(run(line), 1) << line;
    EXPECT_NE(error.find(message), std::string::npos) << line << ": " << error;
  }
  // Still the two hits of the first script: Locked and Hidden are wired to this clicker too, yet
  // the refused taps did not reach it.
  EXPECT_EQ(clicker->hits, 2);
}

TEST_F(UiScript, ExpectationsReadTextsAndInteractableFlags) {
  EXPECT_EQ(run("expect text Cash 500\nexpect text Shop SHOP\nexpect interactable Play true\n"
                "expect interactable Locked false\nexpect interactable Bar true"),
            0)
      << error;
  EXPECT_EQ(run("expect text Cash 600"), 1);
  EXPECT_NE(error.find("found \"500\""), std::string::npos) << error;
  // The quotes keep the trailing space, so this checks that texts are compared exactly.
  EXPECT_EQ(run("expect text Cash \"500 \""), 1);
  EXPECT_EQ(run("expect interactable Locked true"), 1);
  EXPECT_NE(error.find("found false"), std::string::npos) << error;
  // An object without a button and a word that is neither true nor false both fail the run.
  EXPECT_EQ(run("expect interactable Cash true"), 1);
  EXPECT_EQ(run("expect interactable Play maybe"), 1);
}

TEST_F(UiScript, TheDumpShowsTextsFlagsFillsAndValues) {
  const std::string dump = dumpScene(engine);
  EXPECT_NE(dump.find("\"text\":\"500\""), std::string::npos);
  EXPECT_NE(dump.find("\"interactable\":false"), std::string::npos);
  // A substring search, so a longer number such as 0.4000001 also passes.
  EXPECT_NE(dump.find("\"fillAmount\":0.4"), std::string::npos);
  EXPECT_NE(dump.find("\"value\":0.25"), std::string::npos);
}
