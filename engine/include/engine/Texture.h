#pragma once
// Pictures held as pixel grids: Texture2D (an image, optionally with a processor-side copy) and RenderTexture
// (a target that pictures are drawn into).
//
// The engine draws in software, so "on the graphics side" is simply a second pixel buffer. It is kept apart from
// the processor-side copy so that textures behave as on a real device:
//
// | call                           | reads                        | writes                                   |
// |--------------------------------|------------------------------|------------------------------------------|
// | Texture2D::GetPixel / Pixels32 | processor copy (if readable) | –                                        |
// | Texture2D::SetPixel / Pixels32 | –                            | processor copy (if readable)             |
// | Texture2D::ReadPixels          | the active render target     | processor copy (if readable)             |
// | Texture2D::Apply               | processor copy               | graphics side; can drop the processor copy |
// | RenderTexture::Blit            | the source's graphics side   | the target                               |
//
// Pixels are 8-bit RGBA, stored row by row from the top-left corner (the layout of in-memory sprites), and
// coordinates use that origin. Colour values are copied as stored: there is no colour-space conversion.
// Textures are single-threaded, like the rest of the engine.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
};

enum class TextureFormat {
  RGBA32,  // 8 bits per channel with alpha
  RGB24,   // 8 bits per channel, no alpha: alpha always reads as 255
};

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
};

// Width and height shared by every kind of texture. Each side is 1..kMaxTextureSize; a side outside that range
// is clamped into it with one error line.
class Texture {
 public:
  static constexpr int kMaxTextureSize = 8192;

  virtual ~Texture() = default;
  int Width() const { return width_; }
  int Height() const { return height_; }

 protected:
  Texture(int width, int height);
  Texture(const Texture&) = default;
  Texture& operator=(const Texture&) = default;
  Texture(Texture&&) = default;
  Texture& operator=(Texture&&) = default;

  std::size_t PixelCount() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  std::size_t IndexOf(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  int width_ = 1;
  int height_ = 1;
};

// An image. A new one is readable and fully transparent (black for RGB24) on both sides.
class Texture2D : public Texture {
 public:
  // mipChain: whether the texture has the full chain of smaller levels (down to 1×1) or only its base level.
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

  TextureFormat Format() const { return format_; }
  int MipmapCount() const { return mipmapCount_; }
  // Whether the processor-side copy exists (GetPixel, SetPixel, ReadPixels work).
  bool IsReadable() const { return readable_; }

  // A pixel outside the texture or of an unreadable texture gives transparent black and one error line.
  Color32 GetPixel(int x, int y) const;
  // Writes to an unreadable texture or outside it are refused with one error line.
  void SetPixel(int x, int y, Color32 color);
  // The processor-side copy, width × height pixels (empty when unreadable).
  const std::vector<Color32>& GetPixels32() const { return pixels_; }
  // Replaces every pixel; the list must hold exactly width × height pixels.
  bool SetPixels32(const std::vector<Color32>& pixels);

  // Copies the `source` rectangle of the active render target to (destX, destY) of the processor-side copy.
  // The part that lies outside either picture is skipped. Nothing happens, with one error line, when no target
  // is active or the texture is unreadable.
  void ReadPixels(RectInt source, int destX, int destY);

  // Uploads the processor-side copy to the graphics side; makeNoLongerReadable then frees that copy.
  void Apply(bool makeNoLongerReadable = false);

  // What drawing and blits see (the last Apply).
  const std::vector<Color32>& UploadedPixels() const { return uploaded_; }

 private:
  Color32 Stored(Color32 c) const;

  TextureFormat format_;
  int mipmapCount_ = 1;
  bool readable_ = true;
  std::vector<Color32> pixels_;
  std::vector<Color32> uploaded_;
};

// A target to draw into; Texture2D::ReadPixels reads the active one.
class RenderTexture : public Texture {
 public:
  // depthBits: 0 (no depth buffer), 16, 24 or 32; any other value is refused with one error line and 0 is used.
  RenderTexture(int width, int height, int depthBits = 0);
  ~RenderTexture() override;  // stops being the active target
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int Depth() const { return depth_; }
  const std::vector<Color32>& Pixels() const { return pixels_; }

  // The target ReadPixels reads; nullptr when none is.
  static RenderTexture* Active();
  static void SetActive(RenderTexture* target);

  // A target from the shared pool (one of the same size and depth that is free, else a new one). It stays
  // owned by the pool: hand it back with ReleaseTemporary, do not delete it.
  static RenderTexture* GetTemporary(int width, int height, int depthBits = 0);
  // Returns a temporary target to the pool; if it is the active one, no target is active afterwards.
  // Anything that is not a temporary in use is refused with one error line.
  static void ReleaseTemporary(RenderTexture* target);
  // How many temporaries are handed out and not yet released.
  static int TemporariesInUse();

  // Draws `source` (its graphics side) over the whole target, stretched by nearest pixel when the sizes differ.
  static void Blit(const Texture2D& source, RenderTexture& target);

 private:
  int depth_ = 0;
  bool temporary_ = false;
  bool inUse_ = false;
  std::vector<Color32> pixels_;
};

}  // namespace engine
