/*
 * Waits, frame by frame, until the controller's RcPanel is active in the hierarchy, then makes one
 * attempt to set the chosen vehicle down at the first sample of the requested piece.
 */
#include "scenes/StartOnPiece.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PlaceAtRest.h"
#include "gameplay/MAPlayUI.h"
#include "level/CourseTrack.h"

namespace {
// The car's own origin sits at its wheels' feet; a little above the road it drops onto it.
constexpr float kAboveRoad = 0.4f;
}  // namespace

void StartOnPiece::update() {
  if (placed_ || !controller || !controller->RcPanel || !controller->RcPanel->activeInHierarchy()) return;
  // Set before the checks below, so a failed attempt logs its error once instead of every frame;
  // placed() is then true as well.
  placed_ = true;
  const CourseTrack* track = nullptr;
  for (const auto& o : scene().objects())
    if (o->activeInHierarchy())
      if (const auto* t = o->get<CourseTrack>(); t && t->path) track = t;
  const int n = controller->modleNum();
  eng::Object* vehicle = n >= 0 && n < int(controller->CarModle.size()) ? controller->CarModle[std::size_t(n)] : nullptr;
  // The last entry of pieceStart is not accepted as a piece: with 5 entries, pieces 0 to 3 pass.
  if (!track || !vehicle || piece + 1 >= track->path->pieceStart.size()) {
    eng::logError("start on piece " + std::to_string(piece) + ": no such piece on the course; the run starts at the start");
    return;
  }
  const CoursePath& path = *track->path;
  const std::size_t at = std::min(path.pieceStart[piece], path.samples.size() - 1);
  const PathSample& s = path.samples[at];
  eng::placeAtRest(*vehicle, s.position + s.up * kAboveRoad, glm::quatLookAtLH(s.forward, s.up));
}

void addStartOnPiece(eng::Scene& scene, MAPlayUI& controller, std::size_t piece) {
  auto* start = scene.createObject("StartOnPiece")->add<StartOnPiece>();
  start->controller = &controller;
  start->piece = piece;
}
