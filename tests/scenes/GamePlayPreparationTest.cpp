// What the gameplay scene makes by code is made ahead, in the menu's frames, as the program does it: then
// the first "GamePlay" load makes none of it again. Without the preparation it is all made on demand.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GeneratedAssets.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatcher.h"
#include "engine/physics/TriangleBvhCache.h"
#include "progress/LGENQ.h"
#include "scenes/CourseBuilder.h"
#include "scenes/PreparedSurfaces.h"
#include "scenes/GamePlayAssets.h"
#include "scenes/LevelEventsSounds.h"
#include "tests/scenes/SceneFixture.h"

namespace {
struct GamePlayPreparation : SceneFixture {
  eng::GeneratedAssets& assets() { return engine.module<eng::GeneratedAssets>(); }
  int treesBuilt() { return engine.module<eng::TriangleBvhCache>().built(); }
  // Menu frames until every queued job is done (with a bound, so a job that never ends fails the test).
  void runMenuUntilPrepared() {
    for (int i = 0; i < 600 && assets().queued() > 0; ++i) engine.step(1.0f / 60);
    EXPECT_EQ(assets().queued(), 0u) << "the queued work ends";
  }
  // Everything under a level object, in the order it was made: names, parents, places, components,
  // triangle counts and the static flags, one line each.
  std::vector<std::string> contentsOf(const eng::Object& level) {
    std::vector<std::string> lines;
    for (const auto& o : engine.currentScene()->objects()) {
      bool under = false;
      for (const eng::Object* p = o->parent(); p && !under; p = p->parent()) under = p == &level;
      if (!under) continue;
      const eng::Vec3 at = o->transform().position();
      char place[96];
      std::snprintf(place, sizeof place, " at %.3f %.3f %.3f", double(at.x), double(at.y), double(at.z));
      std::string line = o->name() + " in " + o->parent()->name() + place + (o->activeSelf() ? "" : " inactive");
      for (const auto& c : o->components()) {
        line += " " + std::string(c->typeName());
        if (const auto* f = dynamic_cast<const eng::MeshFilter*>(c.get()); f && f->mesh()) line += "/" + std::to_string(f->mesh()->indices.size());
        if (const auto* m = dynamic_cast<const eng::MeshCollider*>(c.get()); m && m->mesh()) line += "/" + std::to_string(m->mesh()->indices.size());
        if (const auto* r = dynamic_cast<const eng::MeshRenderer*>(c.get())) line += r->isStatic() ? "/static" : "/moving";
      }
      lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(GamePlayPreparation, ACourseFromTheLoadingBarIsTheCourseMadeInPlace) {
  // Ramps 13, Impossible 1 (a spinning tube), Impossible 4 (at night, with edge lamps).
  for (auto [mode, level] : {std::pair{0, 12}, {1, 0}, {1, 3}}) {
    engine.store().setInt("mode", mode);
    engine.store().setInt("level_number", level);
    const std::string name = std::string(mode == 0 ? "levels" : "levels2") + "[" + std::to_string(level) + "]";
    open("GamePlay");
    const std::vector<std::string> inPlace = contentsOf(*named(name));
    open("MainMenu_Rk");
    ASSERT_TRUE(LGENQ::inst);
    LGENQ::inst->LevelSelection(level);
    runMenuUntilPrepared();
    const std::string file = courseFile(engine.app().dataPath(), GameplayMode(mode), level).string();
    EXPECT_TRUE(PreparedSurfaces::find(engine, file)) << "the loading bar kept the surfaces of " << file;
    open("GamePlay");
    const std::vector<std::string> prepared = contentsOf(*named(name));
    EXPECT_GT(inPlace.size(), 10u);
    EXPECT_EQ(prepared, inPlace) << "mode " << mode << ", level " << level;
  }
}

TEST_F(GamePlayPreparation, MenuFramesMakeWhatTheFirstLoadWouldMake) {
  engine.store().setInt("mode", 0);
  prepareGamePlayAssets(engine);
  open("MainMenu_Rk");
  runMenuUntilPrepared();
  const int made = assets().madeCount();
  EXPECT_GT(made, 40) << "clips, dial faces and the 35 courses";
  // The finish sound is put together in two frames; it is the one made at once.
  const auto win = assets().get<eng::AudioClip>("win", [] { return eng::AudioClipRef(); });
  ASSERT_TRUE(win);
  EXPECT_EQ(win->pcm().samples, winSound()->pcm().samples);
  ASSERT_TRUE(LGENQ::inst);
  LGENQ::inst->LevelSelection(11);
  runMenuUntilPrepared();
  const int trees = treesBuilt();
  EXPECT_GT(trees, 5) << "the chosen course's trees are built while the loading bar fills";
  // And its surfaces' coarse copies, which the static batches' first build would otherwise make.
  const auto surfaces = PreparedSurfaces::find(engine, courseFile(engine.app().dataPath(), GameplayMode(0), 11).string());
  ASSERT_TRUE(surfaces);
  int meshes = 0;
  for (const SurfaceCopy::Piece& p : surfaces->pieces)
    for (const auto& c : p.components)
      if (const auto* f = dynamic_cast<const eng::MeshFilter*>(c.get()); f && f->mesh()) {
        ++meshes;
        EXPECT_TRUE(eng::StaticBatcher::hasCoarse(*f->mesh())) << p.name;
      }
  EXPECT_GT(meshes, 5);

  open("GamePlay");
  EXPECT_EQ(assets().madeCount(), made) << "the load found every generated asset made";
  EXPECT_EQ(treesBuilt(), trees) << "and every tree of the chosen course";
  auto* active = named("levels[11]");
  ASSERT_TRUE(active);
  EXPECT_TRUE(active->findChild("Road")) << "the course is built all the same";
}

TEST_F(GamePlayPreparation, LoadBeforeThePreparationEndsMakesTheRestOnDemand) {
  engine.store().setInt("mode", 0);
  engine.store().setInt("level_number", 11);
  prepareGamePlayAssets(engine);
  open("MainMenu_Rk");
  // A script or a fast hand: "GamePlay" a few frames in, with most of the queue still waiting.
  for (int i = 0; i < 3; ++i) engine.step(1.0f / 60);
  ASSERT_GT(assets().queued(), 10u);
  const int trees = treesBuilt();
  open("GamePlay");
  EXPECT_GT(treesBuilt(), trees) << "the course's trees are built in its first frame";
  EXPECT_TRUE(named("levels[11]")->findChild("Road"));
  // The rest of the queue finds its assets made and makes nothing twice.
  const int made = assets().madeCount();
  runMenuUntilPrepared();
  EXPECT_EQ(assets().madeCount(), made);
}

TEST_F(GamePlayPreparation, LoadingBarLeftForAnotherLevelStillLoadsTheOneChosenLast) {
  engine.store().setInt("mode", 0);
  open("MainMenu_Rk");
  ASSERT_TRUE(LGENQ::inst);
  LGENQ::inst->LevelSelection(11);
  LGENQ::inst->cancelLoading();
  LGENQ::inst->LevelSelection(3);
  runMenuUntilPrepared();
  const int trees = treesBuilt();
  open("GamePlay");
  EXPECT_EQ(treesBuilt(), trees) << "level 4's trees were made on the loading screen";
  EXPECT_TRUE(named("levels[3]")->findChild("Road"));
}
TEST_F(GamePlayPreparation, QuittingWhileTheLoadingBarBuildsTreesLeavesNothingBehind) {
  engine.store().setInt("mode", 0);
  open("MainMenu_Rk");
  ASSERT_TRUE(LGENQ::inst);
  LGENQ::inst->LevelSelection(11);
  // The course's surfaces are made and a few trees built; the engine then goes with the rest queued
  // (the sanitizer build checks that this frees everything cleanly).
  for (int i = 0; i < 3; ++i) engine.step(1.0f / 60);
  EXPECT_GT(treesBuilt(), 0);
  EXPECT_GT(assets().queued(), 0u);
}
}  // namespace
