#pragma once
// What a frame shows, as plain commands. Built each frame in the draw step; front ends render it,
// tests read it. Commands are in draw order: later ones are drawn on top.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class DrawSpace { World, Canvas };  // World: world units, y up. Canvas: screen pixels, origin bottom-left, y up.
enum class DrawKind { Sprite, Text, Rect };
enum class TextAlign { Left, Center, Right };

// A new field is also set back and copied in DrawList.cpp (ResetFields, CopyFields), which fill last frame's
// commands again.
struct DrawCommand {
  DrawKind kind = DrawKind::Rect;
  DrawSpace space = DrawSpace::World;
  // Placement: the centre, the full size (after scale) and the rotation about z in degrees.
  Vector2 center{};
  Vector2 size{};
  float rotation = 0;
  Color color = Color::White();  // alpha already includes every group opacity above
  // Sprite: asset path (e.g. "sprites/target_1.svg") or "mem:<id>" for in-memory pixels.
  std::string sprite;
  // Image fill: the visible part, 0..1, filled horizontally from the left.
  float fill = 1;
  // Text.
  std::string text;
  float fontSize = 32;
  TextAlign align = TextAlign::Center;
  // Above 0: a line wider than `size.x` is drawn with a smaller font, down to this one, and cut with an ellipsis
  // if it still does not fit. Only a front end can measure its font, so the fit is its to make.
  float minFontSize = 0;
  // Who made it (node name), for tests and debugging.
  std::string source;
  // Sprite: the part of the image drawn, as fractions of it (origin top-left), and mirroring about the centre.
  Vector2 uvMin{0, 0};
  Vector2 uvMax{1, 1};
  bool flipX = false;
  bool flipY = false;
};

class DrawList {
 public:
  // Empties the list. Its commands stay in place as room for the next frame's, so Emplace reuses their buffers.
  void Clear() { count_ = 0; }
  void Add(DrawCommand c);
  // Appends a default command and returns it to be filled in. Its strings are empty but may keep the capacity
  // of a command from the previous frame, so a steady frame assigns names and texts without allocating.
  DrawCommand& Emplace();
  // The same with its texts given. A steady frame mostly hands a slot the very texts it held the frame before,
  // and those are compared, not copied again.
  DrawCommand& Emplace(std::string_view sprite, std::string_view text, std::string_view source);
  // Appends a copy of `like` (into a reused slot's buffers), for runs of commands that differ in a field or two.
  DrawCommand& Emplace(const DrawCommand& like);
  // Drops the last command.
  void PopBack() {
    if (count_ > 0) --count_;
  }
  std::span<const DrawCommand> Commands() const { return {commands_.data(), count_}; }
  std::span<DrawCommand> Commands() { return {commands_.data(), count_}; }

  // Every text drawn, in draw order.
  std::vector<std::string> Texts() const;
  // The first command drawing this text, or nullptr.
  const DrawCommand* FindText(const std::string& text) const;
  // The first command whose source node is `name`, or nullptr.
  const DrawCommand* FindSource(const std::string& name) const;

 private:
  // The first count_ are this frame's; the rest are earlier frames' commands kept for their buffers.
  std::vector<DrawCommand> commands_;
  std::size_t count_ = 0;
};

}  // namespace engine
