// Course files come from other players: whatever a file holds, opening it gives a document the loader
// accepts (the pieces before a fault), and edits driven by the input's bytes keep it so.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/CourseDocument.h"
#include "level/CourseRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const CourseParseResult whole = parseCourse(text, "fuzz.xml");
  CourseOpenResult opened = CourseDocument::fromText(text, "fuzz.xml");
  // A file the loader refuses always says why.
  if (!whole.course && opened.error.empty()) std::abort();
  CourseDocument& d = opened.document;
  if (!parseCourse(d.text(), "again.xml").course) std::abort();
  // The last bytes steer a few edits.
  const auto pieces = allPieceKinds();
  for (std::size_t i = 0; i < 8 && i < size; ++i) {
    const std::uint8_t b = data[size - 1 - i];
    const std::size_t at = b % (d.pieceCount() + 1);
    switch (b % 5) {
      case 0: d.insertPiece(at, pieces[b % pieces.size()]); break;
      case 1: d.removePiece(at); break;
      case 2: d.duplicatePiece(at); break;
      case 3: d.setPieceValue(at, "length", float(b) * 13); break;
      default: d.insertItem(at, ItemKind::Flag, float(b)); break;
    }
    if (!parseCourse(d.text(), "edited.xml").course) std::abort();
  }
  return 0;
}
