/*
 * Builds sprites from asset files or from pixels in memory, and works out the size of SVG files
 * from their root tag. Load finds the size, through the engine's SpriteCache when there is an
 * engine, and passes it to FromAsset, which fills in the sprite. FromPixels owns its pixel data
 * through the sprite and registers it by id, so that FindPixels can return it while something
 * still holds it. Bad input is logged and mostly yields an empty sprite.
 */
#include "engine/Sprite.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Per-engine memory of sprite files and in-memory pixels.
class SpriteCache : public EngineSystem {
 public:
  // Failures are remembered too, so an unreadable file is tried and warned about once per engine.
  std::unordered_map<std::string, std::optional<Vector2>> fileSizes;  // nullopt: unreadable
  // Weak, so the cache does not keep pixels alive after their last sprite is gone.
  std::unordered_map<std::string, std::weak_ptr<const SpritePixels>> pixels;
};

// A length attribute in CSS pixels; nullopt for relative units (%, em) or garbage.
std::optional<float> ParseLength(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  float v = std::strtof(begin, &end);
  // Zero, negative and infinite lengths are refused along with text that has no number.
  if (end == begin || !std::isfinite(v) || v <= 0) return std::nullopt;
  std::string unit(end);
  while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\t')) unit.pop_back();
  if (unit.empty() || unit == "px") return v;
  // CSS counts 96 pixels and 72 points to the inch, so 12pt gives 16; the units below follow from
  // the same inch, with 2.54 cm to it.
  if (unit == "pt") return v * 96.0f / 72.0f;
  if (unit == "pc") return v * 16.0f;
  if (unit == "in") return v * 96.0f;
  if (unit == "cm") return v * 96.0f / 2.54f;
  if (unit == "mm") return v * 9.6f / 2.54f;
  return std::nullopt;
}

// The value of attribute `name` inside one tag's text, or nullopt.
std::optional<std::string> Attribute(const std::string& tag, const std::string& name) {
  std::size_t at = 0;
  while ((at = tag.find(name, at)) != std::string::npos) {
    // A blank must come before the name, or a search for "width" would accept the end of
    // "stroke-width".
    bool startsWord =
        at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' || tag[at - 1] == '\r');
    std::size_t p = at + name.size();
    while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t')) ++p;
    if (startsWord && p < tag.size() && tag[p] == '=') {
      ++p;
      while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t')) ++p;
      if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
        char q = tag[p];
        std::size_t close = tag.find(q, p + 1);
        if (close != std::string::npos) return tag.substr(p + 1, close - p - 1);
      }
      // The attribute was found but its value is unquoted or never closed; later matches are not
      // tried.
      return std::nullopt;
    }
    // `p` is already past the name, so each round moves forward and the loop ends.
    at = p;
  }
  return std::nullopt;
}

// Pixel size of an SVG file from its root tag: width/height, else the viewBox.
std::optional<Vector2> SvgSize(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // The root tag lies in the first 64 KiB or counts as missing. Read a piece at a time, up to the end of that
  // tag: the files are a few KiB, and a cleared 64 KiB buffer for each would cost more than the reading.
  constexpr std::size_t kHeadLimit = 64 * 1024;
  std::string head;
  char piece[4096];
  while (head.size() < kHeadLimit) {
    // The last read is cut to what is left of the limit, so `head` never grows beyond it.
    in.read(piece, static_cast<std::streamsize>(std::min(sizeof piece, kHeadLimit - head.size())));
    if (in.gcount() <= 0) break;
    head.append(piece, static_cast<std::size_t>(in.gcount()));
    // Searches all the text read so far, as the tag may be split between two pieces.
    const std::size_t at = head.find("<svg");
    if (at != std::string::npos && head.find('>', at) != std::string::npos) break;
  }
  std::size_t open = head.find("<svg");
  if (open == std::string::npos) return std::nullopt;
  std::size_t close = head.find('>', open);
  if (close == std::string::npos) return std::nullopt;
  std::string tag = head.substr(open, close - open);
  std::optional<float> w, h;
  if (auto a = Attribute(tag, "width")) w = ParseLength(*a);
  if (auto a = Attribute(tag, "height")) h = ParseLength(*a);
  // A relative size such as 100% gives no value, so it falls through to the viewBox like a missing
  // one.
  if (w && h) return Vector2{*w, *h};
  if (auto vb = Attribute(tag, "viewBox")) {
    // The order is min x, min y, width, height, separated by blanks or commas; only the last two
    // matter for the size.
    float nums[4];
    const char* p = vb->c_str();
    for (float& n : nums) {
      while (*p == ',' || *p == ' ') ++p;
      char* end = nullptr;
      n = std::strtof(p, &end);
      if (end == p) return std::nullopt;
      p = end;
    }
    // With viewBox "0 0 24 12", a width of 48 alone gives 48 x 24, a height of 24 alone gives the
    // same, and neither gives 24 x 12.
    if (nums[2] > 0 && nums[3] > 0 && std::isfinite(nums[2]) && std::isfinite(nums[3])) {
      // One given dimension keeps the viewBox's aspect.
      if (w) return Vector2{*w, *w * nums[3] / nums[2]};
      if (h) return Vector2{*h * nums[2] / nums[3], *h};
      return Vector2{nums[2], nums[3]};
    }
  }
  return std::nullopt;
}

std::optional<Vector2> ImageFileSize(const std::string& file) {
  auto dot = file.rfind('.');
  std::string ext = dot == std::string::npos ? "" : file.substr(dot + 1);
  // The cast matters: tolower is undefined for negative values, which a plain char may hold for
  // non-ASCII bytes.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Only SVG files are measured here; other extensions have no size and count as unreadable in
  // Load.
  if (ext == "svg") return SvgSize(file);
  return std::nullopt;
}

}  // namespace

const std::string& Sprite::EmptyText() {
  // Static, so the returned reference stays valid after the call.
  static const std::string empty;
  return empty;
}

// Zero, negative, infinite or NaN values are replaced by the default, so the stored value is
// always finite and above 0.
float Sprite::SafePpu(float ppu) {
  if (std::isfinite(ppu) && ppu > 0) return ppu;
  Log::Error("Sprite: pixels per unit must be above 0; using " +
             std::to_string(static_cast<int>(kDefaultPixelsPerUnit)));
  return kDefaultPixelsPerUnit;
}

Sprite Sprite::FromAsset(std::string path, float imageWidth, float imageHeight, float pixelsPerUnit) {
  return FromAsset(std::move(path), imageWidth, imageHeight, SpriteRect{0, 0, imageWidth, imageHeight}, pixelsPerUnit);
}

Sprite Sprite::FromAsset(std::string path, float imageWidth, float imageHeight, SpriteRect rect, float pixelsPerUnit) {
  Sprite s;
  if (path.empty()) {
    Log::Error("Sprite: an asset sprite needs a path");
    return s;
  }
  auto names = std::make_shared<Names>();
  // Copied before the next line moves `path` away; for assets the draw key is the path itself.
  names->drawKey = path;
  names->path = std::move(path);
  s.names_ = std::move(names);
  // Negative sizes become 0; the rect's position is kept as given and not fitted to the image.
  s.imageSize_ = {std::max(0.0f, imageWidth), std::max(0.0f, imageHeight)};
  s.rect_ = {rect.x, rect.y, std::max(0.0f, rect.width), std::max(0.0f, rect.height)};
  s.pixelsPerUnit_ = SafePpu(pixelsPerUnit);
  return s;
}

Sprite Sprite::Load(const std::string& path, float pixelsPerUnit) {
  if (path.empty()) {
    Log::Error("Sprite: an asset sprite needs a path");
    return {};
  }
  std::optional<Vector2> size;
  if (Engine* e = Engine::CurrentOrNull()) {
    auto& cache = e->System<SpriteCache>().fileSizes;
    auto it = cache.find(path);
    if (it == cache.end()) {
      // With an engine the path is relative to its asset folder, while the cache is keyed by the
      // path as given. Without one, the path is opened as it stands and nothing is remembered.
      size = ImageFileSize(e->AssetDir() + "/" + path);
      if (!size) Log::Warning("Sprite: cannot read the size of '" + path + "'");
      cache.emplace(path, size);
    } else {
      size = it->second;
    }
  } else {
    size = ImageFileSize(path);
  }
  // An unreadable file still gives a sprite with its path, but with size 0 x 0.
  Vector2 px = size.value_or(Vector2{});
  return FromAsset(path, px.x, px.y, pixelsPerUnit);
}

Sprite Sprite::FromPixels(std::string id, int width, int height, std::vector<std::uint8_t> rgba, float pixelsPerUnit) {
  // Both sides are widened before multiplying, so large dimensions do not overflow int. A 2 x 2
  // image needs exactly 16 bytes.
  if (id.empty() || width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
    Log::Error("Sprite: pixels for '" + id + "' must be " + std::to_string(width) + " x " + std::to_string(height) +
               " x 4 bytes with a non-empty id; got " + std::to_string(rgba.size()) + " bytes");
    return {};
  }
  Sprite s;
  auto names = std::make_shared<Names>();
  // The prefix sets the key apart from a plain asset path: id "dot" draws as "mem:dot". It must be
  // built before `id` is moved on the next line.
  names->drawKey = "mem:" + id;
  names->id = std::move(id);
  s.names_ = names;
  auto px = std::make_shared<SpritePixels>();
  px->width = width;
  px->height = height;
  px->rgba = std::move(rgba);
  s.pixels_ = px;
  s.imageSize_ = {static_cast<float>(width), static_cast<float>(height)};
  s.rect_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  s.pixelsPerUnit_ = SafePpu(pixelsPerUnit);
  // Reads the id from `names`, since `id` has been moved from. Using an id again replaces the
  // entry, while older sprites keep their own pixels.
  if (Engine* e = Engine::CurrentOrNull()) e->System<SpriteCache>().pixels[names->id] = s.pixels_;
  return s;
}

std::shared_ptr<const SpritePixels> Sprite::FindPixels(const std::string& id) {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  auto* cache = e->FindSystem<SpriteCache>();
  if (!cache) return nullptr;
  auto it = cache->pixels.find(id);
  if (it == cache->pixels.end()) return nullptr;
  // Locking gives the caller shared ownership, so the pixels cannot vanish during use; an expired
  // entry is erased at this point.
  auto px = it->second.lock();
  if (!px) cache->pixels.erase(it);
  return px;
}

}  // namespace engine
