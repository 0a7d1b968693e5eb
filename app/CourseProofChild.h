// The program's side of the editor's proof: `--prove-course FILE --driver auto|keys [--vehicle N]` plays
// the file headless with the course tool's run and says how it goes on standard output, one line at a
// time (CourseProofLines), for the editor to read while its frames go on.
#pragma once

#include <filesystem>

struct Options;

/// Exit status 0 when the driver finished, 1 when it did not, 2 when the course could not be played.
int proveCourse(const std::filesystem::path& dataFolder, const Options& options);
