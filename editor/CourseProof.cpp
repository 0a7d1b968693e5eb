#include "editor/CourseProof.h"

CourseProof::CourseProof(std::filesystem::path program) : program_(std::move(program)) {}
CourseProof::~CourseProof() { cancel(); }
bool CourseProof::start(const std::filesystem::path&, int) {
  error_ = "not yet";
  return false;
}
void CourseProof::poll() {}
float CourseProof::progress() const { return 0; }
bool CourseProof::running() const { return false; }
void CourseProof::cancel() {}
std::filesystem::path CourseProof::runningProgram() { return {}; }
