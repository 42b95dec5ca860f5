#pragma once
// Packs a frame's draw list into one block of floats for the page's canvas renderer, with the strings it uses
// (sprite paths, texts, node names) sent once each and named by number afterwards. Only frames that differ from
// the one on the canvas are packed (WebApp tells them apart by the desktop window's frame signature).
//
// | floats        | what                                                                             |
// |---------------|----------------------------------------------------------------------------------|
// | header (16)   | command count, has camera, view centre x y, orthographic size, rotation,         |
// |               | background r g b a, screen width, height                                         |
// | per command   | kind (0 sprite, 1 text, 2 rect), space (0 world, 1 canvas), centre x y, size w h, |
// | (kStride)     | rotation, colour r g b a, fill, font size, align (0 left, 1 centre, 2 right),     |
// |               | uv min x y, uv max x y, flips (1 x, 2 y), sprite id, text id, source id,         |
// |               | smallest font size a text may shrink to to fit its width (0: it does not fit)    |
// String ids are -1 for none.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/DrawList.h"
#include "engine/DrawSystem.h"

namespace web {

class DrawPacker {
 public:
  static constexpr int kHeader = 16;
  static constexpr int kStride = 23;
  // Past this many strings the table starts afresh (texts such as the score change all the time).
  static constexpr std::size_t kMaxStrings = 2048;

  // Packs the frame. New strings go to `sendString` (id, text) before the floats are used; `resetStrings` is
  // called when the table starts afresh.
  template <typename SendString, typename Reset>
  void Pack(const engine::DrawList& list, const engine::DrawView& view, SendString&& sendString, Reset&& resetStrings);

  const std::vector<float>& Floats() const { return floats_; }

 private:
  float Id(const std::string& s);

  std::vector<float> floats_;
  std::unordered_map<std::string, int> ids_;
  std::vector<const std::string*> fresh_;
  bool reset_ = false;
};

template <typename SendString, typename Reset>
void DrawPacker::Pack(const engine::DrawList& list, const engine::DrawView& view, SendString&& sendString,
                      Reset&& resetStrings) {
  const auto& commands = list.Commands();
  floats_.assign(kHeader + commands.size() * kStride, 0.0f);
  if (ids_.size() > kMaxStrings) {
    ids_.clear();
    reset_ = true;
  }
  fresh_.clear();
  float* h = floats_.data();
  h[0] = static_cast<float>(commands.size());
  h[1] = view.hasCamera ? 1.0f : 0.0f;
  h[2] = view.center.x;
  h[3] = view.center.y;
  h[4] = view.orthographicSize;
  h[5] = view.rotation;
  h[6] = view.background.r;
  h[7] = view.background.g;
  h[8] = view.background.b;
  h[9] = view.background.a;
  h[10] = static_cast<float>(view.screenWidth);
  h[11] = static_cast<float>(view.screenHeight);
  float* p = h + kHeader;
  for (const engine::DrawCommand& c : commands) {
    p[0] = c.kind == engine::DrawKind::Sprite ? 0.0f : c.kind == engine::DrawKind::Text ? 1.0f : 2.0f;
    p[1] = c.space == engine::DrawSpace::World ? 0.0f : 1.0f;
    p[2] = c.center.x;
    p[3] = c.center.y;
    p[4] = c.size.x;
    p[5] = c.size.y;
    p[6] = c.rotation;
    p[7] = c.color.r;
    p[8] = c.color.g;
    p[9] = c.color.b;
    p[10] = c.color.a;
    p[11] = c.fill;
    p[12] = c.fontSize;
    p[13] = c.align == engine::TextAlign::Left ? 0.0f : c.align == engine::TextAlign::Center ? 1.0f : 2.0f;
    p[14] = c.uvMin.x;
    p[15] = c.uvMin.y;
    p[16] = c.uvMax.x;
    p[17] = c.uvMax.y;
    p[18] = static_cast<float>((c.flipX ? 1 : 0) | (c.flipY ? 2 : 0));
    p[19] = c.kind == engine::DrawKind::Sprite ? Id(c.sprite) : -1.0f;
    p[20] = c.kind == engine::DrawKind::Text ? Id(c.text) : -1.0f;
    p[21] = Id(c.source);
    p[22] = c.minFontSize;
    p += kStride;
  }
  if (reset_) {
    resetStrings();
    reset_ = false;
  }
  for (const std::string* s : fresh_) sendString(ids_.at(*s), *s);
}

}  // namespace web
