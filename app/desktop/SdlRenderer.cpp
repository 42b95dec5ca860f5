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
#include "app/desktop/PartialRedraw.h"

namespace desktop {
namespace {

using namespace redraw;

constexpr SDL_Color kPlaceholder{255, 0, 255, 255};

Uint8 Channel(float v) {
  if (!(v > 0)) return 0;  // also NaN
  if (v >= 1) return 255;
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

SDL_Color ToSdl(engine::Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

bool Finite(float v) { return std::isfinite(v); }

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
  engine::Vector2 p = engine::Rotate({world.x - viewCenter.x, world.y - viewCenter.y}, -viewRotation);
  return {outputWidth * 0.5f + p.x * pixelsPerUnit, outputHeight * 0.5f - p.y * pixelsPerUnit};
}

SDL_FPoint PixelMapping::CanvasToPixel(engine::Vector2 canvas) const {
  return {canvas.x * canvasScaleX, static_cast<float>(outputHeight) - canvas.y * canvasScaleY};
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

  // Only the part that changes is drawn again where the output keeps its pixels (PartialRedraw.cpp).
  SDL_Rect region{};
  const bool full = PlanRedraw(w, h, clear, bg, region);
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
  float r = op.angle * engine::kDegToRad, cs = std::cos(r), sn = std::sin(r);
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
  float r = op.angle * engine::kDegToRad, cs = std::cos(r), sn = std::sin(r);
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
  const std::string* shown = &c.text;
  if (c.minFontSize > 0 && Finite(c.minFontSize) && p.w >= 1) {
    const int floor = std::clamp(static_cast<int>(std::lround(c.minFontSize * scale)), 1, px);
    const Fit& fit = FitText(c.text, px, floor, static_cast<int>(std::floor(p.w)));
    shown = &fit.text;
    px = fit.pixelSize;
  }
  const TextEntry* t = Text(*shown, px);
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

}  // namespace desktop
