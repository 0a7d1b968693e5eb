// Scenario commands for the course editor, so tests and bug reports can build a course from nothing:
//   editor new NAME | editor open FILE | editor save | editor undo | editor redo
//   editor insert INDEX|end KIND          a piece before INDEX (0-based; end: before the finish)
//   editor item PIECE KIND AT             an item on a piece, AT metres along it
//   editor set PIECE[.ITEM]|course ATTRIBUTE VALUE|WORD
//   editor delete PIECE[.ITEM] | editor move FROM TO | editor duplicate PIECE
//   editor select PIECE[.ITEM]|course
//   expect editor pieces N | piece INDEX KIND | selected PIECE[.ITEM]|course | saved | unsaved
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace eng {
class Engine;
class ScriptRunner;
}  // namespace eng

void addEditorScriptCommands(eng::ScriptRunner& runner);
/// `--edit [FILE]`: readies the editor on a new course or the file. A damaged file opens with what could
/// be read (its message on the editor's status line); the error text when nothing could be read.
std::string prepareEditor(eng::Engine& engine, const std::optional<std::filesystem::path>& file);
