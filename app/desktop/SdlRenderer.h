#pragma once
// Draws the engine's draw list with an SDL renderer (a window's, or a software one on a surface): sprites from
// SVG rasterised at the size they are drawn at, in-memory pixels, filled rectangles and text. A missing or damaged
// picture is named once in the log and drawn as a magenta placeholder, so a broken asset is seen, never fatal.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/DrawList.h"
#include "engine/DrawSystem.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace desktop {

// Where the draw list's two spaces land in the output (pixels, origin top-left, y down).
struct PixelMapping {
  // World: the camera's view fills the output's height. Canvas: the engine's screen pixels, stretched to the
  // output when it has another size (a resize not yet seen by the engine, or a high-density display).
  static PixelMapping For(const engine::DrawView& view, int outputWidth, int outputHeight);

  SDL_FPoint WorldToPixel(engine::Vector2 world) const;
  SDL_FPoint CanvasToPixel(engine::Vector2 canvas) const;

  int outputWidth = 0;
  int outputHeight = 0;
  engine::Vector2 viewCenter{};
  float viewRotation = 0;        // degrees, counter-clockwise in the world
  float pixelsPerUnit = 1;       // world units to output pixels
  float canvasScaleX = 1;        // engine screen pixels to output pixels
  float canvasScaleY = 1;
};

// The side of the raster an SVG drawn `pixels` wide is made at: the smallest step of a ladder of ×2^(1/4) at or
// above it (16 … 4096). Steps keep a tweened sprite from being rasterised anew every frame, and are fine enough
// that the texture is never scaled down by more than about a fifth.
int RasterBucket(float pixels);

// A fingerprint of what a frame shows: equal for two frames that would look the same (same commands, same view,
// same in-memory pixels). The window skips presenting a frame equal to the one on screen.
std::uint64_t DrawSignature(const engine::DrawList& list, const engine::DrawView& view, int outputW, int outputH);

struct RendererStats {
  int rasterisations = 0;    // SVG rasters made so far
  int lastRasterWidth = 0;   // size of the newest one
  int lastRasterHeight = 0;
  int textures = 0;          // picture textures held now
  std::size_t textureBytes = 0;
  int texts = 0;             // text textures held now
  std::size_t textBytes = 0;
  int textRenders = 0;       // texts rendered so far (cache misses)
  int placeholders = 0;      // placeholders drawn in the last frame
};

struct RendererSettings {
  std::string assetDir;  // sprite paths are relative to it
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  std::size_t textureBudgetBytes = std::size_t{96} << 20;  // pictures not drawn lately go first beyond this
  std::size_t textEntries = 256;
  std::size_t textBudgetBytes = std::size_t{16} << 20;
};

class SdlRenderer {
 public:
  // An SVG is rasterised at exactly the size it is drawn at when first seen and once its size has held for this
  // many frames (then the picture is copied pixel for pixel: crisp, and the cheapest draw in software). While
  // its size changes (a tween) it is drawn from the ladder of RasterBucket sizes.
  static constexpr int kSettleFrames = 6;

  // TTF_Init must have been called; the renderer must outlive this object.
  SdlRenderer(SDL_Renderer* renderer, RendererSettings settings);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears the output with the view's background and draws every command, in order. Does not present.
  void Render(const engine::DrawList& list, const engine::DrawView& view);

  const RendererStats& Stats() const { return stats_; }

 private:
  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::size_t bytes = 0;
    std::uint64_t lastUsed = 0;
    bool opaque = false;  // every pixel fully covers: drawn without blending when the colour is opaque too
    std::shared_ptr<const engine::SpritePixels> pixels;  // in-memory sprites: the pixels it was made from
  };
  struct SvgSource {
    bool ok = false;
    std::string bytes;
    float aspect = 1;  // width / height of the picture
  };
  struct Settle {
    int width = 0;  // the exact raster width last asked for
    int frames = 0;  // consecutive frames it was asked for
    std::uint64_t lastFrame = 0;
  };
  struct TextEntry {
    std::string key;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::size_t bytes = 0;
  };

  // Whether the command paints every output pixel opaquely (so the clear beneath it can go).
  bool CoversOutput(const engine::DrawCommand& c, const PixelMapping& m);
  void DrawSprite(const engine::DrawCommand& c, const PixelMapping& m);
  void DrawRect(const engine::DrawCommand& c, const PixelMapping& m);
  void DrawText(const engine::DrawCommand& c, const PixelMapping& m);
  void DrawPlaceholder(SDL_FPoint center, float w, float h, float angle);
  void FillQuad(SDL_FPoint center, float w, float h, float angle, SDL_Color color, float leftFraction = 1);

  // The texture for a sprite drawn with a full-picture size of fullW × fullH pixels, or nullptr (warned).
  Picture* AssetPicture(const std::string& path, float fullW, float fullH);
  Picture* MemoryPicture(const std::string& id);
  SvgSource& Svg(const std::string& path);
  Picture* RasterSvg(const std::string& path, const SvgSource& svg, int width, const std::string& key);
  Picture* Store(const std::string& key, SDL_Surface* surface);
  void EvictPictures();
  const TextEntry* Text(const std::string& text, int pixelSize);
  void WarnOnce(const std::string& key, const std::string& line);

  SDL_Renderer* renderer_;
  RendererSettings settings_;
  TTF_Font* font_ = nullptr;
  int fontSize_ = 0;
  bool fontFailed_ = false;
  std::uint64_t frame_ = 0;
  RendererStats stats_;

  std::unordered_map<std::string, Picture> pictures_;  // "path=width", "path#bucket", "path", "mem:id"
  std::unordered_map<std::string, SvgSource> svgs_;
  std::unordered_map<std::string, Settle> settle_;
  std::unordered_set<std::string> failed_;  // pictures that could not be made (already warned)
  std::unordered_set<std::string> warned_;
  std::list<TextEntry> texts_;  // most recently used first
  std::unordered_map<std::string, std::list<TextEntry>::iterator> textIndex_;
};

}  // namespace desktop
