// "TestTrack": a long flat straight with the vehicle stored under "MNum", its chase camera and the
// keyboard; for handling checks, scenario scripts and camera screenshots away from any course.
#pragma once

namespace eng {
class Scene;
}

void buildTestTrackScene(eng::Scene& scene);
