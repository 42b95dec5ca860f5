#include "sdk/NativeAdArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace sdk {
namespace {

constexpr float kPi = 3.14159265f;

// std::fmod for v >= 0, m > 0 and v / m below 2^24, without the library call (a striped picture asks over a hundred
// thousand times). v - n m with n = floor(v / m) is exact in double: n m has at most 48 significant bits, and the
// difference is a multiple of m's last bit smaller than 2 m. So the result is fmod's to the last bit.
[[gnu::always_inline]] inline float Fmod(float v, float m) {
  const double dv = v, dm = m;
  const double n = std::floor(dv / dm);
  double rest = dv - n * dm;
  if (rest < 0)
    rest += dm;
  else if (rest >= dm)
    rest -= dm;
  return static_cast<float>(rest);
}

// Signed distance of a point to an emblem of radius 1 at the origin (negative inside).
[[gnu::always_inline]] inline float EmblemDistance(NativeAdEmblem emblem, float x, float y) {
  const float r = std::sqrt(x * x + y * y);
  switch (emblem) {
    case NativeAdEmblem::Circle:
      return r - 1;
    case NativeAdEmblem::Ring:
      return std::abs(r - 0.75f) - 0.25f;
    case NativeAdEmblem::Diamond:
      return (std::abs(x) + std::abs(y) - 1) * 0.7071f;
    case NativeAdEmblem::Star: {
      // Five points: the radius swings between 0.45 and 1 with the angle.
      const float a = std::atan2(x, y);
      const float sector = 2 * kPi / 5;
      const float t = std::abs(Fmod(a + 10 * sector, sector) - sector / 2) / (sector / 2);
      return r - (0.45f + 0.55f * t * t);
    }
    case NativeAdEmblem::Triangle: {
      const float k = std::sqrt(3.0f);
      float px = std::abs(x) - 1, py = -y + 1 / k;
      if (px + k * py > 0) {
        const float nx = (px - k * py) / 2, ny = (-k * px - py) / 2;
        px = nx;
        py = ny;
      }
      px -= std::clamp(px, -2.0f, 0.0f);
      return -std::sqrt(px * px + py * py) * (py < 0 ? -1.0f : 1.0f) * 0.8f;
    }
    case NativeAdEmblem::Stripes: {
      const float band = std::abs(Fmod(y + 10.2f, 0.6f) - 0.3f) - 0.14f;
      return std::max(band, r - 1);
    }
  }
  return r - 1;
}

// Whether a point is inside an emblem of radius 1 at the origin. Every emblem lies within 1.2 of its centre (the
// triangle's corners reach 2 / sqrt(3)), so the far points, most of a picture, skip the shape's arithmetic.
[[gnu::always_inline]] inline bool InEmblem(NativeAdEmblem emblem, float x, float y) {
  if (x * x + y * y > 1.44f) return false;
  if (emblem == NativeAdEmblem::Star) {
    // The star's radius, 0.45 + 0.55 t² with t in [0, 1], lies in [0.45, 1] as floats too: within 0.45 a point is
    // inside and from 1 on outside whatever its angle, so only the band between needs the angle's arithmetic.
    const float r = std::sqrt(x * x + y * y);
    if (r < 0.45f) return true;
    if (r >= 1.0f) return false;
  } else if (emblem == NativeAdEmblem::Stripes) {
    // The stripes are cut by the unit circle (the larger of two distances): from 1 on a point is outside.
    if (std::sqrt(x * x + y * y) >= 1.0f) return false;
  }
  return EmblemDistance(emblem, x, y) < 0;
}

// std::lround without the library call (a picture rounds a few million times): for a non-negative float, a half
// added in double precision never carries it across a whole number, so truncating rounds halves up as lround does.
long Round(float v) { return v >= 0 ? static_cast<long>(static_cast<double>(v) + 0.5) : std::lround(v); }

engine::Color32 Mix(engine::Color32 a, engine::Color32 b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  auto m = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(Round(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

engine::Color32 Shade(engine::Color32 c, float f) {
  auto s = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(Round(v * f), 0L, 255L)); };
  return {s(c.r), s(c.g), s(c.b), c.a};
}

// Paints w × h pixels from a colour function sampled 2 × 2 per pixel (smooth edges), y down from the top-left.
// The function is a template parameter, so that each sample is an inlined call (over half a million of them for
// an advertiser's first ad, painted in a frame).
template <typename ColorAt>
std::shared_ptr<const engine::Texture2D> Paint(int w, int h, const ColorAt& colorAt) {
  auto texture = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGBA32, false);
  std::vector<engine::Color32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int s = 0; s < 4; ++s) {
        const engine::Color32 c = colorAt(x + 0.25f + 0.5f * (s % 2), y + 0.25f + 0.5f * (s / 2));
        const float a = c.a / 255.0f;
        acc[0] += c.r * a;
        acc[1] += c.g * a;
        acc[2] += c.b * a;
        acc[3] += a;
      }
      engine::Color32& out = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x];
      if (acc[3] > 0) {
        out = {static_cast<std::uint8_t>(Round(acc[0] / acc[3])), static_cast<std::uint8_t>(Round(acc[1] / acc[3])),
               static_cast<std::uint8_t>(Round(acc[2] / acc[3])), static_cast<std::uint8_t>(Round(acc[3] / 4 * 255))};
      }
    }
  texture->SetPixels32(pixels);
  texture->Apply();
  return texture;
}

// Distance to a rounded rectangle of half-size (hx, hy) and corner radius rc, centred at the origin.
[[gnu::always_inline]] inline float RoundedBox(float x, float y, float hx, float hy, float rc) {
  const float qx = std::abs(x) - hx + rc, qy = std::abs(y) - hy + rc;
  // Away from the corners (most of a picture) the outer part is zero: the same value without the square root.
  if (qx <= 0 && qy <= 0) return std::max(qx, qy) - rc;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - rc;
}

// Pictures are the same for the same brand, and every engine of a process (the sessions of a headless run, the
// tests) asks for the same few: each is painted once per process. They are never written to after painting.
template <class Draw>
std::shared_ptr<const engine::Texture2D> Painted(int kind, const NativeAdBrand& brand, const Draw& draw) {
  using Key = std::tuple<int, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, int>;
  static std::mutex lock;
  static std::map<Key, std::shared_ptr<const engine::Texture2D>> painted;
  const Key key{kind, brand.color.r, brand.color.g, brand.color.b, brand.color.a, static_cast<int>(brand.emblem)};
  std::lock_guard<std::mutex> hold(lock);
  auto& texture = painted[key];
  if (!texture) texture = draw();
  return texture;
}

}  // namespace

bool ParseNativeAdEmblem(const std::string& name, NativeAdEmblem* out) {
  static const std::pair<const char*, NativeAdEmblem> names[] = {
      {"circle", NativeAdEmblem::Circle}, {"ring", NativeAdEmblem::Ring},         {"diamond", NativeAdEmblem::Diamond},
      {"star", NativeAdEmblem::Star},     {"triangle", NativeAdEmblem::Triangle}, {"stripes", NativeAdEmblem::Stripes}};
  for (const auto& [n, e] : names)
    if (name == n) {
      if (out) *out = e;
      return true;
    }
  return false;
}

std::shared_ptr<const engine::Texture2D> PaintNativeAdIcon(const NativeAdBrand& brand) {
  const float size = kNativeAdIconSize;
  const engine::Color32 light = Mix(brand.color, {255, 255, 255, 255}, 0.35f);
  const engine::Color32 dark = Shade(brand.color, 0.78f);
  // The shade depends on the row alone, and a pixel's samples lie on two rows: both rows' shades are kept.
  float shadeAt[2] = {-1, -1};
  engine::Color32 shadeOf[2];
  int older = 0;
  return Paint(kNativeAdIconSize, kNativeAdIconSize, [&](float px, float py) -> engine::Color32 {
    const float x = px - size / 2, y = py - size / 2;
    if (RoundedBox(x, y, size / 2 - 1, size / 2 - 1, size * 0.22f) > 0) return {0, 0, 0, 0};
    int slot = py == shadeAt[0] ? 0 : py == shadeAt[1] ? 1 : -1;
    if (slot < 0) {
      slot = older;
      older ^= 1;
      shadeAt[slot] = py;
      shadeOf[slot] = Mix(light, dark, py / size);  // lit from above
    }
    engine::Color32 c = shadeOf[slot];
    if (InEmblem(brand.emblem, x / (size * 0.3f), -y / (size * 0.3f))) c = {255, 255, 255, 255};
    return c;
  });
}

std::shared_ptr<const engine::Texture2D> DrawNativeAdIcon(const NativeAdBrand& brand) {
  return Painted(0, brand, [&] { return PaintNativeAdIcon(brand); });
}

std::shared_ptr<const engine::Texture2D> DrawNativeAdChoicesLogo() {
  return Painted(1, NativeAdBrand{}, [&] {
    const float s = kNativeAdChoicesSize;
    const engine::Color32 blue{0, 170, 210, 255};
    return Paint(kNativeAdChoicesSize, kNativeAdChoicesSize, [&](float px, float py) -> engine::Color32 {
      const float x = (px - s / 2) / (s / 2), y = (py - s / 2) / (s / 2);
      const float r = std::sqrt(x * x + y * y);
      if (r > 0.95f) return {0, 0, 0, 0};
      if (r > 0.78f) return blue;
      // An "i": the dot and the stem.
      const bool dot = std::sqrt(x * x + (y + 0.38f) * (y + 0.38f)) < 0.13f;
      const bool stem = std::abs(x) < 0.1f && y > -0.14f && y < 0.5f;
      return dot || stem ? blue : engine::Color32{255, 255, 255, 255};
    });
  });
}

std::shared_ptr<const engine::Texture2D> PaintNativeAdImage(const NativeAdBrand& brand) {
  const float w = kNativeAdImageWidth, h = kNativeAdImageHeight;
  const engine::Color32 sky = Mix(brand.color, {255, 255, 255, 255}, 0.7f);
  const engine::Color32 ground = Shade(brand.color, 0.7f);
  // The samples of a pixel alternate between two columns: the hill's height is kept for both.
  float hillAt[2] = {-1, -1}, hillOf[2] = {0, 0};
  return Paint(kNativeAdImageWidth, kNativeAdImageHeight, [&](float px, float py) -> engine::Color32 {
    // Rolling hills under a pale sky, the brand's emblem as a sun.
    const int slot = px - std::floor(px) < 0.5f ? 0 : 1;
    if (hillAt[slot] != px) {
      hillAt[slot] = px;
      hillOf[slot] = h * 0.68f + std::sin(px / w * 2 * kPi * 1.3f) * h * 0.07f;
    }
    const float hill = hillOf[slot];
    if (py > hill) return Mix(brand.color, ground, (py - hill) / (h - hill));
    if (InEmblem(brand.emblem, (px - w * 0.72f) / (h * 0.18f), -(py - h * 0.32f) / (h * 0.18f)))
      return {255, 255, 255, 255};
    return Mix({255, 255, 255, 255}, sky, py / hill);
  });
}

std::shared_ptr<const engine::Texture2D> DrawNativeAdImage(const NativeAdBrand& brand) {
  return Painted(2, brand, [&] { return PaintNativeAdImage(brand); });
}

}  // namespace sdk
