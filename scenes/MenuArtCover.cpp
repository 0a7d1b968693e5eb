// The backdrop's rectangle, set from its parent's each frame (a window can be resized at any time).
#include "scenes/MenuArtCover.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

void MenuArtCover::fit() {
  auto* rt = object().get<eng::RectTransform>();
  const eng::Object* parent = object().parent();
  const auto* area = parent ? parent->get<eng::RectTransform>() : nullptr;
  if (!rt || !area || aspect <= 0) return;
  const eng::Vec2 room = area->size();
  if (room.x <= 0 || room.y <= 0) return;
  const eng::Vec2 size = room.x / room.y > aspect ? eng::Vec2(room.x, room.x / aspect) : eng::Vec2(room.y * aspect, room.y);
  rt->place({0.5f, 0.5f}, {0, 0}, size);
}
