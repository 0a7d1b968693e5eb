// CHECK: the program proves a course with both drivers in children of its own; whatever a child says
// or however it ends, the proof reports it and never waits for it.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "editor/CourseProof.h"

namespace {

std::filesystem::path sourceDir() {
  const char* dir = std::getenv("SD_SOURCE_DIR");
  return dir ? dir : ".";
}

// Polls as a frame would, up to a minute.
void pollUntilDone(CourseProof& proof) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (proof.running() && std::chrono::steady_clock::now() < until) {
    proof.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// A file of the test's own: a course, or a program standing in for the game when its text is a script.
struct TempFile {
  std::filesystem::path file;
  explicit TempFile(const std::string& text, const char* name = "file") {
    file = std::filesystem::temp_directory_path() / ("sd_proof_" + std::to_string(::getpid()) + "_" + name + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::ofstream(file) << text;
    ::chmod(file.c_str(), 0755);
  }
  ~TempFile() { std::filesystem::remove(file); }
};

TempFile fakeProgram(const std::string& body) { return TempFile("#!/bin/sh\n" + body + "\n", "program"); }

TEST(CourseProof, TheProgramProvesACourseWithBothDrivers) {
  CourseProof proof(SD_PROGRAM);
  ASSERT_TRUE(proof.start(sourceDir() / "tests/scenarios/editor/shared_course.xml", 0)) << proof.error();
  EXPECT_TRUE(proof.running());
  pollUntilDone(proof);
  ASSERT_FALSE(proof.running());
  EXPECT_TRUE(proof.autopilot().finished) << proof.autopilot().why;
  EXPECT_TRUE(proof.keys().finished) << proof.keys().why;
  EXPECT_GT(proof.autopilot().seconds, 10);
  EXPECT_TRUE(proof.proven());
  EXPECT_FLOAT_EQ(proof.progress(), 1);

  // A jump that cannot be laid fails both drivers on its piece, before any driving.
  const TempFile badJump("<course name=\"a\">\n<straight length=\"100\"/>\n<jump angle=\"30\" gap=\"2\" speed=\"250\"/>\n<finish/></course>\n",
                         "course");
  ASSERT_TRUE(proof.start(badJump.file, 0)) << proof.error();
  pollUntilDone(proof);
  for (const CourseProof::DriverResult* r : {&proof.autopilot(), &proof.keys()}) {
    EXPECT_FALSE(r->finished);
    EXPECT_EQ(r->failedPiece, 1u);
    EXPECT_NE(r->why.find("jump: at 250 km/h"), std::string::npos) << r->why;
  }
  EXPECT_FALSE(proof.proven());
}

TEST(CourseProof, WhateverAChildDoesIsReported) {
  struct Case {
    const char* what;
    const char* body;
    bool finished;
    std::optional<std::size_t> piece;
    const char* why;
  };
  const Case cases[] = {
      {"finishes", "echo 'progress 0.5'; echo 'finished 42.50'", true, std::nullopt, ""},
      {"fails on a piece", "echo 'failed 3 fell into a kill zone at piece 3'; exit 1", false, 3, "fell into a kill zone at piece 3"},
      {"fails on none", "echo 'failed -1 no car to drive'; exit 1", false, std::nullopt, "no car to drive"},
      {"is killed", "echo 'progress 0.2'; kill -9 $$", false, std::nullopt, "the check stopped (signal 9)"},
      {"says nothing", "exit 0", false, std::nullopt, "the check ended without a result (status 0)"},
      {"talks nonsense", "echo 'progress banana'; echo 'hello'; printf 'finished'", false, std::nullopt,
       "the check ended without a result (status 0)"},
  };
  const std::filesystem::path course = sourceDir() / "tests/scenarios/editor/shared_course.xml";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFile fake = fakeProgram(c.body);
    CourseProof proof(fake.file);
    ASSERT_TRUE(proof.start(course, 3)) << proof.error();
    pollUntilDone(proof);
    ASSERT_FALSE(proof.running());
    for (const CourseProof::DriverResult* r : {&proof.autopilot(), &proof.keys()}) {
      EXPECT_TRUE(r->done);
      EXPECT_EQ(r->finished, c.finished);
      EXPECT_EQ(r->failedPiece, c.piece);
      EXPECT_EQ(r->why, c.why);
    }
    EXPECT_EQ(proof.proven(), c.finished);
    if (c.finished) {
      EXPECT_FLOAT_EQ(proof.autopilot().seconds, 42.5f);
    }
  }
}

TEST(CourseProof, TheDriversRunBelowTheEditorsPriority) {
  errno = 0;
  const int own = getpriority(PRIO_PROCESS, 0);
  ASSERT_EQ(errno, 0);
  const TempFile fake = fakeProgram("echo \"failed -1 niceness $(nice)\"");
  CourseProof proof(fake.file);
  ASSERT_TRUE(proof.start(sourceDir() / "tests/scenarios/editor/shared_course.xml", 0)) << proof.error();
  pollUntilDone(proof);
  for (const CourseProof::DriverResult* r : {&proof.autopilot(), &proof.keys()})
    EXPECT_EQ(r->why, "niceness " + std::to_string(std::min(19, own + 10)));
}

TEST(CourseProof, CancelAndBadStartsLeaveNothingRunning) {
  const TempFile slow = fakeProgram("echo 'progress 0.1'; sleep 30");
  CourseProof proof(slow.file);
  ASSERT_TRUE(proof.start(sourceDir() / "tests/scenarios/editor/shared_course.xml", 0));
  for (int i = 0; i < 500 && proof.progress() < 0.099f; ++i) {
    proof.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FLOAT_EQ(proof.progress(), 0.1f);
  const auto before = std::chrono::steady_clock::now();
  proof.cancel();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
  EXPECT_FALSE(proof.running());
  EXPECT_EQ(proof.autopilot().why, "cancelled");

  EXPECT_FALSE(proof.start("/nonexistent/course.xml", 0));
  EXPECT_NE(proof.error().find("/nonexistent/course.xml"), std::string::npos) << proof.error();
  CourseProof missing("/nonexistent/program");
  EXPECT_FALSE(missing.start(sourceDir() / "tests/scenarios/editor/shared_course.xml", 0));
  EXPECT_NE(missing.error(), "");
  EXPECT_FALSE(missing.running());
}

}  // namespace
