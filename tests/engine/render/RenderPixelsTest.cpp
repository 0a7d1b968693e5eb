// What the renderer puts on screen, read back from an offscreen surface: sky, lighting, fog, blending,
// shadows, batching and screenshots.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "engine/image/Texture.h"
#include "engine/render/BasicShapes.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Light.h"
#include "engine/render/ProgramWarmUp.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPrograms.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ScaledSceneTarget.h"
#include "engine/render/ScreenOverlays.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/OffscreenEngine.h"

using namespace eng;

namespace {
struct RenderPixels : test::OffscreenEngine {
  Scene* scene = nullptr;
  Camera* cam = nullptr;
  Light* sun = nullptr;
  void SetUp() override {
    OffscreenEngine::SetUp();
    scene = &engine.loadEmptyScene("Pixels");
    scene->finishBuild();
    Object* c = scene->createObject("Camera");
    c->setTag("MainCamera");
    cam = c->add<Camera>();
    Object* s = scene->createObject("Sun");
    sun = s->add<Light>();
    // Shining along +z, from behind the camera, a little from above.
    s->transform().setEulerAngles({20, 0, 0});
    settings().fog = false;
  }
  RenderSettings& settings() { return scene->system<RenderWorld>().settings; }
  Object* box(Vec3 at, Vec4 color, Vec3 size = Vec3(1), bool isStatic = false, const char* shader = "Standard") {
    Object* o = scene->createObject("Box");
    o->add<MeshFilter>(makeBox({size}));
    o->add<MeshRenderer>(Material::create(shader, color), isStatic);
    o->transform().setPosition(at);
    return o;
  }
  Vec4 centre(const CapturedImage& img) { return pixel(img, img.width / 2, img.height / 2); }
};
}  // namespace

TEST_F(RenderPixels, SkyBehindALitBox) {
  GL_OR_SKIP();
  box({0, 0, 5}, {0.9f, 0.1f, 0.1f, 1}, Vec3(2));
  const CapturedImage img = draw();
  ASSERT_EQ(img.width, 320);
  const Vec4 c = centre(img);
  EXPECT_GT(c.r, 0.5f);
  EXPECT_LT(c.g, 0.25f);
  // Above the horizon the sky is blue and lighter towards the horizon.
  const Vec4 top = pixel(img, 10, img.height - 2), low = pixel(img, 10, img.height / 2 + 8);
  EXPECT_GT(top.b, top.r + 0.2f);
  EXPECT_GT(low.r, top.r);
  EXPECT_EQ(c.a, 1.0f);
}

TEST_F(RenderPixels, TheSunsGlowFadesOutOfViewWithoutAStep) {
  GL_OR_SKIP();
  // Views the glow cannot reach are drawn without it: turning the sun away, step by step, must never make
  // the sky jump where it stops being drawn.
  auto sunAt = [&](float yaw) {
    sun->transform().setEulerAngles({-10, 180 + yaw, 0});  // shining towards the camera, from the yaw's side
    return draw();
  };
  const CapturedImage facing = sunAt(0);
  const CapturedImage away = sunAt(180);
  EXPECT_GT(centre(facing).r, centre(away).r + 0.08f) << "the glow shows round a sun in view";
  // From where the glow still lights the side of the view to well beyond its reach, in half degrees.
  CapturedImage last = sunAt(75);
  int worstStep = 0;
  for (float yaw = 75.5f; yaw <= 130; yaw += 0.5f) {
    const CapturedImage next = sunAt(yaw);
    for (std::size_t i = 0; i < next.rgba.size(); ++i) worstStep = std::max(worstStep, std::abs(int(next.rgba[i]) - int(last.rgba[i])));
    last = next;
  }
  EXPECT_LE(worstStep, 1);
  EXPECT_EQ(last.rgba, away.rgba) << "far enough away, the sun adds nothing";
}

TEST_F(RenderPixels, TheSunLightsTheFacesTurnedToIt) {
  GL_OR_SKIP();
  box({0, 0, 5}, {0.8f, 0.8f, 0.8f, 1}, Vec3(2));
  const float lit = centre(draw()).r;
  sun->transform().setEulerAngles({20, 180, 0});  // now from behind the box
  const float unlit = centre(draw()).r;
  EXPECT_GT(lit, unlit + 0.3f);
  EXPECT_GT(unlit, 0.1f);  // ambient light still reaches it
}

TEST_F(RenderPixels, FogTurnsDistantThingsIntoTheFogColour) {
  GL_OR_SKIP();
  Object* far = box({0, 0, 240}, {0.9f, 0.1f, 0.1f, 1}, Vec3(120));
  settings().fog = true;
  settings().fogStart = 10;
  settings().fogEnd = 150;
  settings().fogColor = {0.2f, 0.9f, 0.3f, 1};
  Vec4 c = centre(draw());
  EXPECT_NEAR(c.r, 0.2f, 0.03f);
  EXPECT_NEAR(c.g, 0.9f, 0.03f);
  // Half-way into the fog the colour is half-way too.
  far->transform().setPosition({0, 0, 80 + 60});
  c = centre(draw());
  EXPECT_GT(c.g, 0.35f);
  EXPECT_LT(c.g, 0.75f);
  settings().fog = false;
  EXPECT_GT(centre(draw()).r, 0.5f);
}

TEST_F(RenderPixels, TransparentSpritesBlendOverMeshes) {
  GL_OR_SKIP();
  box({0, 0, 6}, {1, 0, 0, 1}, Vec3(4), false, "Unlit");
  Object* s = scene->createObject("Sprite");
  SpriteRenderer* sr = s->add<SpriteRenderer>();
  auto tex = Texture::create(4, 4);
  tex->fill({1, 1, 1, 1});
  sr->sprite = Sprite::create(tex, {0.5f, 0.5f}, 2);
  sr->color = {0, 0, 1, 0.5f};
  s->transform().setPosition({0, 0, 3});
  const Vec4 c = centre(draw());
  EXPECT_NEAR(c.r, 0.5f, 0.03f);
  EXPECT_NEAR(c.b, 0.5f, 0.03f);
}

TEST_F(RenderPixels, BlobShadowsDarkenTheGround) {
  GL_OR_SKIP();
  cam->transform().setPosition({0, 5, 0});
  cam->transform().setEulerAngles({90, 0, 0});
  box({0, -0.5f, 0}, {0.8f, 0.8f, 0.8f, 1}, {40, 1, 40}, true);
  const float bare = centre(draw()).r;
  Object* blob = scene->createObject("Shadow");
  blob->add<BlobShadow>()->opacity = 0.6f;
  const float shaded = centre(draw()).r;
  EXPECT_LT(shaded, bare * 0.6f);
  EXPECT_NEAR(pixel(draw(), 5, 5).r, bare, 0.02f);  // only under the blob
}

TEST_F(RenderPixels, StaticGeometryIsBatchedAndRebuiltWhenItChanges) {
  GL_OR_SKIP();
  auto material = Material::create("Standard", {0.2f, 0.6f, 0.9f, 1});
  cam->transform().setPosition({0, 30, -20});
  cam->transform().setEulerAngles({50, 0, 0});
  std::vector<Object*> boxes;
  for (int i = 0; i < 300; ++i) {
    Object* o = scene->createObject("Static");
    o->add<MeshFilter>(makeBox());
    o->add<MeshRenderer>(material, true);
    o->transform().setPosition({float(i % 20) * 2 - 19, 0, float(i / 20) * 2});
    boxes.push_back(o);
  }
  draw();
  const auto& statics = window->renderer().sceneRenderer().statics();
  const int builds = statics.rebuilds();
  EXPECT_LE(window->renderer().lastFrame().drawCalls, 4);  // sky and one or two ground patches
  draw();
  EXPECT_EQ(statics.rebuilds(), builds);  // nothing changed, nothing rebuilt
  boxes[7]->transform().setPosition({0, 3, 3});
  draw();
  EXPECT_GT(statics.rebuilds(), builds);
  // A colour change reaches the batched pixels.
  cam->transform().setPosition({0, 2, -6});
  cam->transform().setEulerAngles({0, 0, 0});
  boxes[170]->transform().setPosition({0, 2, 0});
  const float before = centre(draw()).r;
  material->setColor({0.95f, 0.2f, 0.1f, 1});
  EXPECT_GT(centre(draw()).r, before + 0.3f);
}

TEST_F(RenderPixels, StaticFacesTurnedAwayAreNotSent) {
  GL_OR_SKIP();
  box({0, 0, 5}, {0.9f, 0.1f, 0.1f, 1}, Vec3(1), true);
  const Vec4 c = centre(draw());
  EXPECT_GT(c.r, 0.5f);
  // Straight in front of the camera only the near face of the box can be seen: two triangles, and
  // one for the sky.
  EXPECT_EQ(window->renderer().lastFrame().triangles, 3);
  cam->transform().setPosition({3, 3, 0});
  cam->transform().lookAt({0, 0, 5});
  draw();
  EXPECT_EQ(window->renderer().lastFrame().triangles, 3 * 2 + 1);  // front, top and a side
}

TEST_F(RenderPixels, AStaticPatchOneViewSawNothingOfIsDrawnForTheNext) {
  GL_OR_SKIP();
  // From inside the box every face is turned away, so that view keeps none of its patch's triangles;
  // the view after it, in the next frame or from a camera drawn later in the same one, sees its front.
  box({0, 0, 5}, {0.9f, 0.1f, 0.1f, 1}, Vec3(2), true);
  auto red = [&] {
    const Vec4 c = centre(draw());
    return c.r > 0.5f && c.g < 0.3f;
  };
  cam->transform().setPosition({0, 0, 5});
  EXPECT_FALSE(red());
  EXPECT_EQ(window->renderer().lastFrame().triangles, 1);  // the sky
  cam->transform().setPosition({0, 0, 0});
  EXPECT_TRUE(red()) << "the next frame";
  Object* inside = scene->createObject("Inside");
  inside->transform().setPosition({0, 0, 5});
  inside->add<Camera>()->depth = cam->depth - 1;
  cam->transform().setPosition({0.2f, 0, 0});
  EXPECT_TRUE(red()) << "a camera drawn after one inside";
}

TEST_F(RenderPixels, FarStaticCurvesAreDrawnCoarseAndLookTheSame) {
  GL_OR_SKIP();
  if (!window->renderer().software()) GTEST_SKIP() << "coarse copies are a software-rasteriser measure";
  auto material = Material::create("Standard", {0.3f, 0.6f, 0.9f, 1});
  const auto sphere = makeSphere({0.8f, 12, 8});
  for (int i = 0; i < 8; ++i) {
    Object* o = scene->createObject("Ball");
    o->add<MeshFilter>(sphere);
    o->add<MeshRenderer>(material, true);
    o->transform().setPosition({float(i % 4) * 3 - 4.5f, 0, 60 + float(i / 4) * 8});  // far away
  }
  Object* behind = scene->createObject("Behind");
  behind->add<MeshFilter>(sphere);
  behind->add<MeshRenderer>(material, true);
  behind->transform().setPosition({0, 0, -10});
  SceneRenderer& renderer = window->renderer().sceneRenderer();
  renderer.setCoarseCopies(false);
  const CapturedImage fine = draw();
  const long fineTriangles = window->renderer().lastFrame().triangles;
  renderer.setCoarseCopies(true);
  const CapturedImage coarse = draw();
  const long coarseTriangles = window->renderer().lastFrame().triangles;
  EXPECT_LT(coarseTriangles * 4, fineTriangles * 3) << "far spheres send fewer triangles";
  // Half of each of the eight spheres faces the camera; the one behind it sends nothing.
  EXPECT_LE(fineTriangles, 8 * long(sphere->triangleCount()) / 2 + 8 * 8 + 1);
  int differ = 0;
  for (std::size_t i = 0; i < fine.rgba.size(); i += 4)
    for (std::size_t c = 0; c < 3; ++c)
      if (std::abs(int(fine.rgba[i + c]) - int(coarse.rgba[i + c])) > 24) {
        ++differ;
        break;
      }
  EXPECT_LT(differ * 100, fine.width * fine.height) << "under 1 % of pixels change visibly";
}

TEST_F(RenderPixels, SurfacesWithoutATextureLookAsOnAWhiteOne) {
  GL_OR_SKIP();
  // Surfaces without a texture are drawn by their own programs; they must look as a white texture does:
  // highlights, fog and see-through colours included, for batched, merged and lone meshes alike.
  settings().fog = true;
  settings().fogStart = 4;
  settings().fogEnd = 30;
  struct Case {
    const char* shader;
    float alpha;
  };
  const Case cases[] = {{"Standard", 1}, {"Unlit", 1}, {"Transparent", 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shader);
    Scene& s = engine.loadEmptyScene("Untextured");
    s.finishBuild();
    Object* camera = s.createObject("Camera");
    camera->setTag("MainCamera");
    camera->add<Camera>();
    s.createObject("Sun")->add<Light>()->transform().setEulerAngles({20, 10, 0});
    s.system<RenderWorld>().settings.fogStart = 4;
    s.system<RenderWorld>().settings.fogEnd = 30;
    std::vector<std::shared_ptr<Material>> materials;
    const std::shared_ptr<Mesh> shapes[] = {makeSphere({1.2f, 24, 16}), makeBox({Vec3(1.5f)}), makeSphere({0.5f, 12, 8})};
    const Vec3 places[] = {{-1, 0, 5}, {1.5f, 0, 9}, {0, -1, 4}};
    for (int i = 0; i < 3; ++i) {
      auto m = Material::create(c.shader, {0.8f, 0.5f - 0.1f * float(i), 0.3f, c.alpha});
      m->setSmoothness(0.9f);
      materials.push_back(m);
      Object* o = s.createObject("Shape");
      o->add<MeshFilter>(shapes[i]);
      o->add<MeshRenderer>(m, i == 1);  // a batched box, a lone big sphere, a merged small one
      o->transform().setPosition(places[i]);
    }
    const CapturedImage plain = draw();
    auto white = Texture::create(4, 4);
    white->fill({1, 1, 1, 1});
    for (auto& m : materials) m->setMainTexture(white);
    const CapturedImage textured = draw();
    ASSERT_EQ(plain.rgba.size(), textured.rgba.size());
    int worst = 0;
    for (std::size_t i = 0; i < plain.rgba.size(); ++i) worst = std::max(worst, std::abs(int(plain.rgba[i]) - int(textured.rgba[i])));
    EXPECT_LE(worst, 1);
    // The big sphere, left of the centre, shows its own colour, not the sky's.
    const Vec4 onSphere = pixel(plain, plain.width * 2 / 5, plain.height / 2);
    EXPECT_GT(onSphere.r, onSphere.b + 0.1f);
  }
}

TEST_F(RenderPixels, SmallMovingMeshesShareDrawCalls) {
  GL_OR_SKIP();
  auto material = Material::create("Standard", {0.9f, 0.9f, 0.2f, 1});
  auto yellowPixels = [](const CapturedImage& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const Vec4 p = pixel(img, x, y);
        n += p.r > 0.4f && p.g > 0.4f && p.b < 0.6f * p.r;
      }
    return n;
  };
  auto sphereAt = [&](Vec3 at) {
    Object* o = scene->createObject("Moving");
    o->add<MeshFilter>(makeSphere({0.3f, 12, 8}));
    o->add<MeshRenderer>(material);
    o->transform().setPosition(at);
    return o;
  };
  Object* alone = sphereAt({0, 0, 12});
  const int one = yellowPixels(draw());
  ASSERT_GT(one, 10) << "one sphere shows";
  scene->destroy(alone);
  for (int i = 0; i < 60; ++i) sphereAt({float(i % 10) - 4.5f, float(i / 10) - 2.5f, 12});
  const int all = yellowPixels(draw());
  EXPECT_LE(window->renderer().lastFrame().drawCalls, 2);
  // Merged or not, every sphere is drawn.
  EXPECT_NEAR(all, 60 * one, 60 * one / 4);
}

TEST_F(RenderPixels, ABrokenMeshDrawsNothingAndHarmsNothing) {
  GL_OR_SKIP();
  auto mesh = makeBox({Vec3(2)});
  mesh->indices.push_back(9999);
  mesh->indices.push_back(1);
  mesh->indices.push_back(2);
  mesh->markChanged();
  Object* o = scene->createObject("Broken");
  o->add<MeshFilter>(mesh);
  o->add<MeshRenderer>(Material::create("Standard", {1, 0, 0, 1}));
  o->transform().setPosition({0, 0, 5});
  const Vec4 c = centre(draw());
  EXPECT_LT(c.r, c.b);  // sky, not the box
}

TEST_F(RenderPixels, ScreenshotsAreWrittenAsPngFiles) {
  GL_OR_SKIP();
  box({0, 0, 5}, {0.9f, 0.1f, 0.1f, 1}, Vec3(2));
  const auto dir = std::filesystem::temp_directory_path() / ("sd_shots_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(window->writeScreenshot(engine, dir / "a.png"));
  auto t = Texture::fromFile(dir / "a.png");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 320);
  EXPECT_EQ(t->height(), 180);
  EXPECT_GT(t->getPixel(160, 90).r, 0.5f);
  // F12 puts a picture of the next frame into the player's data folder.
  engine.app().setPersistentDataPath(dir);
  engine.input().setKey(Key::F12, true);
  engine.step(0.02f);
  engine.input().setKey(Key::F12, false);
  int shots = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind("screenshot-", 0) == 0) ++shots;
  EXPECT_EQ(shots, 1);
  std::filesystem::remove_all(dir);
}

TEST(RenderShaders, CompileForOpenGlEs3) {
  Log::instance().setConsoleLevel(LogLevel::Error);
  WindowDef def;
  def.offscreen = true;
  def.gles = true;
  def.width = 64;
  def.height = 64;
  auto context = GlContext::create(def);
  if (!context) GTEST_SKIP() << "no OpenGL ES 3.0 context could be made";
  std::string log;
  EXPECT_TRUE(RenderPrograms::build(true, log)) << log;
}

TEST_F(RenderPixels, AScaledSceneFillsTheWholeScreenAndKeepsItsPicture) {
  GL_OR_SKIP();
  box({0, 0, 5}, {0.9f, 0.1f, 0.1f, 1}, Vec3(2));
  const CapturedImage full = draw();
  window->renderer().setResolutionScale(0.5f);
  const CapturedImage half = draw();
  EXPECT_EQ(window->renderer().sceneSize(), Vec2(160, 90));
  window->renderer().setResolutionScale(1);
  ASSERT_EQ(half.width, full.width);
  ASSERT_EQ(half.height, full.height);
  // The box in the middle and the sky in the corners look the same; only edges soften.
  for (auto [x, y] : {std::pair{half.width / 2, half.height / 2}, {4, half.height - 4}, {half.width - 4, half.height - 4}}) {
    const Vec4 a = pixel(full, x, y), b = pixel(half, x, y);
    EXPECT_NEAR(a.r, b.r, 0.06f) << x << "," << y;
    EXPECT_NEAR(a.b, b.b, 0.06f) << x << "," << y;
  }
  EXPECT_EQ(ScaledSceneTarget::scaledSize({1280, 720}, 0.5f), Vec2(640, 360));
  EXPECT_EQ(ScaledSceneTarget::scaledSize({1280, 720}, 0.01f), Vec2(320, 180));
  EXPECT_EQ(ScaledSceneTarget::scaledSize({1280, 720}, std::nanf("")), Vec2(1280, 720));
}

TEST_F(RenderPixels, OverlaysStayOverTheSceneAtEveryScale) {
  GL_OR_SKIP();
  box({0, 0, 5}, {0.9f, 0.1f, 0.1f, 1}, Vec3(2));
  // A white bar over the left quarter, drawn as the UI draws: collected, then sent with end().
  const auto white = Texture::create(1, 1);
  white->setPixel(0, 0, Vec4(1));
  engine.module<ScreenOverlays>().add(0, "bar", [&](Renderer& r, Scene&, bool) {
    const Vec2 fb = r.framebufferSize();
    const Vec2 corners[4] = {{0, 0}, {fb.x / 4, 0}, {fb.x / 4, fb.y}, {0, fb.y}};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    r.sprites().begin(fb);
    r.sprites().image(white, corners, uvs, Vec4(1));
    r.sprites().end();
  }, false);
  for (float scale : {1.0f, 0.85f, 0.5f}) {
    window->renderer().setResolutionScale(scale);
    const CapturedImage img = draw();
    const Vec4 bar = pixel(img, img.width / 8, img.height / 2), box = centre(img);
    EXPECT_GT(bar.g, 0.95f) << "scale " << scale;
    EXPECT_GT(box.r, 0.5f) << "scale " << scale;
    EXPECT_LT(box.g, 0.25f) << "scale " << scale;
  }
  window->renderer().setResolutionScale(1);
}

TEST_F(RenderPixels, TheProgramsWarmUpLeavesNoMark) {
  GL_OR_SKIP();
  // Each program is drawn once in each of its states for the driver's sake; not a pixel may change,
  // whatever the screen held (the sky's program would cover it all).
  std::string log;
  auto programs = RenderPrograms::build(false, log);
  ASSERT_TRUE(programs) << log;
  GpuResources resources;
  ProgramWarmUp warmUp(resources, *programs);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, 320, 180);
  glClearColor(0.2f, 0.4f, 0.6f, 1);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const std::vector<std::uint8_t> before = window->renderer().readPixels();
  int steps = 0;
  while (warmUp.step(1)) ++steps;
  EXPECT_TRUE(warmUp.done());
  EXPECT_GT(steps, 10);
  EXPECT_EQ(window->renderer().readPixels(), before);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
}
