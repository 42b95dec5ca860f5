/*
 * Keeps images as pixel arrays in memory. Texture2D holds two copies: SetPixel, SetPixels32 and
 * ReadPixels change the working one, and Apply copies it to the uploaded one, which Blit reads.
 * RenderTexture adds one shared active target, which ReadPixels takes as its source, and a pool of
 * temporaries that are handed out and marked free again. So SetActive must come before ReadPixels,
 * and edits reach a Blit only after Apply.
 */
#include "engine/Texture.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/Log.h"

namespace engine {
namespace {

// Runs in the constructor's initializer list, so both sides are in range before a pixel buffer is
// sized from them.
int CheckedSide(int side, const char* what) {
  if (side >= 1 && side <= Texture::kMaxTextureSize) return side;
  int clamped = std::clamp(side, 1, Texture::kMaxTextureSize);
  Log::Error(std::string("Texture: ") + what + " " + std::to_string(side) + " is outside 1.." +
             std::to_string(Texture::kMaxTextureSize) + "; " + std::to_string(clamped) + " is used");
  return clamped;
}

// Counts the halvings of the longer side down to 1: 8x2 goes 8, 4, 2, 1 and gives 4 levels.
int FullMipChain(int width, int height) {
  int levels = 1;
  for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
  return levels;
}

// Returns a reference to the pointer, so callers both read and assign the one slot. The slot does
// not own its target.
RenderTexture*& ActiveTarget() {
  static RenderTexture* active = nullptr;
  return active;
}

// Owns the temporaries. Entries are never removed, and growth moves only the unique_ptrs, so
// pointers from GetTemporary stay valid.
std::vector<std::unique_ptr<RenderTexture>>& Pool() {
  static std::vector<std::unique_ptr<RenderTexture>> pool;
  return pool;
}

}  // namespace

Texture::Texture(int width, int height) : width_(CheckedSide(width, "width")), height_(CheckedSide(height, "height")) {}

// ---------------------------------------------------------------- Texture2D

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture(width, height), format_(format), mipmapCount_(mipChain ? FullMipChain(width_, height_) : 1) {
  // The fill goes through Stored too, so an RGB24 texture has alpha 255 from the start.
  pixels_.assign(PixelCount(), Stored(Color32{}));
  uploaded_ = pixels_;
}

Color32 Texture2D::Stored(Color32 c) const {
  if (format_ == TextureFormat::RGB24) c.a = 255;
  return c;
}

Color32 Texture2D::GetPixel(int x, int y) const {
  if (!readable_) {
    Log::Error("Texture2D.GetPixel: the texture is not readable");
    return {};
  }
  if (!Contains(x, y)) {
    Log::Error("Texture2D.GetPixel: (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the texture");
    return {};
  }
  return pixels_[IndexOf(x, y)];
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
  if (!readable_) {
    Log::Error("Texture2D.SetPixel: the texture is not readable");
    return;
  }
  if (!Contains(x, y)) {
    Log::Error("Texture2D.SetPixel: (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the texture");
    return;
  }
  pixels_[IndexOf(x, y)] = Stored(color);
}

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
  if (!readable_) {
    Log::Error("Texture2D.SetPixels32: the texture is not readable");
    return false;
  }
  // The count must match exactly; on a mismatch the texture is left as it was.
  if (pixels.size() != PixelCount()) {
    Log::Error("Texture2D.SetPixels32: " + std::to_string(pixels.size()) + " pixels given, the texture has " +
               std::to_string(PixelCount()));
    return false;
  }
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels_[i] = Stored(pixels[i]);
  return true;
}

void Texture2D::ReadPixels(RectInt source, int destX, int destY) {
  const RenderTexture* from = RenderTexture::Active();
  if (!from) {
    Log::Error("Texture2D.ReadPixels: no render target is active");
    return;
  }
  if (!readable_) {
    Log::Error("Texture2D.ReadPixels: the texture is not readable");
    return;
  }
  const std::vector<Color32>& src = from->Pixels();
  for (int row = 0; row < source.height; ++row) {
    const int sy = source.y + row, dy = destY + row;
    // Rows and columns outside either image are skipped singly, so just the overlap is copied:
    // with source.x -2 and destX 0, writing begins at column 2.
    if (sy < 0 || sy >= from->Height() || dy < 0 || dy >= height_) continue;
    for (int col = 0; col < source.width; ++col) {
      const int sx = source.x + col, dx = destX + col;
      if (sx < 0 || sx >= from->Width() || dx < 0 || dx >= width_) continue;
      pixels_[IndexOf(dx, dy)] = Stored(
          src[static_cast<std::size_t>(sy) * static_cast<std::size_t>(from->Width()) + static_cast<std::size_t>(sx)]);
    }
  }
}

void Texture2D::Apply(bool makeNoLongerReadable) {
  // Once the working copy has been dropped, pixels_ is empty; without this check another Apply
  // would wipe the uploaded image.
  if (readable_) uploaded_ = pixels_;
  if (makeNoLongerReadable) {
    readable_ = false;
    pixels_.clear();
    pixels_.shrink_to_fit();
  }
}

// ---------------------------------------------------------------- RenderTexture

RenderTexture::RenderTexture(int width, int height, int depthBits) : Texture(width, height) {
  if (depthBits == 0 || depthBits == 16 || depthBits == 24 || depthBits == 32) {
    depth_ = depthBits;
  } else {
    Log::Error("RenderTexture: depth " + std::to_string(depthBits) + " is not 0, 16, 24 or 32; 0 is used");
  }
  pixels_.assign(PixelCount(), Color32{});
}

RenderTexture::~RenderTexture() {
  // Clears the slot so that Active() does not return a destroyed target.
  if (ActiveTarget() == this) ActiveTarget() = nullptr;
}

RenderTexture* RenderTexture::Active() { return ActiveTarget(); }

void RenderTexture::SetActive(RenderTexture* target) { ActiveTarget() = target; }

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBits) {
  auto& pool = Pool();
  for (auto& rt : pool) {
    // A reused target keeps the pixels of its last use; it is not cleared here.
    if (!rt->inUse_ && rt->width_ == width && rt->height_ == height && rt->depth_ == depthBits) {
      rt->inUse_ = true;
      return rt.get();
    }
  }
  auto made = std::make_unique<RenderTexture>(width, height, depthBits);
  made->temporary_ = true;
  made->inUse_ = true;
  pool.push_back(std::move(made));
  return pool.back().get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* target) {
  if (!target) {
    Log::Error("RenderTexture.ReleaseTemporary: no target given");
    return;
  }
  if (!target->temporary_ || !target->inUse_) {
    Log::Error("RenderTexture.ReleaseTemporary: the target is not a temporary in use");
    return;
  }
  if (ActiveTarget() == target) ActiveTarget() = nullptr;
  target->inUse_ = false;
}

int RenderTexture::TemporariesInUse() {
  return static_cast<int>(std::count_if(Pool().begin(), Pool().end(), [](const auto& rt) { return rt->inUse_; }));
}

void RenderTexture::Blit(const Texture2D& source, RenderTexture& target) {
  const std::vector<Color32>& src = source.UploadedPixels();
  // 64-bit values keep the products below from overflowing an int.
  const auto sw = static_cast<std::int64_t>(source.Width()), sh = static_cast<std::int64_t>(source.Height());
  const auto tw = static_cast<std::int64_t>(target.width_), th = static_cast<std::int64_t>(target.height_);
  for (std::int64_t y = 0; y < th; ++y) {
    // Nearest source pixel to the centre of each target pixel; exact copy when the sizes match.
    const std::int64_t sy = (2 * y + 1) * sh / (2 * th);
    for (std::int64_t x = 0; x < tw; ++x) {
      // Doubling keeps the half-pixel centre in whole numbers: from 4 pixels to 2, x 0 reads
      // column 1 and x 1 reads column 3. As 2x + 1 is less than 2tw, the result stays below sw.
      const std::int64_t sx = (2 * x + 1) * sw / (2 * tw);
      target.pixels_[static_cast<std::size_t>(y * tw + x)] = src[static_cast<std::size_t>(sy * sw + sx)];
    }
  }
}

}  // namespace engine
