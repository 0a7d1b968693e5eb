#include "editor/CourseDocument.h"

#include <utility>

#include <pugixml.hpp>

CourseDocument::CourseDocument() : xml_(std::make_unique<pugi::xml_document>()) {}
CourseDocument::~CourseDocument() = default;
CourseDocument::CourseDocument(const CourseDocument& o)
    : xml_(std::make_unique<pugi::xml_document>()), course_(o.course_), firstChanged_(o.firstChanged_) {
  xml_->reset(*o.xml_);
}
CourseDocument& CourseDocument::operator=(const CourseDocument& o) {
  if (this != &o) {
    xml_->reset(*o.xml_);
    course_ = o.course_;
    firstChanged_ = o.firstChanged_;
  }
  return *this;
}
CourseDocument::CourseDocument(CourseDocument&&) noexcept = default;
CourseDocument& CourseDocument::operator=(CourseDocument&&) noexcept = default;

CourseDocument CourseDocument::blank(std::string name) {
  CourseDocument d;
  d.course_.name = std::move(name);
  return d;
}
CourseOpenResult CourseDocument::open(const std::filesystem::path&) { return {CourseDocument(), "not yet"}; }
CourseOpenResult CourseDocument::fromText(std::string_view, std::string_view) { return {CourseDocument(), "not yet"}; }
std::string CourseDocument::text() const { return {}; }
bool CourseDocument::insertPiece(std::size_t, PieceKind) { return false; }
bool CourseDocument::insertItem(std::size_t, ItemKind, float) { return false; }
bool CourseDocument::removePiece(std::size_t) { return false; }
bool CourseDocument::removeItem(std::size_t, std::size_t) { return false; }
bool CourseDocument::movePiece(std::size_t, std::size_t) { return false; }
bool CourseDocument::duplicatePiece(std::size_t) { return false; }
bool CourseDocument::setPieceValue(std::size_t, std::string_view, float) { return false; }
bool CourseDocument::clearPieceValue(std::size_t, std::string_view) { return false; }
bool CourseDocument::setItemValue(std::size_t, std::size_t, std::string_view, float) { return false; }
bool CourseDocument::setWord(std::optional<std::size_t>, std::optional<std::size_t>, std::string_view, std::string_view) { return false; }
bool CourseDocument::setCourseValue(std::string_view, float) { return false; }
bool CourseDocument::rename(std::string) { return false; }
void CourseDocument::replaceWith(CourseDocument other) { *this = std::move(other); }
std::optional<std::size_t> CourseDocument::takeFirstChangedPiece() { return std::exchange(firstChanged_, std::nullopt); }
