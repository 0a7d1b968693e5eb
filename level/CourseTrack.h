// The course of one level object: its laid-out centre line for the autopilot and the tools, and the
// builder that makes its geometry the first time the level is active (inactive levels cost nothing).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "level/CoursePath.h"

class CourseTrack : public eng::Component {
 public:
  std::string_view typeName() const override { return "CourseTrack"; }
  void dumpFields(eng::JsonWriter& j) const override;

  std::string courseName;
  std::string file;
  /// The file could not be read or laid out: the level holds its start deck only.
  bool broken = false;
  std::string error;
  std::shared_ptr<const CourseDef> course;
  std::shared_ptr<const CoursePath> path;
  /// Where the finish trigger stands (the end point), and which way the course arrives there.
  CoursePose finish;
  /// Run once, when the level object is first active.
  std::function<void(CourseTrack&)> build;
  bool built() const { return built_; }

 protected:
  void awake() override;

 private:
  bool built_ = false;
};
