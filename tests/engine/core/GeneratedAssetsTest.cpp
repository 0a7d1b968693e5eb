// The cache of generated assets: made once, shared, kept apart by type, and a failed make is not kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GeneratedAssets.h"

namespace {
// Exercises the cache with two tiny asset types whose numbers show which make produced them, and
// with counters that tell a fresh make from a shared one. get makes a missing asset on the spot,
// while prepare and prepareInSteps queue work that engine.step carries out a piece at a time, in
// order. Both routes fill the same store, so a get can overtake a queued job. Tests that step the
// engine load an empty scene first.
struct Clip {
  int samples = 0;
};
struct Picture {
  int pixels = 0;
};
}  // namespace

TEST(GeneratedAssets, MakesEachAssetOnceAndSharesIt) {
  eng::Engine engine;
  auto& cache = engine.module<eng::GeneratedAssets>();
  int calls = 0;
  auto make = [&] {
    ++calls;
    return std::make_shared<const Clip>(Clip{44100});
  };
  const auto a = cache.get<Clip>("idle", make);
  const auto b = cache.get<Clip>("idle", make);
  EXPECT_EQ(a.get(), b.get()) << "the second caller gets the same clip";
  EXPECT_EQ(calls, 1);
  EXPECT_NE(cache.get<Clip>("skid", make).get(), a.get()) << "another name is another asset";
  EXPECT_EQ(calls, 2);
}

TEST(GeneratedAssets, SameNameOfAnotherTypeIsAnotherAsset) {
  eng::Engine engine;
  auto& cache = engine.module<eng::GeneratedAssets>();
  const auto clip = cache.get<Clip>("wheel", [] { return std::make_shared<const Clip>(Clip{7}); });
  const auto picture = cache.get<Picture>("wheel", [] { return std::make_shared<const Picture>(Picture{9}); });
  ASSERT_TRUE(clip && picture);
  EXPECT_EQ(clip->samples, 7);
  EXPECT_EQ(picture->pixels, 9);
  // Two entries under one name, since the type is part of what identifies an asset.
  EXPECT_EQ(cache.size(), 2u);
}

TEST(GeneratedAssets, FailedMakeIsTriedAgain) {
  eng::Engine engine;
  auto& cache = engine.module<eng::GeneratedAssets>();
  // The caller receives the null, but it is not stored; otherwise the next get would return it
  // without calling its own make.
  EXPECT_EQ(cache.get<Clip>("broken", [] { return std::shared_ptr<const Clip>(); }), nullptr);
  const auto fixed = cache.get<Clip>("broken", [] { return std::make_shared<const Clip>(Clip{1}); });
  ASSERT_TRUE(fixed);
  EXPECT_EQ(fixed->samples, 1);
}

TEST(GeneratedAssets, AssetOutlivesTheCacheWhileSomeoneHoldsIt) {
  // Declared outside the block so that the engine and its cache are gone when the clip is checked.
  std::shared_ptr<const Clip> kept;
  {
    eng::Engine engine;
    kept = engine.module<eng::GeneratedAssets>().get<Clip>("idle", [] { return std::make_shared<const Clip>(Clip{3}); });
  }
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->samples, 3);
}

TEST(GeneratedAssets, PreparedAssetsAreMadeOneAFrameAndThenShared) {
  eng::Engine engine;
  engine.loadEmptyScene();
  auto& cache = engine.module<eng::GeneratedAssets>();
  int calls = 0;
  auto make = [&] {
    ++calls;
    // The clip carries the number of the call that made it, which shows the order of making later
    // on.
    return std::make_shared<const Clip>(Clip{calls});
  };
  cache.prepare<Clip>("idle", make);
  cache.prepare<Clip>("skid", make);
  EXPECT_EQ(calls, 0) << "nothing is made while the queue is filled";
  engine.step(0.02f);
  EXPECT_EQ(calls, 1) << "one a frame";
  engine.step(0.02f);
  EXPECT_EQ(calls, 2);
  // 1 means the clip from the first step; making it anew would give 3.
  EXPECT_EQ(cache.get<Clip>("idle", make)->samples, 1) << "a later caller gets the prepared one";
  EXPECT_EQ(calls, 2);
}

namespace {
// A job that completes its clip after `pieces` calls, counting them.
struct PieceWork {
  int pieces;
  // A pointer, so that the count stays in the test and is shared by copies of the job.
  int* calls;
  std::shared_ptr<const Clip> operator()() {
    ++*calls;
    // Null means not done yet: with pieces = 3 the calls give null, null and then the clip.
    return *calls < pieces ? nullptr : std::make_shared<const Clip>(Clip{pieces});
  }
};
}  // namespace

TEST(GeneratedAssets, StepwiseJobRunsAFrameAtATimeAndHoldsBackTheQueueUntilDone) {
  eng::Engine engine;
  engine.loadEmptyScene();
  auto& cache = engine.module<eng::GeneratedAssets>();
  int steps = 0, made = 0;
  cache.prepareInSteps<Clip>("engine high", PieceWork{3, &steps});
  cache.prepare<Clip>("skid", [&] {
    ++made;
    return std::make_shared<const Clip>(Clip{1});
  });
  for (int frame = 1; frame <= 3; ++frame) {
    EXPECT_FALSE(cache.has<Clip>("engine high")) << "not before its last piece, frame " << frame;
    engine.step(0.02f);
    EXPECT_EQ(steps, frame) << "one piece a frame";
    EXPECT_EQ(made, 0) << "the next job waits for it, frame " << frame;
  }
  EXPECT_TRUE(cache.has<Clip>("engine high"));
  // This make yields null, so the 3 can only come from the stored clip.
  EXPECT_EQ(cache.get<Clip>("engine high", [] { return std::shared_ptr<const Clip>(); })->samples, 3);
  // Only the fourth frame reaches the second job, as the third was used up by the last piece.
  engine.step(0.02f);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(cache.queued(), 0u);
  engine.step(0.02f);
  EXPECT_EQ(steps, 3) << "a finished job is not run again";
}

TEST(GeneratedAssets, AssetAskedForBeforeItsStepsFinishIsMadeOnDemandAndTheStepsStop) {
  eng::Engine engine;
  engine.loadEmptyScene();
  auto& cache = engine.module<eng::GeneratedAssets>();
  int steps = 0;
  cache.prepareInSteps<Clip>("engine high", PieceWork{5, &steps});
  // Does one of the five pieces, so the job is under way when get asks for its asset.
  engine.step(0.02f);
  const auto onDemand = cache.get<Clip>("engine high", [] { return std::make_shared<const Clip>(Clip{42}); });
  ASSERT_TRUE(onDemand);
  EXPECT_EQ(onDemand->samples, 42);
  // Six frames are more than the four pieces left, so a job still running would show in steps.
  for (int i = 0; i < 6; ++i) engine.step(0.02f);
  EXPECT_EQ(steps, 1) << "the rest of the pieces are dropped";
  EXPECT_EQ(cache.queued(), 0u);
  EXPECT_EQ(cache.get<Clip>("engine high", [] { return std::shared_ptr<const Clip>(); }).get(), onDemand.get())
      << "the one made on demand is kept";
}
