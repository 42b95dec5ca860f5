#include "app/desktop/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/Log.h"

namespace desktop {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr int kMinRaster = 16;
constexpr int kMaxRaster = 4096;
constexpr SDL_Color kPlaceholder{255, 0, 255, 255};

engine::Vector2 Rotate(engine::Vector2 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * kDegToRad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Uint8 Channel(float v) {
  if (!(v > 0)) return 0;  // also NaN
  if (v >= 1) return 255;
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

SDL_Color ToSdl(engine::Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

bool EndsWithSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return ext == ".svg";
}

bool Finite(float v) { return std::isfinite(v); }

// Whether every pixel covers fully (a surface without alpha always does).
bool FullyOpaque(SDL_Surface* s) {
  if (!s->format->Amask) return true;
  if (s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & s->format->Amask) != s->format->Amask) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(s);
  return opaque;
}

// `s` in `format` (it is freed when converted); as it is when the format is unknown or the conversion fails.
SDL_Surface* ToFormat(SDL_Surface* s, Uint32 format) {
  if (format == SDL_PIXELFORMAT_UNKNOWN || s->format->format == format) return s;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, format, 0);
  if (!converted) return s;
  SDL_FreeSurface(s);
  return converted;
}

// Whether every pixel of a surface with alpha is fully transparent.
bool IsBlank(SDL_Surface* s) {
  if (!s->format->Amask || s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return false;
  bool blank = true;
  for (int y = 0; y < s->h && blank; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (row[x] & s->format->Amask) {
        blank = false;
        break;
      }
  }
  SDL_UnlockSurface(s);
  return blank;
}

}  // namespace

// ---------------------------------------------------------------- mapping

PixelMapping PixelMapping::For(const engine::DrawView& view, int outputWidth, int outputHeight) {
  PixelMapping m;
  m.outputWidth = outputWidth;
  m.outputHeight = outputHeight;
  m.viewCenter = view.center;
  m.viewRotation = view.rotation;
  float ortho = view.orthographicSize > 0 ? view.orthographicSize : 5;
  m.pixelsPerUnit = static_cast<float>(outputHeight) / (2 * ortho);
  int sw = view.screenWidth > 0 ? view.screenWidth : outputWidth;
  int sh = view.screenHeight > 0 ? view.screenHeight : outputHeight;
  m.canvasScaleX = static_cast<float>(outputWidth) / static_cast<float>(sw);
  m.canvasScaleY = static_cast<float>(outputHeight) / static_cast<float>(sh);
  return m;
}

SDL_FPoint PixelMapping::WorldToPixel(engine::Vector2 world) const {
  engine::Vector2 p = Rotate({world.x - viewCenter.x, world.y - viewCenter.y}, -viewRotation);
  return {outputWidth * 0.5f + p.x * pixelsPerUnit, outputHeight * 0.5f - p.y * pixelsPerUnit};
}

SDL_FPoint PixelMapping::CanvasToPixel(engine::Vector2 canvas) const {
  return {canvas.x * canvasScaleX, static_cast<float>(outputHeight) - canvas.y * canvasScaleY};
}

int RasterBucket(float pixels) {
  if (!(pixels > kMinRaster)) return kMinRaster;
  if (pixels >= kMaxRaster) return kMaxRaster;
  // Steps of 2^(k/4) from 16: 16, 19, 23, 27, 32, 38, 45, 54, 64 ...
  int k = static_cast<int>(std::ceil(4.0 * std::log2(pixels / kMinRaster) - 1e-9));
  int bucket = static_cast<int>(std::ceil(kMinRaster * std::exp2(k / 4.0) - 1e-6));
  while (bucket < pixels) bucket = static_cast<int>(std::ceil(kMinRaster * std::exp2(++k / 4.0) - 1e-6));
  return std::min(bucket, kMaxRaster);
}

SDL_FRect PixelExactTarget(const SDL_FRect& dst, int srcW, int srcH) {
  if (!(std::fabs(dst.w - static_cast<float>(srcW)) < 1) || !(std::fabs(dst.h - static_cast<float>(srcH)) < 1))
    return dst;
  // The top-left corner stays on the pixel the software renderer puts it on (it cuts the fraction off), so a
  // fill that grows to the right keeps its left edge.
  return {std::trunc(dst.x), std::trunc(dst.y), static_cast<float>(srcW), static_cast<float>(srcH)};
}

// ---------------------------------------------------------------- signature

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

// ---------------------------------------------------------------- renderer

namespace {

// The output format with its spare byte as alpha (XRGB8888 -> ARGB8888), so blended pictures share its channel
// order; the format itself when it has alpha already. Unknown when it is not a 32-bit RGB format.
Uint32 WithAlpha(Uint32 format) {
  int bpp = 0;
  Uint32 r = 0, g = 0, b = 0, a = 0;
  if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_FOURCC(format) || SDL_ISPIXELFORMAT_INDEXED(format) ||
      !SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) || bpp != 32 || !r || !g || !b)
    return SDL_PIXELFORMAT_UNKNOWN;
  if (!a) a = ~(r | g | b);
  return SDL_MasksToPixelFormatEnum(32, r, g, b, a);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, RendererSettings settings)
    : renderer_(renderer), settings_(std::move(settings)) {
  Uint32 output = settings_.outputFormat;
  if (output == SDL_PIXELFORMAT_UNKNOWN)
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) output = SDL_GetWindowPixelFormat(window);
  // Only the software renderer copies pixels itself; a graphics card converts formats for free.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
    // It draws into memory that stays as it is after a present; a graphics card's back buffer does not.
    keepsPixels_ = true;
    blendFormat_ = WithAlpha(output);
    if (blendFormat_ != SDL_PIXELFORMAT_UNKNOWN) opaqueFormat_ = output;
  }
}

SdlRenderer::~SdlRenderer() {
  for (auto& [key, p] : pictures_)
    if (p.texture) SDL_DestroyTexture(p.texture);
  for (auto& t : texts_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  if (font_) TTF_CloseFont(font_);
}

void SdlRenderer::WarnOnce(const std::string& key, const std::string& line) {
  if (warned_.insert(key).second) engine::Log::Warning(line);
}

namespace {

// A command's centre, size and on-screen angle (SDL turns clockwise, the engine counter-clockwise).
struct Placement {
  SDL_FPoint center;
  float w, h, angle;
  bool finite;  // every number usable
  bool ok;      // finite and big enough to show
};

Placement Place(const engine::DrawCommand& c, const PixelMapping& m) {
  Placement p{};
  if (!Finite(c.center.x) || !Finite(c.center.y) || !Finite(c.size.x) || !Finite(c.size.y) || !Finite(c.rotation))
    return p;
  p.finite = true;
  if (c.space == engine::DrawSpace::World) {
    p.center = m.WorldToPixel(c.center);
    p.w = std::fabs(c.size.x) * m.pixelsPerUnit;
    p.h = std::fabs(c.size.y) * m.pixelsPerUnit;
    p.angle = -(c.rotation - m.viewRotation);
  } else {
    p.center = m.CanvasToPixel(c.center);
    p.w = std::fabs(c.size.x) * m.canvasScaleX;
    p.h = std::fabs(c.size.y) * m.canvasScaleY;
    p.angle = -c.rotation;
  }
  p.ok = p.w >= 0.25f && p.h >= 0.25f;
  return p;
}

float Fill(const engine::DrawCommand& c) { return Finite(c.fill) ? std::clamp(c.fill, 0.0f, 1.0f) : 1.0f; }

}  // namespace

bool SdlRenderer::CoversOutput(const engine::DrawCommand& c, const PixelMapping& m) {
  if (c.kind != engine::DrawKind::Sprite || c.sprite.empty() || Channel(c.color.a) != 255 || Fill(c) < 1) return false;
  Placement p = Place(c, m);
  if (!p.ok || p.angle != 0) return false;
  constexpr float kSlack = 0.5f;
  if (p.center.x - p.w * 0.5f > kSlack || p.center.y - p.h * 0.5f > kSlack ||
      p.center.x + p.w * 0.5f < m.outputWidth - kSlack || p.center.y + p.h * 0.5f < m.outputHeight - kSlack)
    return false;
  float du = c.uvMax.x - c.uvMin.x, dv = c.uvMax.y - c.uvMin.y;
  if (!(du > 0) || !(dv > 0)) return false;
  Picture* pic =
      c.sprite.rfind("mem:", 0) == 0 ? MemoryPicture(c.sprite.substr(4)) : AssetPicture(c.sprite, p.w / du, p.h / dv);
  return pic && pic->opaque;
}

namespace {

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlaps(const SDL_Rect& a, const SDL_Rect& b) {
  return !Empty(a) && !Empty(b) && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return Empty(inner) || (inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
                          inner.y + inner.h <= outer.y + outer.h);
}

// The output pixels a quad turned by `angle` about `pivot` (output coordinates) can touch, with `margin`
// pixels to spare for the rasteriser's rounding, cut to the output.
SDL_Rect QuadBounds(const SDL_FRect& r, float angle, SDL_FPoint pivot, int margin, int outW, int outH) {
  float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
  if (angle != 0) {
    float a = angle * kDegToRad, cs = std::cos(a), sn = std::sin(a);
    float xs[4], ys[4];
    const float cx[4] = {r.x, r.x + r.w, r.x + r.w, r.x}, cy[4] = {r.y, r.y, r.y + r.h, r.y + r.h};
    for (int i = 0; i < 4; ++i) {
      float dx = cx[i] - pivot.x, dy = cy[i] - pivot.y;
      xs[i] = pivot.x + dx * cs - dy * sn;
      ys[i] = pivot.y + dx * sn + dy * cs;
    }
    x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
    y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
  }
  // Far off-screen numbers are cut before they become integers.
  auto clampX = [&](float v) { return std::clamp(v, -1.0f, static_cast<float>(outW) + 1); };
  auto clampY = [&](float v) { return std::clamp(v, -1.0f, static_cast<float>(outH) + 1); };
  int ix0 = std::max(0, static_cast<int>(std::floor(clampX(x0))) - margin);
  int iy0 = std::max(0, static_cast<int>(std::floor(clampY(y0))) - margin);
  int ix1 = std::min(outW, static_cast<int>(std::ceil(clampX(x1))) + margin);
  int iy1 = std::min(outH, static_cast<int>(std::ceil(clampY(y1))) + margin);
  if (ix1 <= ix0 || iy1 <= iy0) return {};
  return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameRect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

bool SdlRenderer::Op::Same(const Op& o) const {
  return kind == o.kind && textureId == o.textureId && SameRect(src, o.src) && SameRect(dst, o.dst) &&
         angle == o.angle && pivot.x == o.pivot.x && pivot.y == o.pivot.y && flip == o.flip &&
         SameColor(color, o.color) && blend == o.blend && fraction == o.fraction && SameRect(bounds, o.bounds);
}

SDL_Rect ChangedRegion(const std::vector<SDL_Rect>& before, const std::vector<SDL_Rect>& after,
                       const std::vector<bool>& same) {
  SDL_Rect region{};
  for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    bool kept = i < before.size() && i < after.size() && i < same.size() && same[i];
    if (kept) continue;
    if (i < before.size()) region = Union(region, before[i]);
    if (i < after.size()) region = Union(region, after[i]);
  }
  return region;
}

SDL_Rect GrowToWholeDraws(SDL_Rect region, const std::vector<SDL_Rect>& bounds, const std::vector<bool>& clipsExactly) {
  // Each pass either leaves the region as it is or takes in a draw it did not hold whole: a few passes at most.
  for (bool grew = !Empty(region); grew;) {
    grew = false;
    for (std::size_t i = 0; i < bounds.size(); ++i) {
      if ((i < clipsExactly.size() && clipsExactly[i]) || !Overlaps(bounds[i], region) || Contains(region, bounds[i]))
        continue;
      region = Union(region, bounds[i]);
      grew = true;
    }
  }
  return region;
}

void SdlRenderer::Render(const engine::DrawList& list, const engine::DrawView& view) {
  ++frame_;
  stats_.placeholders = 0;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
    invalid_ = true;
    return;
  }
  PixelMapping m = PixelMapping::For(view, w, h);
  // Sizes not asked for since the last frame start their count afresh anyway; their entries can go.
  if (frame_ % 64 == 0)
    std::erase_if(settle_, [this](const auto& entry) { return entry.second.lastFrame + 1 < frame_; });
  // A full-screen opaque background hides the clear; skipping it saves a pass over every pixel.
  const auto& commands = list.Commands();
  const bool clear = commands.empty() || !CoversOutput(commands.front(), m);
  const SDL_Color bg = ToSdl(view.background);

  ops_.swap(lastOps_);
  ops_.clear();
  outW_ = w, outH_ = h;
  for (const engine::DrawCommand& c : commands) {
    if (!(c.color.a > 0)) continue;
    switch (c.kind) {
      case engine::DrawKind::Sprite:
        DrawSprite(c, m);
        break;
      case engine::DrawKind::Rect:
        DrawRect(c, m);
        break;
      case engine::DrawKind::Text:
        DrawText(c, m);
        break;
    }
  }

  // Where the output keeps its pixels from frame to frame (the software renderer draws into memory), only the
  // part that changes is drawn again: an idle screen whose one button pulses redraws that button alone.
  const SDL_Rect whole{0, 0, w, h};
  SDL_Rect region = whole;
  bool keep = keepsPixels_ && !invalid_ && w == lastW_ && h == lastH_ && clear == lastClear_ &&
              (!clear || SameColor(bg, lastBackground_));
  if (keep) {
    beforeBounds_.clear(), afterBounds_.clear(), same_.clear(), exact_.clear();
    for (const Op& op : lastOps_) beforeBounds_.push_back(op.bounds);
    for (std::size_t i = 0; i < ops_.size(); ++i) {
      afterBounds_.push_back(ops_[i].bounds);
      same_.push_back(i < lastOps_.size() && ops_[i].Same(lastOps_[i]));
      exact_.push_back(ops_[i].clipsExactly);
    }
    region = GrowToWholeDraws(ChangedRegion(beforeBounds_, afterBounds_, same_), afterBounds_, exact_);
  }
  lastW_ = w, lastH_ = h, lastClear_ = clear, lastBackground_ = bg;
  invalid_ = false;
  const bool full = !keep || Contains(region, whole);
  stats_.redrawnPixels = full ? w * h : (Empty(region) ? 0 : region.w * region.h);
  if (!full && Empty(region)) return;  // the output already shows this frame

  if (!full) SDL_RenderSetClipRect(renderer_, &region);
  if (clear) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    // A clear ignores the clip; a part is filled instead.
    full ? SDL_RenderClear(renderer_) : SDL_RenderFillRect(renderer_, &region);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const Op& op : ops_)
    if (full || Overlaps(op.bounds, region)) Issue(op);
  if (!full) SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::Invalidate() { invalid_ = true; }

void SdlRenderer::Issue(const Op& op) {
  switch (op.kind) {
    case Op::Kind::Copy:
    case Op::Kind::CopyEx:
      SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
      SDL_SetTextureAlphaMod(op.texture, op.color.a);
      SDL_SetTextureBlendMode(op.texture, op.blend);
      if (op.kind == Op::Kind::Copy)
        SDL_RenderCopyF(renderer_, op.texture, &op.src, &op.dst);
      else
        SDL_RenderCopyExF(renderer_, op.texture, &op.src, &op.dst, op.angle, &op.pivot, op.flip);
      break;
    case Op::Kind::Quad:
      FillQuad(op);
      break;
    case Op::Kind::Outline:
      Outline(op);
      break;
  }
}

void SdlRenderer::AddQuad(Op::Kind kind, SDL_FPoint center, float w, float h, float angle, SDL_Color color,
                          float leftFraction) {
  Op op;
  op.kind = kind;
  op.dst = {center.x - w * 0.5f, center.y - h * 0.5f, w, h};
  op.pivot = center;
  op.angle = angle;
  op.color = color;
  op.fraction = leftFraction;
  SDL_FRect visible = op.dst;
  visible.w *= leftFraction;
  op.bounds = QuadBounds(kind == Op::Kind::Outline ? op.dst : visible, angle, center, 2, outW_, outH_);
  ops_.push_back(op);
}

void SdlRenderer::FillQuad(const Op& op) {
  // Corners of the visible part, turned about the full rectangle's centre (the left edge stays put).
  float x0 = -op.dst.w * 0.5f, x1 = x0 + op.dst.w * op.fraction, y0 = -op.dst.h * 0.5f, y1 = op.dst.h * 0.5f;
  float r = op.angle * kDegToRad, cs = std::cos(r), sn = std::sin(r);
  SDL_FPoint center = op.pivot;
  auto corner = [&](float x, float y) {
    SDL_Vertex v{};
    v.position = {center.x + x * cs - y * sn, center.y + x * sn + y * cs};
    v.color = op.color;
    return v;
  };
  SDL_Vertex verts[4] = {corner(x0, y0), corner(x1, y0), corner(x1, y1), corner(x0, y1)};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, verts, 4, indices, 6);
}

void SdlRenderer::DrawPlaceholder(SDL_FPoint center, float w, float h, float angle) {
  ++stats_.placeholders;
  AddQuad(Op::Kind::Quad, center, w, h, angle, SDL_Color{255, 0, 255, 70}, 1);
  AddQuad(Op::Kind::Outline, center, w, h, angle, kPlaceholder, 1);
}

void SdlRenderer::Outline(const Op& op) {
  SDL_FPoint center = op.pivot;
  float r = op.angle * kDegToRad, cs = std::cos(r), sn = std::sin(r);
  auto at = [&](float x, float y) { return SDL_FPoint{center.x + x * cs - y * sn, center.y + x * sn + y * cs}; };
  float hw = op.dst.w * 0.5f, hh = op.dst.h * 0.5f;
  SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
  // Two nested outlines so it stays visible at any size, and a cross.
  for (float inset : {0.0f, 1.0f}) {
    SDL_FPoint pts[5] = {at(-hw + inset, -hh + inset), at(hw - inset, -hh + inset), at(hw - inset, hh - inset),
                         at(-hw + inset, hh - inset), at(-hw + inset, -hh + inset)};
    SDL_RenderDrawLinesF(renderer_, pts, 5);
  }
  SDL_FPoint a = at(-hw, -hh), b = at(hw, hh), c = at(hw, -hh), d = at(-hw, hh);
  SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
  SDL_RenderDrawLineF(renderer_, c.x, c.y, d.x, d.y);
}

void SdlRenderer::DrawRect(const engine::DrawCommand& c, const PixelMapping& m) {
  Placement p = Place(c, m);
  float fill = Fill(c);
  if (!p.ok || fill <= 0) return;
  AddQuad(Op::Kind::Quad, p.center, p.w, p.h, p.angle, ToSdl(c.color), fill);
}

void SdlRenderer::AddCopy(SDL_Texture* texture, std::uint64_t textureId, const SDL_Rect& src, const SDL_FRect& dst,
                          float angle, SDL_FPoint pivot, SDL_RendererFlip flip, SDL_Color color, SDL_BlendMode blend) {
  Op op;
  op.texture = texture;
  op.textureId = textureId;
  op.src = src;
  op.color = color;
  op.blend = blend;
  // The plain copy where it suffices: the software renderer turns every rotated copy into scratch surfaces.
  if (flip == SDL_FLIP_NONE && angle == 0) {
    op.kind = Op::Kind::Copy;
    op.dst = PixelExactTarget(dst, src.w, src.h);
    op.bounds = QuadBounds(op.dst, 0, {}, 1, outW_, outH_);
    // A copy without scaling is cut at whole pixels, the same with or without a clip; a scaled one is not.
    op.clipsExactly = static_cast<int>(op.dst.w) == src.w && static_cast<int>(op.dst.h) == src.h;
  } else {
    op.kind = Op::Kind::CopyEx;
    op.dst = dst;
    op.angle = angle;
    op.pivot = pivot;
    op.flip = flip;
    op.bounds = QuadBounds(dst, angle, {dst.x + pivot.x, dst.y + pivot.y}, 2, outW_, outH_);
  }
  ops_.push_back(op);
}

void SdlRenderer::DrawSprite(const engine::DrawCommand& c, const PixelMapping& m) {
  Placement p = Place(c, m);
  float fill = Fill(c);
  if (!p.ok || fill <= 0) return;

  float u0 = std::clamp(c.uvMin.x, 0.0f, 1.0f), u1 = std::clamp(c.uvMax.x, 0.0f, 1.0f);
  float v0 = std::clamp(c.uvMin.y, 0.0f, 1.0f), v1 = std::clamp(c.uvMax.y, 0.0f, 1.0f);
  if (!(u1 > u0) || !(v1 > v0)) u0 = v0 = 0, u1 = v1 = 1;

  Picture* pic = nullptr;
  if (c.sprite.rfind("mem:", 0) == 0)
    pic = MemoryPicture(c.sprite.substr(4));
  else if (!c.sprite.empty())
    pic = AssetPicture(c.sprite, p.w / (u1 - u0), p.h / (v1 - v0));
  if (!pic) {
    if (c.sprite.empty()) WarnOnce("#empty", "Renderer: a sprite command names no picture; drawing a placeholder");
    DrawPlaceholder(p.center, p.w, p.h, p.angle);
    return;
  }
  pic->lastUsed = frame_;

  // The part of the picture used, in texture pixels; the fill keeps its left part as seen on screen, which is
  // the right part of the texture when it is mirrored.
  float sx0 = u0 * pic->width, sx1 = u1 * pic->width;
  float sy0 = v0 * pic->height, sy1 = v1 * pic->height;
  float visible = (sx1 - sx0) * fill;
  if (c.flipX)
    sx0 = sx1 - visible;
  else
    sx1 = sx0 + visible;
  SDL_Rect src{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)), 0, 0};
  src.w = std::max(1, static_cast<int>(std::lround(sx1)) - src.x);
  src.h = std::max(1, static_cast<int>(std::lround(sy1)) - src.y);

  // The visible part starts at the full rectangle's left edge; it turns about the full rectangle's centre.
  SDL_FRect dst{p.center.x - p.w * 0.5f, p.center.y - p.h * 0.5f, p.w * fill, p.h};
  SDL_FPoint pivot{p.w * 0.5f, p.h * 0.5f};
  SDL_Color col = ToSdl(c.color);
  // An opaque picture drawn opaque is a plain copy (much cheaper for the software renderer than a blend).
  SDL_BlendMode blend = pic->opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
  AddCopy(pic->texture, pic->id, src, dst, p.angle, pivot, static_cast<SDL_RendererFlip>(flip), col, blend);
}

void SdlRenderer::DrawText(const engine::DrawCommand& c, const PixelMapping& m) {
  if (c.text.empty()) return;
  Placement p = Place(c, m);
  if (!p.finite || !Finite(c.fontSize) || c.fontSize <= 0) return;
  float scale = c.space == engine::DrawSpace::World ? m.pixelsPerUnit : m.canvasScaleY;
  int px = std::clamp(static_cast<int>(std::lround(c.fontSize * scale)), 1, 1024);
  const TextEntry* t = Text(c.text, px);
  if (!t) {
    if (p.w > 0 && p.h > 0) DrawPlaceholder(p.center, p.w, p.h, p.angle);
    return;
  }
  float x = p.center.x - t->width * 0.5f;
  if (c.align == engine::TextAlign::Left) x = p.center.x - p.w * 0.5f;
  if (c.align == engine::TextAlign::Right) x = p.center.x + p.w * 0.5f - static_cast<float>(t->width);
  SDL_FRect dst{x, p.center.y - t->height * 0.5f, static_cast<float>(t->width), static_cast<float>(t->height)};
  SDL_FPoint pivot{p.center.x - dst.x, p.center.y - dst.y};
  AddCopy(t->texture, t->id, SDL_Rect{0, 0, t->width, t->height}, dst, p.angle, pivot, SDL_FLIP_NONE, ToSdl(c.color),
          SDL_BLENDMODE_BLEND);
}

// ---------------------------------------------------------------- pictures

SdlRenderer::SvgSource& SdlRenderer::Svg(const std::string& path) {
  auto it = svgs_.find(path);
  if (it != svgs_.end()) return it->second;
  SvgSource& s = svgs_[path];
  std::string full = settings_.assetDir + "/" + path;
  std::ifstream in(full, std::ios::binary);
  if (!in) {
    WarnOnce(path, "Renderer: cannot open sprite '" + path + "' (" + full + "); drawing a placeholder");
    return s;
  }
  s.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Text without an <svg> element is refused here: SDL_image's parser leaks on some such input.
  if (s.bytes.find("<svg") == std::string::npos) {
    WarnOnce(path, "Renderer: sprite '" + path + "' is not an SVG file (no <svg> element); drawing a placeholder");
    s.bytes.clear();
    return s;
  }
  // A small probe raster tells the picture's shape (the rasteriser fits it into the box it is given).
  SDL_RWops* rw = SDL_RWFromConstMem(s.bytes.data(), static_cast<int>(s.bytes.size()));
  SDL_Surface* probe = rw ? IMG_LoadSizedSVG_RW(rw, 256, 256) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!probe || probe->w <= 0 || probe->h <= 0) {
    WarnOnce(path, "Renderer: sprite '" + path + "' is not a readable SVG file (" + IMG_GetError() +
                       "); drawing a placeholder");
    if (probe) SDL_FreeSurface(probe);
    s.bytes.clear();
    return s;
  }
  // A cut-off file still parses, as a picture of nothing: that is damage too.
  if (IsBlank(probe)) {
    WarnOnce(path,
             "Renderer: sprite '" + path + "' draws nothing (a damaged or cut-off SVG file?); drawing a placeholder");
    SDL_FreeSurface(probe);
    s.bytes.clear();
    return s;
  }
  s.aspect = static_cast<float>(probe->w) / static_cast<float>(probe->h);
  SDL_FreeSurface(probe);
  s.ok = true;
  return s;
}

SdlRenderer::Picture* SdlRenderer::AssetPicture(const std::string& path, float fullW, float fullH) {
  if (!EndsWithSvg(path)) {
    // Bitmaps are used at their own size.
    if (auto it = pictures_.find(path); it != pictures_.end()) return &it->second;
    if (failed_.count(path)) return nullptr;
    std::string full = settings_.assetDir + "/" + path;
    SDL_Surface* s = IMG_Load(full.c_str());
    if (!s) {
      failed_.insert(path);
      WarnOnce(path, "Renderer: cannot load sprite '" + path + "' (" + full + "): " + IMG_GetError() +
                         "; drawing a placeholder");
      return nullptr;
    }
    Picture* pic = Store(path, s);
    if (!pic) failed_.insert(path);
    return pic;
  }

  SvgSource& svg = Svg(path);
  if (!svg.ok) return nullptr;
  // The whole picture, big enough to cover the drawn size on both axes, at the picture's own shape.
  float needW = std::max(fullW, fullH * svg.aspect);
  int exactW = std::clamp(static_cast<int>(std::ceil(needW - 0.01f)), 1, kMaxRaster);
  const std::string& exactKey = SizedKey(path, '=', exactW);
  if (auto it = pictures_.find(exactKey); it != pictures_.end()) return &it->second;

  // Each size is timed on its own: one picture often shows at several steady sizes in a frame (the same
  // button at three sizes), and each of them deserves its exact raster.
  auto [st, fresh] = settle_.try_emplace(exactKey);
  Settle& settle = st->second;
  if (settle.lastFrame != frame_) {
    settle.frames = !fresh && settle.lastFrame + 1 == frame_ ? settle.frames + 1 : 1;
    settle.lastFrame = frame_;
  }
  const bool firstSight = !svg.drawn;
  svg.drawn = true;
  if ((firstSight || settle.frames >= kSettleFrames) && !failed_.count(exactKey)) {
    std::string key = exactKey;  // key_ is reused below
    if (Picture* pic = RasterSvg(path, svg, exactW, key)) return pic;
  }

  int bucketW = RasterBucket(needW);
  const std::string& key = SizedKey(path, '#', bucketW);
  if (auto it = pictures_.find(key); it != pictures_.end()) return &it->second;
  if (failed_.count(key)) return nullptr;
  std::string bucketKey = key;
  return RasterSvg(path, svg, bucketW, bucketKey);
}

const std::string& SdlRenderer::SizedKey(const std::string& path, char separator, int width) {
  key_.assign(path);
  key_ += separator;
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, width);
  key_.append(digits, ec == std::errc() ? end : digits);
  return key_;
}

SdlRenderer::Picture* SdlRenderer::RasterSvg(const std::string& path, const SvgSource& svg, int width,
                                             const std::string& key) {
  int height = std::clamp(static_cast<int>(std::ceil(width / svg.aspect - 0.01f)), 1, kMaxRaster);
  SDL_RWops* rw = SDL_RWFromConstMem(svg.bytes.data(), static_cast<int>(svg.bytes.size()));
  SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!s) {
    failed_.insert(key);
    WarnOnce(path, "Renderer: cannot rasterise sprite '" + path + "' at " + std::to_string(width) + "x" +
                       std::to_string(height) + ": " + IMG_GetError() + "; drawing a placeholder");
    return nullptr;
  }
  ++stats_.rasterisations;
  stats_.lastRasterWidth = s->w;
  stats_.lastRasterHeight = s->h;
  Picture* pic = Store(key, s);
  if (!pic) failed_.insert(key);
  return pic;
}

SdlRenderer::Picture* SdlRenderer::MemoryPicture(const std::string& id) {
  std::shared_ptr<const engine::SpritePixels> px = engine::Sprite::FindPixels(id);
  std::string key = "mem:" + id;
  if (!px || px->width <= 0 || px->height <= 0 ||
      px->rgba.size() != static_cast<std::size_t>(px->width) * static_cast<std::size_t>(px->height) * 4) {
    WarnOnce(key, "Renderer: no pixels for in-memory sprite '" + id + "'; drawing a placeholder");
    return nullptr;
  }
  if (auto it = pictures_.find(key); it != pictures_.end()) {
    if (it->second.pixels == px) return &it->second;
    // A newer sprite took the id: make its texture.
    SDL_DestroyTexture(it->second.texture);
    stats_.textureBytes -= it->second.bytes;
    --stats_.textures;
    pictures_.erase(it);
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(px->rgba.data()), px->width, px->height,
                                                      32, px->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    WarnOnce(key, "Renderer: cannot wrap in-memory sprite '" + id + "': " + SDL_GetError());
    return nullptr;
  }
  Picture* pic = Store(key, s);
  if (pic) pic->pixels = px;
  return pic;
}

SdlRenderer::Picture* SdlRenderer::Store(const std::string& key, SDL_Surface* surface) {
  bool opaque = FullyOpaque(surface);
  surface = ToFormat(surface, opaque ? opaqueFormat_ : blendFormat_);
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
  int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);
  if (!tex) {
    WarnOnce(key, "Renderer: cannot make a texture for '" + key + "': " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  Picture& pic = pictures_[key];
  pic.texture = tex;
  pic.id = nextId_++;
  pic.width = w;
  pic.height = h;
  pic.bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  pic.lastUsed = frame_;
  pic.opaque = opaque;
  stats_.textureBytes += pic.bytes;
  ++stats_.textures;
  EvictPictures();
  return &pictures_[key];
}

void SdlRenderer::EvictPictures() {
  if (stats_.textureBytes <= settings_.textureBudgetBytes) return;
  // Oldest first; nothing drawn in this frame goes (the frame may simply need more than the budget).
  std::vector<std::pair<std::uint64_t, std::string>> old;
  for (auto& [key, p] : pictures_)
    if (p.lastUsed < frame_) old.emplace_back(p.lastUsed, key);
  std::sort(old.begin(), old.end());
  for (auto& [used, key] : old) {
    if (stats_.textureBytes <= settings_.textureBudgetBytes) break;
    auto it = pictures_.find(key);
    SDL_DestroyTexture(it->second.texture);
    stats_.textureBytes -= it->second.bytes;
    --stats_.textures;
    pictures_.erase(it);
  }
}

// ---------------------------------------------------------------- text

const SdlRenderer::TextEntry* SdlRenderer::Text(const std::string& text, int pixelSize) {
  // Rendered white and tinted when drawn, so one texture serves every colour and opacity of a text.
  textKey_.clear();
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, pixelSize);
  textKey_.append(digits, ec == std::errc() ? end : digits);
  textKey_ += '\x1f';
  textKey_ += text;
  const std::string& key = textKey_;
  if (auto it = textIndex_.find(key); it != textIndex_.end()) {
    texts_.splice(texts_.begin(), texts_, it->second);
    it->second->lastUsed = frame_;
    return &*it->second;
  }
  if (fontFailed_) return nullptr;
  if (!font_) {
    font_ = TTF_OpenFont(settings_.fontPath.c_str(), pixelSize);
    if (!font_) {
      fontFailed_ = true;
      WarnOnce("#font", "Renderer: cannot open the font '" + settings_.fontPath + "': " + TTF_GetError() +
                            "; texts are drawn as placeholders");
      return nullptr;
    }
    fontSize_ = pixelSize;
  } else if (fontSize_ != pixelSize) {
    TTF_SetFontSize(font_, pixelSize);
    fontSize_ = pixelSize;
  }
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = nullptr;
  if (text.find('\n') != std::string::npos) {
    TTF_SetFontWrappedAlign(font_, TTF_WRAPPED_ALIGN_CENTER);
    s = TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), white, 0);
  } else {
    s = TTF_RenderUTF8_Blended(font_, text.c_str(), white);
  }
  if (!s) {
    WarnOnce("#text:" + key, std::string("Renderer: cannot render a text of ") + std::to_string(text.size()) +
                                 " bytes at " + std::to_string(pixelSize) + " px: " + TTF_GetError());
    return nullptr;
  }
  s = ToFormat(s, blendFormat_);
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
  TextEntry e{key,   tex, nextId_++, s->w, s->h, static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h) * 4,
              frame_};
  SDL_FreeSurface(s);
  if (!tex) {
    WarnOnce("#text:" + key, std::string("Renderer: cannot make a text texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  ++stats_.textRenders;
  texts_.push_front(std::move(e));
  textIndex_[key] = texts_.begin();
  stats_.textBytes += texts_.front().bytes;
  // Least recently used go first; those this frame draws always stay (the frame's draws are made after).
  while (texts_.size() > 1 && (texts_.size() > settings_.textEntries || stats_.textBytes > settings_.textBudgetBytes)) {
    TextEntry& last = texts_.back();
    if (last.lastUsed == frame_) break;
    SDL_DestroyTexture(last.texture);
    stats_.textBytes -= last.bytes;
    textIndex_.erase(last.key);
    texts_.pop_back();
  }
  stats_.texts = static_cast<int>(texts_.size());
  return &texts_.front();
}

}  // namespace desktop
