// A player's course kept as its XML document, so the player's comments and the order of attributes
// survive editing; the parsed course is kept in step after each edit. Every edit either leaves a
// document the loader accepts or is refused and changes nothing.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "level/CourseFile.h"
#include "level/CourseRules.h"

namespace pugi {
class xml_document;
class xml_node;
}

struct CourseOpenResult;

class CourseDocument {
 public:
  CourseDocument();
  ~CourseDocument();
  CourseDocument(const CourseDocument&);
  CourseDocument& operator=(const CourseDocument&);
  CourseDocument(CourseDocument&&) noexcept;
  CourseDocument& operator=(CourseDocument&&) noexcept;

  /// start, a straight, the finish: the smallest course the loader accepts.
  static CourseDocument blank(std::string name);
  static CourseOpenResult open(const std::filesystem::path& file);
  /// A damaged text gives the loader's error and a document of whatever could be read (the pieces
  /// before the fault, then a finish).
  static CourseOpenResult fromText(std::string_view text, std::string_view fileName);

  const CourseDef& course() const { return course_; }
  /// Exactly what saving writes; the same document always gives the same text.
  std::string text() const;
  std::string_view name() const { return course_.name; }
  std::size_t pieceCount() const { return course_.pieces.size(); }

  // Edits: false and nothing changed when refused (over the caps, a bad index, an attribute the element
  // does not take, a word it does not know). Numbers are snapped to the rule's step and clamped into
  // its range before they are stored.
  /// Inserts before index (pieceCount() - 1 at most: nothing follows the finish).
  bool insertPiece(std::size_t index, PieceKind kind);
  bool insertItem(std::size_t piece, ItemKind kind, float at);
  /// The finish is never removed.
  bool removePiece(std::size_t index);
  bool removeItem(std::size_t piece, std::size_t item);
  /// Moves a piece so that it ends up at index to; the finish stays last.
  bool movePiece(std::size_t from, std::size_t to);
  /// A copy right after the original (comments and items included).
  bool duplicatePiece(std::size_t index);
  bool setPieceValue(std::size_t piece, std::string_view attribute, float value);
  /// Removes an attribute the piece may leave out (back to its default).
  bool clearPieceValue(std::size_t piece, std::string_view attribute);
  bool setItemValue(std::size_t piece, std::size_t item, std::string_view attribute, float value);
  /// A word attribute: on the course (no piece), a piece (no item) or an item. Theme, time, ground and
  /// surface on the course; surface on a piece; motion on an obstacle.
  bool setWord(std::optional<std::size_t> piece, std::optional<std::size_t> item, std::string_view attribute,
               std::string_view word);
  /// Removes a word attribute, back to what the theme (or the course) gives.
  bool clearWord(std::optional<std::size_t> piece, std::optional<std::size_t> item, std::string_view attribute);
  /// A number on <course> (width).
  bool setCourseValue(std::string_view attribute, float value);
  bool rename(std::string name);
  /// Becomes other (an undo step, a file opened again), marking the first piece that differs as changed.
  void replaceWith(CourseDocument other);

  /// The first piece whose laid-out shape may differ since the last call (rebuild the view from there
  /// on); nullopt when nothing changed.
  std::optional<std::size_t> takeFirstChangedPiece();

 private:
  bool reparse();
  void salvage(const std::string& fallbackName);
  pugi::xml_node root() const;
  pugi::xml_node pieceNode(std::size_t index) const;
  /// The element a word attribute goes on, or none when it does not take it.
  pugi::xml_node wordNode(std::optional<std::size_t> piece, std::optional<std::size_t> item, std::string_view attribute) const;
  bool setNumber(pugi::xml_node node, std::span<const AttributeRule> rules, std::string_view attribute, float value,
                 std::size_t firstChanged);
  bool commit(std::unique_ptr<pugi::xml_document> before, std::size_t firstChanged);
  void markChanged(std::size_t piece);

  std::unique_ptr<pugi::xml_document> xml_;
  CourseDef course_;
  std::optional<std::size_t> firstChanged_;
};

struct CourseOpenResult {
  CourseDocument document;
  /// "FILE:LINE: why", empty when the file was read whole.
  std::string error;
};
