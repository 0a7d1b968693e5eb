// Replays in the gameplay scene: the run's recorder, the viewer with its screen and camera, and the
// WATCH REPLAY buttons on the fail and complete panels.
#pragma once

#include <filesystem>
#include <string>

namespace eng {
class Engine;
class Scene;
}  // namespace eng
class MAPlayUI;
class CountDown;
struct GamePlayWorld;
struct ReplayHeader;

void addReplays(eng::Scene& scene, MAPlayUI& controller, CountDown& countDown, const GamePlayWorld& world);
/// The course the store has chosen, as a replay names it (mode, level and the hash of its file).
ReplayHeader chosenCourseIdentity(eng::Engine& engine);
/// Why a replay cannot be shown in this game (its course is missing or not the one it was driven on);
/// empty when it can.
std::string replayCourseProblem(eng::Engine& engine, const ReplayHeader& header);
/// Reads a replay file for the viewer and chooses its course, so the gameplay scene opens on it with the
/// viewer showing the run; returns why it cannot (damaged, foreign, future or other-course files).
class ReplayViewer;
/// Opens a replay file in the viewer of the running scene; a file that cannot be shown leaves a notice
/// and a log line, and the game goes on.
void openReplayFileInViewer(ReplayViewer& viewer, const std::filesystem::path& file);
std::string prepareReplayFile(eng::Engine& engine, const std::filesystem::path& file);
