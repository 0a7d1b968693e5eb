// Sprite and text geometry for screen batches.
#include "engine/ui/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextLayout.h"

namespace eng {

namespace {
// Turns sprites and text in a local y-up space into textured geometry and hands it to the batch,
// passing each point through map_ on the way. Plain and nine-sliced sprites and straight cuts all
// end in quad, which drops empty rectangles, so the callers may pass degenerate pieces. Pie cuts
// build their own triangle fan. Text is laid out in screen pixels through a cache shared by all
// painters, then scaled back to local units before mapping.
constexpr float kPi = 3.14159265358979f;

/// Labels rarely change from one frame to the next; their layouts are kept and reused.
const TextLayoutResult& cachedLayout(Font& font, std::string_view text, const TextLayoutStyle& s, Vec2 box) {
  struct Entry {
    TextLayoutResult layout;
    unsigned generation;
  };
  static std::unordered_map<std::string, Entry> cache;
  std::string key(text);
  key += '\0';
  // Everything passed to the layout has to be part of the key, or two different labels would share
  // one result. The box is rounded to whole pixels, so widths 100.2 and 100.4 reuse the same
  // layout.
  key += font.name() + '|' + std::to_string(s.pixelSize) + '|' + std::to_string(int(s.alignment)) + '|' +
         std::to_string(s.wrap) + '|' + std::to_string(s.lineSpacing) + '|' + std::to_string(std::lround(box.x)) + '|' +
         std::to_string(std::lround(box.y));
  auto it = cache.find(key);
  // A changed font generation makes the entry stale even though its key still matches.
  if (it != cache.end() && it->second.generation == font.generation()) return it->second.layout;
  // Bounds the memory used by texts that keep changing, such as counters: the whole map is dropped
  // instead of tracking which entries are old.
  if (cache.size() > 512) cache.clear();
  Entry e{layoutText(font, text, s, box), font.generation()};
  // Laying out may have started the atlas over; then the layout is made again on the fresh atlas.
  if (e.generation != font.generation()) e = {layoutText(font, text, s, box), font.generation()};
  return cache.insert_or_assign(std::move(key), std::move(e)).first->second.layout;
}
}  // namespace

void SpritePainter::quad(const std::shared_ptr<Texture>& tex, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, const Vec4& color) {
  if (!(hi.x > lo.x && hi.y > lo.y)) return;
  // Corners run from bottom-left to bottom-right, top-right and top-left, and uvs below must keep
  // the same order. Each corner is mapped on its own, so a turned rectangle stays turned.
  const Vec2 corners[4] = {map_(lo), map_({hi.x, lo.y}), map_(hi), map_({lo.x, hi.y})};
  const Vec2 uvs[4] = {uvLo, {uvHi.x, uvLo.y}, uvHi, {uvLo.x, uvHi.y}};
  batch_.image(tex, corners, uvs, color);
}

void SpritePainter::sprite(const Sprite& s, const Rect& r, const Vec4& color, float borderUnit) {
  const Rect uv = s.uvRect();
  if (!s.hasBorder()) {
    quad(s.texture(), r.min(), r.max(), uv.min(), uv.max(), color);
    return;
  }
  const float tw = float(s.texture()->width()), th = float(s.texture()->height());
  const Vec4 px = s.border();  // left, bottom, right, top
  float l = px.x * borderUnit, b = px.y * borderUnit, rr = px.z * borderUnit, t = px.w * borderUnit;
  // Borders wider than the rectangle shrink together, keeping the corners round.
  if (l + rr > r.width && l + rr > 0) {
    // Two borders of 20 in a width of 30 give k = 0.75, so both become 15 and the middle column
    // has no width left.
    const float k = std::max(r.width, 0.0f) / (l + rr);
    l *= k;
    rr *= k;
  }
  if (b + t > r.height && b + t > 0) {
    const float k = std::max(r.height, 0.0f) / (b + t);
    b *= k;
    t *= k;
  }
  const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
  // The texture cuts use the unscaled border pixels, so a shrunken border still shows its whole
  // corner art, only smaller.
  const float us[4] = {uv.xMin(), uv.xMin() + px.x / tw, uv.xMax() - px.z / tw, uv.xMax()};
  const float vs[4] = {uv.yMin(), uv.yMin() + px.y / th, uv.yMax() - px.w / th, uv.yMax()};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      quad(s.texture(), {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
}

// Position and texture coordinates are cut by the same fraction, so the sprite is uncovered rather
// than squeezed. For x from 0 to 200 and f = 0.25, the low end keeps 0..50 and the high end
// 150..200. The fraction is not clamped here.
void SpritePainter::linearFill(const Sprite& s, const Rect& r, const Vec4& color, int axis, bool fromHigh, float f) {
  const Rect uv = s.uvRect();
  Vec2 lo = r.min(), hi = r.max(), uvLo = uv.min(), uvHi = uv.max();
  if (!fromHigh) {
    hi[axis] = lo[axis] + (hi[axis] - lo[axis]) * f;
    uvHi[axis] = uvLo[axis] + (uvHi[axis] - uvLo[axis]) * f;
  } else {
    lo[axis] = hi[axis] - (hi[axis] - lo[axis]) * f;
    uvLo[axis] = uvHi[axis] - (uvHi[axis] - uvLo[axis]) * f;
  }
  quad(s.texture(), lo, hi, uvLo, uvHi, color);
}

// Builds a triangle fan around the centre, with rim points on the rectangle's outline. The sprite
// is stretched whole, without its nine-slice border.
void SpritePainter::radialFill(const Sprite& s, const Rect& r, const Vec4& color, int origin, bool clockwise, float fill) {
  if (fill <= 0) return;
  const Rect uv = s.uvRect();
  const Vec2 c = r.center(), half = r.size() * 0.5f;
  if (!(half.x > 0 && half.y > 0)) return;
  const float startDeg[4] = {-90, 0, 90, 180};
  const float start = glm::radians(startDeg[std::clamp(origin, 0, 3)]);
  const float dir = clockwise ? -1.0f : 1.0f;  // y is up: clockwise turns the angle down
  const float sweep = 2 * kPi * std::min(fill, 1.0f);
  // Follows the angle from the centre to the nearer of the vertical and horizontal sides; the
  // large fallback rules out a side the ray runs parallel to.
  auto edge = [&](float a) {
    const Vec2 d(std::cos(a), std::sin(a));
    const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f;
    const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f;
    return c + d * std::min(tx, ty);
  };
  // The sweep's two ends and every corner between them, so that the edges stay on the rectangle.
  std::vector<float> steps = {0, sweep};
  const Vec2 corners[4] = {r.max(), {r.xMin(), r.yMax()}, r.min(), {r.xMax(), r.yMin()}};
  for (const Vec2& k : corners) {
    const float a = std::atan2(k.y - c.y, k.x - c.x);
    // Angle from the start to the corner, in the direction of the sweep; adding 4 pi keeps the
    // fmod argument from going negative. From the top (90 degrees) clockwise, the top-right corner
    // of a square at 45 degrees lies 45 degrees along, so a quarter fill includes it.
    const float along = std::fmod((a - start) * dir + 4 * kPi, 2 * kPi);
    if (along > 0 && along < sweep) steps.push_back(along);
  }
  // The fan joins neighbouring rim points, so they must be in sweep order.
  std::sort(steps.begin(), steps.end());
  auto toUv = [&](Vec2 q) {
    return Vec2(uv.xMin() + (q.x - r.xMin()) / r.width * uv.width, uv.yMin() + (q.y - r.yMin()) / r.height * uv.height);
  };
  std::vector<ScreenVertex> verts;
  std::vector<std::uint32_t> idx;
  verts.push_back(SpriteBatch::vertex(map_(c), toUv(c), color, 0));
  for (float st : steps) {
    const Vec2 q = edge(start + dir * st);
    verts.push_back(SpriteBatch::vertex(map_(q), toUv(q), color, 0));
  }
  // Vertex 0 is the centre; four vertices give the triangles 0,1,2 and 0,2,3.
  for (std::uint32_t i = 1; i + 1 < verts.size(); ++i) idx.insert(idx.end(), {0, i, i + 1});
  batch_.triangles(s.texture(), verts, idx);
}

void SpritePainter::text(std::string_view str, const Rect& r, const TextDrawStyle& style, const Vec4& color, float ppu,
                         bool snap) {
  if (str.empty() || color.a <= 0 || !(ppu > 0)) return;
  const std::shared_ptr<Font> font = Font::defaultFont(style.bold);
  if (!font) return;
  // Glyphs are laid out at their size on screen: a font size of 28 at 1.5 pixels per unit becomes
  // 42.
  const int px = int(std::lround(style.fontSize * ppu));
  if (px < 1) return;
  TextLayoutStyle ls;
  ls.pixelSize = px;
  ls.alignment = style.alignment;
  ls.wrap = style.wrap;
  ls.lineSpacing = style.lineSpacing;
  const TextLayoutResult& layout = cachedLayout(*font, str, ls, r.size() * ppu);
  auto emit = [&](Vec2 offset, const Vec4& c) {
    for (const PlacedGlyph& g : layout.glyphs) {
      // Glyph positions are pixels measured downward from the top of the box, so y is subtracted
      // from yMax and a glyph's max.y becomes its lower edge.
      const Vec2 lo(r.xMin() + g.min.x / ppu + offset.x, r.yMax() - g.max.y / ppu + offset.y);
      const Vec2 hi(r.xMin() + g.max.x / ppu + offset.x, r.yMax() - g.min.y / ppu + offset.y);
      Vec2 corners[4] = {map_(lo), map_({hi.x, lo.y}), map_(hi), map_({lo.x, hi.y})};
      if (snap) {
        // The whole glyph moves by the shift of its top-left corner, so its size is kept; rounding
        // each corner separately could stretch it by a pixel.
        const Vec2 shift = glm::round(corners[3]) - corners[3];
        for (Vec2& k : corners) k += shift;
      }
      const Vec2 uvs[4] = {{g.u0, g.v1}, {g.u1, g.v1}, {g.u1, g.v0}, {g.u0, g.v0}};
      batch_.glyph(font->pages()[std::size_t(g.page)], corners, uvs, c);
    }
  };
  // The shadow goes in before the letters so that they cover it, and it fades with the text: 0.45
  // at half text alpha gives 0.225.
  if (style.shadowColor.a > 0) emit(style.shadowOffset, Vec4(Vec3(style.shadowColor), style.shadowColor.a * color.a));
  emit(Vec2(0), color);
}

}  // namespace eng
