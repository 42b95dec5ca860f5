#pragma once
// A picture to draw: an asset file (e.g. "sprites/target_1.svg") or in-memory RGBA pixels, plus the
// rectangle of it that is used and how many of its pixels make one world unit.
//
// Rectangles are in image pixels with the origin at the image's top-left corner (rows as they are stored).
// A default-made Sprite is empty: renderers holding it draw nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct SpriteRect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const SpriteRect&) const = default;
};

// Pixels of an in-memory image: width × height, 4 bytes (R, G, B, A) per pixel, rows top to bottom.
struct SpritePixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100;

  Sprite() = default;

  // An asset file whose image is `imageWidth` × `imageHeight` pixels; the whole image is used.
  static Sprite FromAsset(std::string path, float imageWidth, float imageHeight,
                          float pixelsPerUnit = kDefaultPixelsPerUnit);
  // An asset file with the part of it that is used.
  static Sprite FromAsset(std::string path, float imageWidth, float imageHeight, SpriteRect rect,
                          float pixelsPerUnit = kDefaultPixelsPerUnit);
  // An asset file whose pixel size is read from the file (SVG width/height or viewBox). A file that is
  // missing or unreadable gives a sprite that keeps its path but has no size, with one warning per path
  // and engine. Sizes are cached per engine.
  static Sprite Load(const std::string& path, float pixelsPerUnit = kDefaultPixelsPerUnit);
  // In-memory pixels, drawn as "mem:<id>". The pixels must hold width × height × 4 bytes; otherwise the
  // result is empty and an error is logged. While an engine runs, the pixels are findable by id
  // (FindPixels) for front ends; the newest sprite made with an id wins.
  static Sprite FromPixels(std::string id, int width, int height, std::vector<std::uint8_t> rgba,
                           float pixelsPerUnit = kDefaultPixelsPerUnit);
  // The pixels registered under `id` in the current engine, or nullptr.
  static std::shared_ptr<const SpritePixels> FindPixels(const std::string& id);

  bool IsEmpty() const { return !names_; }
  explicit operator bool() const { return !IsEmpty(); }

  // Asset path (empty for in-memory sprites).
  const std::string& Path() const { return names_ ? names_->path : EmptyText(); }
  // In-memory id (empty for asset sprites).
  const std::string& Id() const { return names_ ? names_->id : EmptyText(); }
  // What a draw command names: the asset path, or "mem:<id>".
  const std::string& DrawKey() const { return names_ ? names_->drawKey : EmptyText(); }
  const std::shared_ptr<const SpritePixels>& Pixels() const { return pixels_; }

  SpriteRect Rect() const { return rect_; }
  Vector2 ImageSize() const { return imageSize_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in world units: the rectangle's pixels / pixels per unit.
  Vector2 Size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
  // The rectangle as fractions of the image (0..1, origin top-left); the whole image when the size is unknown.
  // Inline: every drawn sprite and particle asks for them each frame.
  Vector2 UvMin() const {
    if (imageSize_.x <= 0 || imageSize_.y <= 0) return {0, 0};
    return {rect_.x / imageSize_.x, rect_.y / imageSize_.y};
  }
  Vector2 UvMax() const {
    if (imageSize_.x <= 0 || imageSize_.y <= 0) return {1, 1};
    return {(rect_.x + rect_.width) / imageSize_.x, (rect_.y + rect_.height) / imageSize_.y};
  }

  // Where the sprite's placement point lies inside it: (0.5, 0.5) is the centre, (0, 0) the bottom-left.
  Vector2 Pivot() const { return pivot_; }
  Sprite& SetPivot(Vector2 pivot) {
    pivot_ = pivot;
    return *this;
  }

  // Same picture, same part, same scale.
  friend bool operator==(const Sprite& a, const Sprite& b) {
    return a.Path() == b.Path() && a.Id() == b.Id() && a.pixels_ == b.pixels_ && a.rect_ == b.rect_ &&
           a.imageSize_ == b.imageSize_ && a.pixelsPerUnit_ == b.pixelsPerUnit_ && a.pivot_ == b.pivot_;
  }

 private:
  // A sprite's texts never change once made, so copies share them: handing a renderer another picture, as a tap
  // does, copies no string.
  struct Names {
    std::string path;
    std::string id;
    std::string drawKey;
  };
  static float SafePpu(float ppu);
  static const std::string& EmptyText();

  std::shared_ptr<const Names> names_;  // null for an empty sprite
  std::shared_ptr<const SpritePixels> pixels_;
  SpriteRect rect_{};
  Vector2 imageSize_{};
  float pixelsPerUnit_ = kDefaultPixelsPerUnit;
  Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
