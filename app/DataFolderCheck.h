// Whether the folder that keeps the player's progress can be used: made if missing, a folder, and
// writable. Checked before anything is played, so a session is never played only to be lost.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

/// The problem, saying where the folder is and what to do; nothing when it can be used.
std::optional<std::string> dataFolderProblem(const std::filesystem::path& folder);
