// Scenario scripts: parsing, built-in commands and how failures are reported.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/ScriptRunner.h"

using eng::ScriptRunner;

namespace {
// Runs scenario scripts given as text against a small scene and judges them by status and by what
// they print to stderr. Counter gives scripts something to act on: Add changes a field, a stored
// preference and the log together, so one action can be checked three ways. ScriptTest::run
// expects the text to load, then returns 0 for a pass and 1 for a failure; refusals at load time
// therefore use a ScriptRunner directly. One engine serves all runs within a test, so a later
// script sees what an earlier one left. The last tests cover the JSON dump and its number text.
struct Counter : eng::Behaviour {
  int count = 0;
  std::string_view typeName() const override { return "Counter"; }
  void Add(int n) {
    count += n;
    engine().store().setInt("count", count);
    eng::logInfo("added " + std::to_string(n));
  }
  void update() override {
    if (engine().input().getKeyDown(eng::Key::Space)) Add(1);
  }
  void Quit() { engine().quit(); }
  void bind(eng::Bindings& b) override {
    b.op("Add", &Counter::Add);
    b.op("Quit", &Counter::Quit);
  }
  void dumpFields(eng::JsonWriter& j) const override {
    // The values probe the number text: 1000321 needs seven digits, and 0.1f must not come out
    // with the extra digits it has as a double. The string serves as a field that no numeric range
    // can match.
    j.field("count", count).field("name", "box").field("big", 1000321.0).field("tenth", 0.1f);
  }
};

struct ScriptTest : ::testing::Test {
  eng::Engine engine;
  void SetUp() override {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    engine.scenes().add("Counting", [](eng::Scene& s) {
      s.createObject("Box")->add<Counter>();
      s.createObject("Hidden")->setActive(false);
    });
    engine.loadSceneNow("Counting");
  }
  int run(const std::string& text) {
    ScriptRunner runner(engine);
    std::string error;
    EXPECT_TRUE(runner.loadText(text, error)) << error;
    // Capture starts after loading, so lastError holds only what the run printed. It must be ended
    // before the next run, as googletest allows one stderr capture at a time.
    testing::internal::CaptureStderr();
    int status = runner.run();
    lastError = testing::internal::GetCapturedStderr();
    return status;
  }
  std::string lastError;
};
}  // namespace

TEST(ScriptSplit, QuotesGroupWordsAndCommentsEndTheLine) {
  std::vector<std::string> w;
  ASSERT_TRUE(ScriptRunner::split(R"(expect text Cashin "5 00" # trailing)", w));
  EXPECT_EQ(w, (std::vector<std::string>{"expect", "text", "Cashin", "5 00"}));
  ASSERT_TRUE(ScriptRunner::split(R"(expect text Label "say \"hi\"")", w));
  EXPECT_EQ(w.back(), "say \"hi\"");
  // Empty quotes still make a word, which lets a script expect an empty text.
  ASSERT_TRUE(ScriptRunner::split(R"(expect text Label "")", w));
  EXPECT_EQ(w.back(), "");
  // An unclosed quote makes split return false instead of taking the rest of the line as a word.
  EXPECT_FALSE(ScriptRunner::split(R"(expect text Label "open)", w));
}

TEST_F(ScriptTest, CommandsDriveTheSceneAndExpectationsPass) {
  // Add 3 and the tapped space bring the count to 4. No frames command stands between the tap and
  // its check, so the tap itself has to let Counter::update run. The sound check passes at 0.50001
  // against a stored 0.5, so preferences are compared with a small tolerance.
  EXPECT_EQ(run(R"(
    frames 2
    invoke Counter Add 3
    expect pref count 3
    expect log "added 3"
    key tap space
    expect pref count 4
    pref set float sound 0.5
    expect pref sound 0.50001
    expect pref never_written 0
    expect active Box
    expect inactive Hidden
    expect scene Counting
    expect field Box Counter count 3.9 4.1
    expect enabled Box Counter true
    seconds 0.5
  )"), 0) << lastError;
}

TEST_F(ScriptTest, AFailedExpectationNamesTheLineWhatWasExpectedAndFound) {
  EXPECT_EQ(run("frames 1\nexpect pref count 9\nframes 1\n"), 1);
  EXPECT_NE(lastError.find("line 2"), std::string::npos) << lastError;
  EXPECT_NE(lastError.find("expected count = 9, found 0"), std::string::npos) << lastError;
  // Each of these has to load and then fail while running, because run() expects loadText to
  // succeed; even "frames many" gets past loading. No Add succeeds in this test, so count stays 0
  // and lies outside 5 to 6.
  const char* failing[] = {"expect active Nobody", "expect inactive Box", "invoke Counter Missing",
                           "invoke Nobody Add", "expect log \"never said\"", "expect timescale 0.5",
                           "scene Nowhere", "key down hyper", "frames many", "expect field Box Counter count 5 6",
                           "expect field Box Counter name 0 1", "expect field Box Counter missing 0 1",
                           "expect field Box Nothing count 0 1", "expect enabled Box Counter false"};
  for (const char* line : failing) EXPECT_EQ(run(line), 1) << line;
}

TEST_F(ScriptTest, UnknownCommandsAreRefusedBeforeAnythingRuns) {
  ScriptRunner runner(engine);
  std::string error;
  // The first line is valid, yet the whole text is refused because of the second.
  EXPECT_FALSE(runner.loadText("frames 1\nfly away\n", error));
  EXPECT_NE(error.find("line 2"), std::string::npos);
  EXPECT_NE(error.find("unknown command"), std::string::npos);
  EXPECT_FALSE(runner.loadFile("/no/such/script.txt", error));
  EXPECT_NE(error.find("/no/such/script.txt"), std::string::npos);
}

TEST_F(ScriptTest, DumpShowsTreeStoreTimeScaleAndVolume) {
  engine.store().setInt("cashin", 500);
  const std::string json = eng::dumpScene(engine);
  // The parts are searched for separately, so their order in the dump is not checked. The inactive
  // one comes from Hidden.
  for (const char* part : {"\"scene\":\"Counting\"", "\"name\":\"Box\"", "\"type\":\"Counter\"", "\"cashin\":500",
                           "\"timescale\":1", "\"volume\":1", "\"active\":false"})
    EXPECT_NE(json.find(part), std::string::npos) << part << " in " << json;
}

TEST_F(ScriptTest, AGameThatQuitsBeforeTheEndFailsAndSaysWhatDidNotRun) {
  EXPECT_EQ(run("frames 1\ninvoke Counter Quit\nexpect pref count 99\nframes 1\n"), 1);
  EXPECT_NE(lastError.find("line 2"), std::string::npos) << lastError;
  EXPECT_NE(lastError.find("2 lines after it did not run (from line 3)"), std::string::npos) << lastError;
}

TEST_F(ScriptTest, ExpectQuitPassesOnlyWhenTheGameQuit) {
  EXPECT_EQ(run("invoke Counter Quit\nexpect quit\n"), 0) << lastError;
}

TEST_F(ScriptTest, ExpectQuitFailsWhileTheGameRuns) {
  EXPECT_EQ(run("frames 1\nexpect quit\n"), 1);
  EXPECT_NE(lastError.find("still running"), std::string::npos) << lastError;
  ScriptRunner runner(engine);
  std::string error;
  // The rule that "expect quit" comes last is enforced at load time, before any command runs.
  EXPECT_FALSE(runner.loadText("expect quit\nframes 1\n", error));
  EXPECT_NE(error.find("last command"), std::string::npos) << error;
}

TEST_F(ScriptTest, OutOfRangeAndNonFiniteNumbersAreRefusedWithoutRunning) {
  // Each used to hang (huge waits), run as 0 (nan) or always pass (nan bounds).
  const char* refused[] = {"frames 2147483647", "frames 100001", "frames -1", "seconds inf", "seconds 1e300",
                           "seconds nan", "seconds -0.5", "seconds 1001", "expect field Box Counter count nan nan",
                           "expect field Box Counter count -inf inf", "expect field Box Counter count 5 0",
                           "expect timescale nan", "expect volume inf", "pref set float sound nan",
                           "expect pref count nan", "touch down 1 nan 3", "touch move 1 2 inf"};
  for (const char* line : refused) {
    // An unchanged frame count shows that the command was turned down before it stepped the
    // engine, not partway through.
    const long before = engine.time().frameCount();
    EXPECT_EQ(run(line), 1) << line;
    EXPECT_EQ(engine.time().frameCount(), before) << line;
    EXPECT_NE(lastError.find("script line 1"), std::string::npos) << line << ": " << lastError;
  }
  // The frame limit is inclusive: 100000 runs while 100001 is refused above. Waiting zero seconds
  // is valid.
  EXPECT_EQ(run("frames 100000\nseconds 0"), 0) << lastError;
}

TEST_F(ScriptTest, APathThatIsNotAReadableFileIsRefused) {
  ScriptRunner runner(engine);
  std::string error;
  // A directory exists as a path, so an existence check alone would not catch this.
  EXPECT_FALSE(runner.loadFile("/tmp", error));
  EXPECT_NE(error.find("not a file"), std::string::npos) << error;
}

TEST_F(ScriptTest, DumpWritesNumbersExactly) {
  // The largest 32-bit int; passing it through a float would give 2147483648.
  engine.store().setInt("cashin", 2147483647);
  engine.store().setFloat("sound", 0.1f);
  const std::string json = eng::dumpScene(engine);
  // The closing brace and the comma belong to the search text: they pin the end of the number, so
  // 0.10000000149 would not match as 0.1.
  for (const char* part : {"\"cashin\":2147483647", "\"sound\":0.1}", "\"big\":1000321,", "\"tenth\":0.1"})
    EXPECT_NE(json.find(part), std::string::npos) << part << " in " << json;
  // Both bounds are inclusive, so equal bounds demand the exact value.
  EXPECT_EQ(run("expect field Box Counter big 1000321 1000321"), 0) << lastError;
  EXPECT_EQ(run("expect field Box Counter big 1000322 1000330"), 1);
}

TEST(JsonNumbers, ShortestRoundTripTextAndWholeNumbersWhole) {
  struct Case {
    double v;
    const char* text;
  };
  // 9007199254740993 is 2^53 + 1, which a double cannot hold; the literal is already
  // 9007199254740992 before number() sees it.
  const Case cases[] = {{1000321, "1000321"}, {-2147483648.0, "-2147483648"}, {0.1, "0.1"}, {1e300, "1e+300"},
                        {9007199254740993.0, "9007199254740992"}, {1.5e-7, "1.5e-07"}, {0, "0"}};
  for (const Case& c : cases) EXPECT_EQ(eng::JsonWriter::number(c.v), c.text) << c.v;
  // Widened to double, 0.1f is about 0.10000000149, so the short text is only possible if floats
  // are formatted as floats. Likewise 16777217 is 2^24 + 1 and becomes 16777216 as a float.
  EXPECT_EQ(eng::JsonWriter::number(0.1f), "0.1");
  EXPECT_EQ(eng::JsonWriter::number(16777217.0f), "16777216");
  // JSON has no way to write NaN, so null stands in for it.
  EXPECT_EQ(eng::JsonWriter::number(std::nan("")), "null");
  for (double v : {0.1, 1.0 / 3, 123456.789, 1e-300, 2.5e15 + 0.5}) {
    const std::string t = eng::JsonWriter::number(v);
    // Exact equality is intended: the text must carry enough digits to read back as the very same
    // double.
    EXPECT_EQ(std::stod(t), v) << t;
  }
}
