// Course of a level object.
#include "level/CourseTrack.h"

#include "engine/core/JsonWriter.h"

void CourseTrack::awake() {
  if (!build) return;
  // Taken out first: the builder adds objects under this level, and nothing must run it twice.
  auto run = std::move(build);
  build = nullptr;
  run(*this);
  built_ = true;
}

void CourseTrack::dumpFields(eng::JsonWriter& j) const {
  j.key("courseName").value(courseName);
  j.key("broken").value(broken);
  j.key("length").value(double(path ? path->length : 0));
}
