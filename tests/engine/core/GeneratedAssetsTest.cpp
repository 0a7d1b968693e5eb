// The cache of generated assets: made once, shared, kept apart by type, and a failed make is not kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GeneratedAssets.h"

namespace {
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
  EXPECT_EQ(cache.size(), 2u);
}

TEST(GeneratedAssets, FailedMakeIsTriedAgain) {
  eng::Engine engine;
  auto& cache = engine.module<eng::GeneratedAssets>();
  EXPECT_EQ(cache.get<Clip>("broken", [] { return std::shared_ptr<const Clip>(); }), nullptr);
  const auto fixed = cache.get<Clip>("broken", [] { return std::make_shared<const Clip>(Clip{1}); });
  ASSERT_TRUE(fixed);
  EXPECT_EQ(fixed->samples, 1);
}

TEST(GeneratedAssets, AssetOutlivesTheCacheWhileSomeoneHoldsIt) {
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
    return std::make_shared<const Clip>(Clip{calls});
  };
  cache.prepare<Clip>("idle", make);
  cache.prepare<Clip>("skid", make);
  EXPECT_EQ(calls, 0) << "nothing is made while the queue is filled";
  engine.step(0.02f);
  EXPECT_EQ(calls, 1) << "one a frame";
  engine.step(0.02f);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(cache.get<Clip>("idle", make)->samples, 1) << "a later caller gets the prepared one";
  EXPECT_EQ(calls, 2);
}
