// The course format's own table: which elements exist, which attributes each takes, their ranges and
// the words some of them take. The loader reads files against it and the editor's controls are bounded
// by it, so a value the editor lets through is one the loader accepts.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "level/CourseFile.h"

struct AttributeRule {
  std::string_view name;
  bool required;
  float min, max;
  /// The grain an editor moves the value by (0: any value).
  float step;
  /// What a new element gets when it must say this attribute (and what the course means when it does not).
  float fallback;
};

/// A piece's attributes: its own first, then the width/speed/lane every piece may give (a piece's own
/// rule wins where both name one, as a jump's required speed does).
std::span<const AttributeRule> pieceAttributeRules(PieceKind kind);
std::span<const AttributeRule> itemAttributeRules(ItemKind kind);
/// The attributes of <course> that are numbers (width).
std::span<const AttributeRule> courseAttributeRules();
/// One attribute's rule among those, or nullptr.
const AttributeRule* findRule(std::span<const AttributeRule> rules, std::string_view name);

/// The words an attribute takes: "motion", "time", "ground", "surface", "theme"; empty for others.
std::span<const std::string_view> wordsFor(std::string_view attribute);
/// Whether an item kind takes a word attribute (only obstacles move, so only they take "motion").
bool itemTakesWord(ItemKind kind, std::string_view attribute);

/// Every piece and item kind, in the format's order.
std::span<const PieceKind> allPieceKinds();
std::span<const ItemKind> allItemKinds();

const char* itemKindName(ItemKind kind);
std::optional<PieceKind> pieceKindNamed(std::string_view element);
std::optional<ItemKind> itemKindNamed(std::string_view element);
