// The frame signature: a fingerprint of what a frame shows, so the window skips presenting a frame it already shows.
#include "app/desktop/FrameSignature.h"

#include <string>

#include "engine/Sprite.h"

namespace desktop {

namespace {

// FNV-1a, 64 bits.
class Fnv {
 public:
  void Bytes(const void* data, std::size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Text(const std::string& s) {
    Value(s.size());
    Bytes(s.data(), s.size());
  }
  std::uint64_t Get() const { return h_; }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

}  // namespace

std::uint64_t DrawSignature(const engine::DrawList& list, const engine::DrawView& view, int outputW, int outputH) {
  Fnv f;
  f.Value(outputW);
  f.Value(outputH);
  f.Value(view.hasCamera);
  f.Value(view.center);
  f.Value(view.orthographicSize);
  f.Value(view.rotation);
  f.Value(view.background);
  f.Value(view.screenWidth);
  f.Value(view.screenHeight);
  f.Value(list.Commands().size());
  for (const engine::DrawCommand& c : list.Commands()) {
    f.Value(c.kind);
    f.Value(c.space);
    f.Value(c.center);
    f.Value(c.size);
    f.Value(c.rotation);
    f.Value(c.color);
    f.Value(c.fill);
    f.Value(c.fontSize);
    f.Value(c.align);
    f.Value(c.minFontSize);
    f.Value(c.uvMin);
    f.Value(c.uvMax);
    f.Value(c.flipX);
    f.Value(c.flipY);
    f.Text(c.sprite);
    f.Text(c.text);
    // The same id can name new pixels.
    if (c.kind == engine::DrawKind::Sprite && c.sprite.rfind("mem:", 0) == 0)
      f.Value(engine::Sprite::FindPixels(c.sprite.substr(4)).get());
  }
  return f.Get();
}

}  // namespace desktop
