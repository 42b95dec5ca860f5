// The raster cache: SVG pictures rasterised at the size they are drawn at (or a step of a ladder while that size
// changes), in-memory pixels turned into textures, kept in the output's pixel format and evicted beyond a budget.
#include "app/desktop/RasterCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string_view>

#include "app/desktop/RendererDetail.h"
#include "app/desktop/SdlRenderer.h"
#include "engine/Log.h"

namespace desktop {
namespace {

using detail::ToFormat;

constexpr int kMinRaster = 16;
constexpr int kMaxRaster = 4096;
constexpr int kSmallProbe = 48;
constexpr int kLargeProbe = 256;

// Whether a picture of shape `aspect`, fitted into a box×box probe, comes out at the probe's size (to a pixel).
bool FitsProbe(float aspect, int box, const SDL_Surface* probe) {
  if (!(aspect > 0)) return false;
  const float w = aspect >= 1 ? static_cast<float>(box) : box * aspect;
  const float h = aspect >= 1 ? box / aspect : static_cast<float>(box);
  return std::fabs(probe->w - std::ceil(w)) <= 1 && std::fabs(probe->h - std::ceil(h)) <= 1;
}

bool EndsWithSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return ext == ".svg";
}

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

// Whether every pixel is the same colour. Detail too small to touch any pixel of a probe would have to cover
// less than a 255th of one probe pixel, so a uniform probe stands for the picture at every size.
bool IsUniform(SDL_Surface* s) {
  if (s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return false;
  const Uint32 first = *static_cast<const Uint32*>(s->pixels);
  bool uniform = true;
  for (int y = 0; y < s->h && uniform; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (row[x] != first) {
        uniform = false;
        break;
      }
  }
  SDL_UnlockSurface(s);
  return uniform;
}

// The number at the start of `text` with an optional "px" after it and nothing else; false for any other unit.
bool PlainLength(std::string_view text, float& out) {
  const char* end = text.data() + text.size();
  auto [rest, ec] = std::from_chars(text.data(), end, out);
  if (ec != std::errc() || !(out > 0) || !std::isfinite(out)) return false;
  std::string_view unit(rest, static_cast<std::size_t>(end - rest));
  return unit.empty() || unit == "px";
}

// The value of attribute `name` in the tag text `tag` (between the quotes), or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    // A whole attribute name ("width", not "stroke-width"), then =" or ='.
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    std::size_t eq = at + name.size();
    if (eq + 1 >= tag.size() || tag[eq] != '=' || (tag[eq + 1] != '"' && tag[eq + 1] != '\'')) continue;
    std::size_t close = tag.find(tag[eq + 1], eq + 2);
    if (close == std::string_view::npos) return {};
    return tag.substr(eq + 2, close - eq - 2);
  }
  return {};
}

}  // namespace

float DeclaredSvgAspect(std::string_view bytes) {
  std::size_t open = bytes.find("<svg");
  if (open == std::string_view::npos) return 0;
  std::size_t close = bytes.find('>', open);
  if (close == std::string_view::npos) return 0;
  std::string_view tag = bytes.substr(open + 4, close - open - 4);
  // As the rasteriser sizes a picture: its width and height, each missing one taken from the viewBox.
  float viewW = 0, viewH = 0;
  if (std::string_view box = Attribute(tag, "viewBox"); !box.empty()) {
    float v[4] = {};
    const char* at = box.data();
    const char* end = box.data() + box.size();
    int n = 0;
    for (; n < 4 && at < end; ++n) {
      while (at < end && (std::isspace(static_cast<unsigned char>(*at)) || *at == ',')) ++at;
      auto [next, ec] = std::from_chars(at, end, v[n]);
      if (ec != std::errc()) break;
      at = next;
    }
    if (n == 4 && v[2] > 0 && v[3] > 0) viewW = v[2], viewH = v[3];
  }
  float w = viewW, h = viewH;
  std::string_view width = Attribute(tag, "width"), height = Attribute(tag, "height");
  if (!width.empty() && !PlainLength(width, w)) return 0;
  if (!height.empty() && !PlainLength(height, h)) return 0;
  return w > 0 && h > 0 ? w / h : 0;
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
  // A small probe raster tells whether the file reads and draws something, and checks the shape its root element
  // declares (the rasteriser fits a picture into the box it is given). Most of a probe's cost is its pixels: a
  // 256-pixel probe cost more than drawing the picture at its size, and each new picture on screen paid it.
  auto probeAt = [&s](int box) {
    SDL_RWops* rw = SDL_RWFromConstMem(s.bytes.data(), static_cast<int>(s.bytes.size()));
    SDL_Surface* probe = rw ? IMG_LoadSizedSVG_RW(rw, box, box) : nullptr;
    if (rw) SDL_RWclose(rw);
    return probe;
  };
  SDL_Surface* probe = probeAt(kSmallProbe);
  const float declared = DeclaredSvgAspect(s.bytes);
  const bool smallHolds =
      probe && probe->w > 0 && probe->h > 0 && !IsBlank(probe) && FitsProbe(declared, kSmallProbe, probe);
  // Thin art can vanish at the small size: the large probe decides, as it decides a shape not declared.
  if (probe && !smallHolds) {
    SDL_FreeSurface(probe);
    probe = probeAt(kLargeProbe);
  }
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
  s.aspect = smallHolds ? declared : static_cast<float>(probe->w) / static_cast<float>(probe->h);
  // A full-screen dimmer is one colour: rasterising it at the screen's size cost a visible stutter.
  s.flat = IsUniform(probe);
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
  if (svg.flat) {
    const std::string& flatKey = SizedKey(path, '~', kMinRaster);
    if (auto it = pictures_.find(flatKey); it != pictures_.end()) return &it->second;
    if (failed_.count(flatKey)) return nullptr;
    std::string key = flatKey;
    return RasterSvg(path, svg, kMinRaster, key);
  }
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

}  // namespace desktop
