// A car on flat ground and on a ramp: throttle, brakes, reverse, steering, handbrake and the game's duties.
#include "tests/packages/cars/CarFixture.h"

#include "packages/cars/CarCamera.h"
#include "engine/physics/WheelCollider.h"
#include "packages/cars/Drivetrain.h"

#include <cmath>

using cars::CarSettings;

namespace {
// The driven wheels' spin when rolling at a speed on tyres of this radius.
float rollingRpm(const CarSettings& s, float kmh) { return kmh / 3.6f / (6.2831853f * s.wheelRadius) * 60.0f; }
}  // namespace

// update takes the step in seconds, the throttle, the reverse flag, the driven wheels' rpm and the
// speed in km/h. The box keeps its gear between calls, so the calls below build on each other and
// their order matters.
TEST(Drivetrain, GearsRiseWithSpeedAndTheLimiterCutsTorque) {
  CarSettings s;
  cars::Drivetrain d(s);
  auto out = d.update(0.02f, 1, false, 0, 0);
  EXPECT_EQ(out.gear, 1);
  EXPECT_GT(out.wheelTorque, 0);
  EXPECT_GE(out.rpm, s.idleRpm);
  // A speed that would over-rev first gear moves up a gear.
  const float overRevKmh = s.maxRpm / (s.gearRatios[0] * s.finalDrive) / 60.0f * 6.2831853f * s.wheelRadius * 3.6f;
  // overRevKmh runs the gearing backwards: maxRpm over first gear's total ratio gives wheel rpm,
  // and circumference and units turn that into km/h. At that speed first gear would sit exactly at
  // maxRpm, and a single update has to be enough to leave it.
  out = d.update(0.02f, 1, false, rollingRpm(s, overRevKmh), overRevKmh);
  EXPECT_EQ(out.gear, 2);
  // The wheel rpm is a fixed 100 instead of the rolling value, while the speed is 1 km/h past
  // topSpeedKmh. The torque has to be exactly zero, not merely reduced.
  out = d.update(0.02f, 1, false, 100, s.topSpeedKmh + 1);
  EXPECT_EQ(out.wheelTorque, 0) << "no drive past the limiter";
  // In reverse, wheel rpm and speed are both passed as negative numbers, and the torque comes back
  // negative to push the car backwards.
  out = d.update(0.02f, 1, true, -50, -2);
  EXPECT_EQ(out.gear, -1);
  EXPECT_LT(out.wheelTorque, 0);
  EXPECT_LT(cars::steerLimit(s, s.topSpeedKmh), cars::steerLimit(s, 0));
}

TEST(Drivetrain, WheelSpinAtALaunchNeitherShiftsNorRevsTheCounterToTheTop) {
  CarSettings s;
  cars::Drivetrain d(s);
  // The driven wheels spin four times faster than the car rolls at 18 km/h.
  cars::Drivetrain::Output out;
  // Fifty updates make one second, long enough for a wrong upshift or climbing revs to show. The
  // wheel rpm alone would suggest 4 * 18 = 72 km/h, so a box led by it would see a quite different
  // speed from the true 18.
  for (int i = 0; i < 50; ++i) out = d.update(0.02f, 1, false, 4 * rollingRpm(s, 18), 18);
  EXPECT_EQ(out.gear, 1) << "wheel spin is not speed";
  EXPECT_LT(out.rpm, 0.75f * s.maxRpm);
  // Reversing at walking pace with the wheels spinning.
  cars::Drivetrain r(s);
  // A fresh drivetrain keeps the forward run's gear out of this one. Here the wheels claim 30 km/h
  // backwards against a real 5.
  for (int i = 0; i < 50; ++i) out = r.update(0.02f, 1, true, -6 * rollingRpm(s, 5), -5);
  EXPECT_EQ(out.gear, -1);
  EXPECT_LT(out.rpm, 0.6f * s.maxRpm) << "reversing slowly does not scream";
}

TEST(Drivetrain, NeverHuntsBetweenGearsAsSpeedRisesAndFalls) {
  CarSettings s;
  cars::Drivetrain d(s);
  // Speed up from rest to top speed and back down: the gears only rise on the way up and only fall
  // on the way down, and every gear is used.
  int last = 1, highest = 1;
  bool rose = true, fell = true;
  // 0.05 km/h per 0.02 s update is a gentle 2.5 km/h per second, so the sweep passes slowly
  // through each shift point instead of jumping over it.
  for (float v = 0; v < s.topSpeedKmh; v += 0.05f) {
    const int g = d.update(0.02f, 0.7f, false, rollingRpm(s, v), v).gear;
    // Once false, the flag stays false, so a single downshift anywhere on the way up fails the
    // test.
    rose = rose && g >= last;
    last = g;
    highest = std::max(highest, g);
  }
  EXPECT_TRUE(rose);
  EXPECT_GE(highest, int(s.gearRatios.size()) - 1);
  // The drivetrain and last carry over from the climb, so the first comparison here is against the
  // gear reached at the top.
  for (float v = s.topSpeedKmh; v > 0; v -= 0.05f) {
    const int g = d.update(0.02f, 0.7f, false, rollingRpm(s, v), v).gear;
    fell = fell && g <= last;
    last = g;
  }
  EXPECT_TRUE(fell);
  EXPECT_EQ(last, 1);
  // Dithering around each shift point never shifts back and forth.
  for (float base : {18.0f, 22.0f, 45.0f, 70.0f, 100.0f}) {
    // Each base speed gets its own drivetrain, brought up from rest, so that the gear it starts
    // dithering in is the one a real acceleration would have left it in.
    cars::Drivetrain h(s);
    for (float v = 0; v < base; v += 0.05f) h.update(0.02f, 1, false, rollingRpm(s, v), v);
    int flips = 0, gear = h.gear();
    for (int i = 0; i < 400; ++i) {
      // The speed swings 2 km/h either way. One swing takes about 126 updates (2 pi / 0.05), so
      // 400 updates cross a nearby shift point several times in both directions.
      const float v = base + 2.0f * std::sin(float(i) * 0.05f);
      const auto out = h.update(0.02f, 1, false, rollingRpm(s, v), v);
      if (out.gear != gear) {
        ++flips;
        gear = out.gear;
      }
    }
    // One change is allowed because the first upward swing may complete a shift that was due.
    // Going up and back again already counts as two and fails.
    EXPECT_LE(flips, 1) << "around " << base << " km/h";
  }
}

TEST(Steering, TheLockNarrowsWithSpeedToWhatTheTyresHold) {
  CarSettings s;
  EXPECT_FLOAT_EQ(cars::steerLimit(s, 0), s.maxSteer);
  EXPECT_LT(cars::steerLimit(s, 60), cars::steerLimit(s, 20));
  // The limits are in degrees.
  EXPECT_LT(cars::steerLimit(s, 110), 4.0f) << "a few degrees at 110 km/h";
  EXPECT_LT(cars::steerLimit(s, 110), cars::handbrakeSteerLimit(s, 110)) << "the handbrake opens the lock";
  CarSettings grippy = s;
  // Only the sideways grip differs between the two settings, so a wider lock at 110 km/h can come
  // from nothing else.
  grippy.sidewaysGrip *= 1.5f;
  EXPECT_GT(cars::steerLimit(grippy, 110), cars::steerLimit(s, 110)) << "more grip, more lock";
}

TEST_F(CarFixture, ThrottleAcceleratesBrakeStopsAndBrakeAtRestReverses) {
  flatGround();
  spawn(CarSettings{});
  start();
  EXPECT_NEAR(speedKmh(), 0, 0.5);
  // drive takes throttle, brake, steering, handbrake and the seconds to hold them, in the same
  // order as the fields given to overrideInput.
  drive(1, 0, 0, false, 5);
  const float after5 = speedKmh();
  EXPECT_GT(after5, 50);
  // The 3 km/h on top leaves room for a small overshoot past the speed at which the limiter cuts
  // the drive.
  EXPECT_LT(after5, CarSettings{}.topSpeedKmh + 3);
  EXPECT_NEAR(position().x, 0, 1.0) << "straight on flat ground";
  float stoppedAfter = -1;
  // The brake is set once and the engine stepped by hand, so that the stopping time can be read to
  // within one step.
  car.controller->overrideInput({0, 1, 0, false});
  for (int i = 0; i < 200 && stoppedAfter < 0; ++i) {
    engine.step(kDt);
    // The loop ends at 2 km/h, not at zero: a brake held at a standstill turns into reverse, so
    // the speed could pass through zero between two steps. If the car does not stop within 200
    // steps, stoppedAfter keeps its -1 and the check below fails.
    if (std::abs(speedKmh()) < 2) stoppedAfter = float(i + 1) * kDt;
  }
  EXPECT_GT(stoppedAfter, 0) << "braking stops it";
  EXPECT_LT(stoppedAfter, 3.0f);
  drive(0, 1, 0, false, 3);
  EXPECT_LT(speedKmh(), -5) << "holding the brake at a standstill reverses";
  EXPECT_EQ(car.controller->gear(), -1);
}

TEST_F(CarFixture, SteeringTurnsAndTheHandbrakeSlides) {
  flatGround();
  spawn(CarSettings{});
  start();
  drive(1, 0, 0, false, 3);
  drive(0.6f, 0, 1, false, 2);
  const float turned = heading();
  // The two bounds reject a left turn however the heading wraps: -60 misses the lower one and 300
  // the upper one.
  EXPECT_GT(turned, 20);
  EXPECT_LT(turned, 200) << "a right turn turns right";
  // Two seconds with the wheel straight let the turn die away, so the slide measured next belongs
  // to the handbrake.
  drive(0.8f, 0, 0, false, 2);
  drive(0, 0, -1, true, 1);
  // The dot product with the car's right axis keeps only the part of the velocity that runs across
  // the body. Its sign depends on the side, hence the absolute value.
  const float slide = std::abs(glm::dot(car.body->velocity(), car.controller->transform().right()));
  EXPECT_GT(slide, 1.0) << "the rear steps out under the handbrake";
}

TEST_F(CarFixture, ClimbsARampAndLandsAJumpUpright) {
  flatGround();
  // A 12-degree ramp ending 2 m up, with flat ground beyond.
  box("Ramp", {0, 1.0f, 40}, {8, 0.5f, 10}, {-12, 0, 0});
  spawn(CarSettings{});
  start();
  drive(1, 0, 0, false, 6);
  drive(0, 0, 0, false, 4);
  // The ramp is centred at z = 40 and 10 m long, so it ends near z = 45, and 50 is clearly past
  // it.
  EXPECT_GT(position().z, 50) << "went up and over the ramp";
  const eng::Vec3 up = car.controller->transform().up();
  // up.y is the cosine of the tilt, so 0.9 allows about 26 degrees from upright. A car on its side
  // reads about 0 and one on its roof about -1.
  EXPECT_GT(up.y, 0.9f) << "landed on its wheels";
}

// mydrift is a static flag that works as a one-shot request. The controller picks it up, lowers
// it, takes control from the player and sets a steering input of 0.5, all within the 0.04 s run
// below.
TEST_F(CarFixture, FinishStopTakesControlAndClears) {
  flatGround();
  spawn(CarSettings{});
  start();
  drive(1, 0, 0, false, 3);
  cars::CarController::mydrift = true;
  run(0.04f);
  EXPECT_FALSE(cars::CarController::mydrift);
  EXPECT_FALSE(car.controller->playerControl());
  EXPECT_FLOAT_EQ(car.controller->steeringInput(), 0.5f);
  car.controller->overrideInput({1, 0, 0, false});  // the player's input no longer counts
  run(4);
  // The override above asks for full throttle, so a car that has nearly stopped after four seconds
  // shows that the controller ignored it.
  EXPECT_LT(std::abs(speedKmh()), 3);
}

TEST_F(CarFixture, CameraReverseShortensTheChaseToEighteenAndClears) {
  flatGround();
  auto* booost = scene->createObject("Boost");
  // The marker below is a child of the object carrying this tag, and it has to be switched off
  // soon after the request.
  booost->setTag("booost");
  auto* marker = scene->createObject("Marker", booost);
  auto* controller = spawn(CarSettings{});
  auto* camObject = scene->createObject("drivecam");
  auto* camera = camObject->add<cars::CarCamera>();
  camera->target = &controller->object();
  camera->distance = 21;  // farther than the default, so the close-in takes a few frames
  controller->followCamera = camera;
  start();
  controller->camreverser = true;
  run(0.1f);
  EXPECT_FALSE(marker->activeSelf());
  // After 0.1 s the flag is still up because the camera is on its way from 21 to 18. It drops once
  // the distance has arrived, so it also tells whether the move is still going on.
  EXPECT_TRUE(controller->camreverser);
  run(1.0f);
  EXPECT_FALSE(controller->camreverser);
  EXPECT_LE(camera->distance, 18.0f);
  // Together the two bounds allow the last step to pass 18 by less than 0.2.
  EXPECT_GT(camera->distance, 17.8f);
}

// The flag is static and outlives a scene. Raised before the car starts it is dropped, whereas
// FinishStopTakesControlAndClears raises it after the start and has it obeyed.
TEST_F(CarFixture, AFinishStopLeftFromThePreviousSceneDoesNotReachTheNextCar) {
  flatGround();
  cars::CarController::mydrift = true;  // raised in a scene whose vehicle had no car controller
  spawn(CarSettings{});
  start();
  EXPECT_FALSE(cars::CarController::mydrift);
  EXPECT_TRUE(car.controller->playerControl());
}

namespace {
// Each call to tap builds its own ground and car in the current scene, so a test that calls it
// twice has to switch to a fresh scene in between.
struct Taps : CarFixture {
  // Full throttle up to the speed, then a full left tap of the given length with the speed held;
  // returns the largest heading change on the way (degrees) and the largest sideways speed.
  std::pair<float, float> tap(float kmh, float seconds) {
    flatGround();
    spawn(CarSettings{});
    start();
    // The cap of 2000 steps ends the loop even if the car cannot reach the speed.
    for (int i = 0; i < 2000 && speedKmh() < kmh; ++i) drive(1, 0, 0, false, kDt);
    const float before = heading();
    float worst = 0, sideways = 0;
    // The watch lasts three seconds whatever the length of the tap, so a swing or spin that
    // develops after the release is caught too.
    for (int i = 0; i < int(3 / kDt); ++i) {
      // A simple speed hold: 0.3 throttle at the target, plus a quarter for each km/h missing. At
      // 108 of 110 km/h it gives 0.5 + 0.3 = 0.8, and from 1.2 km/h over the target it gives none.
      const float throttle = std::clamp((kmh - speedKmh()) / 4.0f + 0.3f, 0.0f, 1.0f);
      // The small margin keeps float rounding from adding one more steering step when the tap is a
      // whole number of steps long.
      drive(throttle, 0, float(i) * kDt < seconds - 1e-4f ? -1.0f : 0.0f, false, kDt);
      // This gives the shortest angle between the headings across the 0/360 seam. From 5 to 355:
      // 350 + 540 = 890, modulo 360 is 170, minus 180 is -10, so 10 degrees and not 350.
      worst = std::max(worst, std::abs(std::fmod(heading() - before + 540.0f, 360.0f) - 180.0f));
      sideways = std::max(sideways, std::abs(glm::dot(car.body->velocity(), car.controller->transform().right())));
    }
    return {worst, sideways};
  }
};
}  // namespace

TEST_F(Taps, AFullTapAtSpeedIsACorrectionNotASpin) {
  const auto [turned, sideways] = tap(110, 0.3f);
  EXPECT_GT(turned, 1.0f) << "it does turn";
  EXPECT_LT(turned, 15.0f);
  EXPECT_LT(sideways, 4.0f) << "no slide";
}

TEST_F(Taps, ASteeringTapRampsIn) {
  const float shortTap = tap(110, 0.1f).first;
  // The fixture's scene pointer has to move along, so that the second ground and car are built in
  // the new scene, away from the first ones.
  scene = &engine.loadEmptyScene("CarTest2");
  const float longTap = tap(110, 0.3f).first;
  // With the full lock there at once, three times the tap would turn the car about three times as
  // far. A lock that builds up gives more than that, about nine times for a steady ramp.
  EXPECT_LT(shortTap * 3, longTap) << "a tenth of a second asks for a part of the lock only";
}

TEST_F(CarFixture, TheHandbrakeStillTurnsTheCarAtSpeed) {
  flatGround();
  spawn(CarSettings{});
  start();
  for (int i = 0; i < 2000 && speedKmh() < 70; ++i) drive(1, 0, 0, false, kDt);
  const float before = heading();
  drive(0, 0, 1, true, 1.0f);
  drive(0, 0, 0, false, 1.0f);
  // Wrapping into 0 to 360 keeps the direction: a drift of 10 degrees to the left reads as 350 and
  // fails the upper bound.
  const float turned = std::fmod(heading() - before + 360.0f, 360.0f);
  EXPECT_GT(turned, 30.0f) << "a handbrake turn turns";
  EXPECT_LT(turned, 200.0f);
}

TEST_F(CarFixture, WhileTheInputRuleHoldsTheCarBrakesAndHeldKeysCountOnceItLetsGo) {
  flatGround();
  spawn(CarSettings{});
  bool allowed = false;
  // The flag is captured by reference, so assigning allowed later changes the rule without
  // installing it again.
  car.controller->inputAllowed = [&] { return allowed; };
  start();
  const eng::Vec3 at = position();
  drive(1, 0, 1, false, 3);
  EXPECT_TRUE(car.controller->inputHeld());
  EXPECT_LT(glm::length(position() - at), 0.5f) << "full throttle against the rule moves nothing";
  drive(0, 1, 0, false, 3);
  EXPECT_GT(speedKmh(), -1.0f) << "a held brake at a standstill does not reverse while held";
  allowed = true;
  drive(1, 0, 0, false, 2);
  EXPECT_FALSE(car.controller->inputHeld());
  EXPECT_GT(speedKmh(), 20) << "the throttle still held drives from the moment the rule lets go";
  // Held again at speed (a pause): it stops instead of driving on.
  allowed = false;
  drive(1, 0, 0, false, 4);
  EXPECT_LT(std::abs(speedKmh()), 3);
}

TEST_F(CarFixture, TheChaseCameraSitsCloseLowAndNeverBehindAWall) {
  flatGround();
  auto* controller = spawn(CarSettings{});
  auto* camera = scene->createObject("drivecam")->add<cars::CarCamera>();
  camera->target = &controller->object();
  start();
  // The offset is in world axes. The car faces +z and stays in place here, so a negative z means
  // behind it.
  const auto toCar = [&] { return camera->transform().position() - controller->transform().position(); };
  EXPECT_LT(glm::length(toCar()), 8.0f) << "close enough for the car to fill the lower middle";
  EXPECT_LT(toCar().y, 3.0f) << "low enough to judge a jump";
  EXPECT_LT(toCar().z, -3.0f) << "behind the car";
  const float chase = glm::length(toCar()), chaseHeight = toCar().y;
  camera->switchView();
  run(2);
  EXPECT_GT(glm::length(toCar()), chase * 1.5f) << "the second view is clearly farther";
  EXPECT_GT(toCar().y, chaseHeight * 1.8f) << "and higher";
  while (camera->view != cars::CarCamera::View::Chase) camera->switchView();
  // A wall right behind the car: the camera stops in front of it instead of looking through it.
  box("Wall", {0, 3, -3.5f}, {12, 6, 1});
  run(1);
  // The wall is 1 m thick and centred at z = -3.5, so its near face lies at -3. The camera stood
  // farther back than that before, which means the wall really cuts its line and it must now fit
  // between face and car.
  EXPECT_GT(camera->transform().position().z, -3.0f);
  EXPECT_LT(camera->transform().position().z, 0.0f);
}

TEST_F(CarFixture, TheChaseCameraKeepsUpWithACarInTheAir) {
  flatGround();
  auto* controller = spawn(CarSettings{});
  auto* camera = scene->createObject("drivecam")->add<cars::CarCamera>();
  camera->target = &controller->object();
  start();
  const float resting = glm::length(camera->transform().position() - controller->transform().position());
  // Thrown forward and up, as off a kicker with a boost.
  car.body->setVelocity({0, 12, 35});
  float farthest = 0;
  // Thrown up at 12 m/s, a car under ordinary gravity stays up for about 2.4 s, so it is in the
  // air for the whole watch.
  for (int i = 0; i < int(2.0f / kDt); ++i) {
    run(kDt);
    // The peak is taken on each step, because a camera that falls behind and catches up later
    // would look fine at the end.
    farthest = std::max(farthest, glm::length(camera->transform().position() - controller->transform().position()));
  }
  EXPECT_LT(farthest, resting * 1.3f) << "never left far behind";
}

TEST_F(CarFixture, AChaseCameraDoesNotFollowAFallingCarBelowTheRoad) {
  // The deck's top is at y = 20 and its sides at x = 4 and -4. At 12 m/s sideways the car is over
  // the edge in about a third of a second.
  box("Deck", {0, 19.5f, 0}, {8, 1, 60});
  auto* controller = spawn(CarSettings{}, {0, 20.05f, 0});
  auto* camera = scene->createObject("drivecam")->add<cars::CarCamera>();
  camera->target = &controller->object();
  start();
  // Pushed off the deck's side: it falls for three seconds.
  car.body->setVelocity({12, 0, 8});
  float lowest = 1e9f;
  for (int i = 0; i < int(3.0f / kDt); ++i) {
    run(kDt);
    lowest = std::min(lowest, camera->transform().position().y);
  }
  // This has to hold first: with the car still on the deck, the camera's height would prove
  // nothing.
  ASSERT_LT(position().y, 0.0f) << "the car has fallen well below the deck";
  EXPECT_GT(lowest, 20.5f) << "the camera stays above the road";
}

TEST_F(CarFixture, InTheAirTheRevCounterKeepsToTheSpeedAndTheWheelsGetNoDrive) {
  flatGround();
  spawn(CarSettings{});
  start();
  for (int i = 0; i < 2000 && speedKmh() < 80; ++i) drive(1, 0, 0, false, kDt);
  const float onGround = car.controller->rpm();
  // Thrown up with the throttle still down.
  car.body->setPosition(position() + eng::Vec3(0, 30, 0));
  drive(1, 0, 0, false, 2 * kDt);  // the wheels notice on the next step
  float highest = 0;
  // A fall from 30 m takes about 2.5 s, so the 1.2 s watched here end well before the landing.
  for (int i = 0; i < int(1.2f / kDt); ++i) {
    drive(1, 0, 0, false, kDt);
    ASSERT_FALSE(car.controller->groundedRL) << "still in the air";
    highest = std::max(highest, car.controller->rpm());
  }
  EXPECT_LT(highest, onGround + 800) << "no soaring revs in the air";
  for (auto* w : car.wheels) EXPECT_EQ(w->motorTorque, 0.0f);
}

TEST_F(CarFixture, TheAirPitchHoldFadesAPitchSpinInTheAirOnlyAndLeavesTheRoll) {
  flatGround();
  CarSettings held;
  held.airPitchHold = 6;
  // Index 0 holds the result for the default settings, index 1 the one with airPitchHold set.
  float x = 0, pitch[2], roll[2];
  int n = 0;
  for (const CarSettings& s : {CarSettings{}, held}) {
    // The cars spawn 20 m apart so that the second does not meet the first, and 60 m up so that
    // half a second of falling stays far from the ground.
    spawn(s, {x += 20, 60, 0});
    scene->finishBuild();
    // A turn about the right axis is pitch and one about the forward axis is roll: 2 rad/s of the
    // first and 1 rad/s of the second.
    const eng::Vec3 spin = car.controller->transform().right() * 2.0f + car.controller->transform().forward() * 1.0f;
    car.body->setAngularVelocity(spin);
    run(0.5f);
    const eng::Vec3 w = car.body->angularVelocity();
    pitch[n] = std::abs(glm::dot(w, car.controller->transform().right()));
    // n moves on here, after both arrays have been filled for this car, so this line has to stay
    // last in the loop.
    roll[n++] = std::abs(glm::dot(w, car.controller->transform().forward()));
  }
  EXPECT_GT(pitch[0], 1.5f) << "without the hold the spin carries on";
  EXPECT_LT(pitch[1], 0.2f) << "the pitch spin fades";
  // The roll is compared with the other car's and not with the 1 rad/s it began with, so whatever
  // slows both cars alike does not count.
  EXPECT_NEAR(roll[1], roll[0], 0.25f) << "the roll is left alone";
}

TEST_F(CarFixture, FullLockAtSpeedHoldsACurveACourseCanAskFor) {
  // Courses lay curves of about 90 m radius for 100 km/h (0.9 g); full lock must hold one, and a
  // held key must not tighten it into a spin.
  flatGround();
  spawn(CarSettings{});
  start();
  for (int i = 0; i < 2000 && speedKmh() < 100; ++i) drive(1, 0, 0, false, kDt);
  auto holdSpeed = [&](float steer, float seconds) {
    for (int i = 0; i < int(seconds / kDt); ++i)
      drive(std::clamp((100 - speedKmh()) / 4.0f + 0.3f, 0.0f, 1.0f), 0, steer, false, kDt);
  };
  // The first two seconds bring the car into a steady curve. Only the next two are measured.
  holdSpeed(1, 2);
  const float before = heading();
  holdSpeed(1, 2);
  const float yawRate = glm::radians(std::fmod(heading() - before + 360.0f, 360.0f)) / 2.0f;
  // Radius is speed over yaw rate. At 100 km/h (27.8 m/s), 40 degrees in two seconds is 0.35 rad/s
  // and gives about 80 m. The accepted range of 40 to 90 m corresponds to roughly 80 down to 35
  // degrees.
  const float radius = std::abs(speedKmh()) / 3.6f / yawRate;
  EXPECT_LT(radius, 90.0f) << "tight enough for a course's curve";
  EXPECT_GT(radius, 40.0f) << "no tighter than the tyres hold";
  EXPECT_GT(speedKmh(), 90.0f) << "and the speed is held through it";
  EXPECT_LT(std::abs(glm::dot(car.body->velocity(), car.controller->transform().right())), 3.0f) << "no slide";
}
