#pragma once
// Draws the engine's draw list with an SDL renderer (a window's, or a software one on a surface): sprites from
// SVG rasterised at the size they are drawn at, in-memory pixels, filled rectangles and text. A missing or damaged
// picture is named once in the log and drawn as a magenta placeholder, so a broken asset is seen, never fatal.
// Its mechanisms live in files named after them: RasterCache (pictures), TextCache (texts), TextFit (texts held to their box's width), PartialRedraw (only
// what changed is drawn again) and FrameSignature (a frame equal to the one on screen is not presented).
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/desktop/FrameSignature.h"
#include "app/desktop/PartialRedraw.h"
#include "app/desktop/RasterCache.h"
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
  float viewRotation = 0;   // degrees, counter-clockwise in the world
  float pixelsPerUnit = 1;  // world units to output pixels
  float canvasScaleX = 1;   // engine screen pixels to output pixels
  float canvasScaleY = 1;
};

struct RendererStats {
  int rasterisations = 0;   // SVG rasters made so far
  int lastRasterWidth = 0;  // size of the newest one
  int lastRasterHeight = 0;
  int textures = 0;  // picture textures held now
  std::size_t textureBytes = 0;
  int texts = 0;  // text textures held now
  std::size_t textBytes = 0;
  int textRenders = 0;    // texts rendered so far (cache misses)
  int placeholders = 0;   // placeholders drawn in the last frame
  int redrawnPixels = 0;  // output pixels the last frame drew again (the rest already showed it)
};

struct RendererSettings {
  std::string assetDir;  // sprite paths are relative to it
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  std::size_t textureBudgetBytes = std::size_t{96} << 20;  // pictures not drawn lately go first beyond this
  std::size_t textEntries = 256;
  std::size_t textBudgetBytes = std::size_t{16} << 20;
  // The output's pixel format, for a renderer on a surface; unknown: the window's. Pictures are kept in the
  // output's channel order, so the software renderer copies and blends them with its fastest loops.
  Uint32 outputFormat = SDL_PIXELFORMAT_UNKNOWN;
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

  // Clears the output with the view's background and draws every command, in order. Does not present. On the
  // software renderer, whose output keeps its pixels, only the part that differs from the last frame is drawn.
  void Render(const engine::DrawList& list, const engine::DrawView& view);
  // The output lost what it showed (a window exposed, resized or reset): the next frame is drawn whole.
  void Invalidate();

  const RendererStats& Stats() const { return stats_; }

 private:
  struct Picture {
    SDL_Texture* texture = nullptr;
    std::uint64_t id = 0;  // never reused, unlike a texture's address
    int width = 0;
    int height = 0;
    std::size_t bytes = 0;
    std::uint64_t lastUsed = 0;
    bool opaque = false;  // every pixel fully covers: drawn without blending when the colour is opaque too
    std::shared_ptr<const engine::SpritePixels> pixels;  // in-memory sprites: the pixels it was made from
  };
  struct SvgSource {
    bool ok = false;
    bool drawn = false;  // asked for at some size already
    std::string bytes;
    float aspect = 1;  // width / height of the picture
    bool flat = false;  // one colour all over: a small raster stretched draws it at any size
  };
  // How long one exact raster size of one picture has been asked for.
  struct Settle {
    int frames = 0;  // consecutive frames it was asked for
    std::uint64_t lastFrame = 0;
  };
  struct TextEntry {
    std::string key;
    SDL_Texture* texture = nullptr;
    std::uint64_t id = 0;
    int width = 0;
    int height = 0;
    std::size_t bytes = 0;
    std::uint64_t lastUsed = 0;
  };
  // One draw as it goes to SDL. A frame's draws are gathered first and compared with the last frame's, to
  // find the part of the output that changes.
  struct Op {
    enum class Kind : std::uint8_t { Copy, CopyEx, Quad, Outline };
    Kind kind = Kind::Copy;
    SDL_Texture* texture = nullptr;  // copies
    std::uint64_t textureId = 0;
    SDL_Rect src{};
    SDL_FRect dst{};     // copies: where it lands; quads: the full rectangle
    float angle = 0;     // degrees, clockwise on screen
    SDL_FPoint pivot{};  // copies: relative to dst; quads: the centre, in output pixels
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    float fraction = 1;  // quads: the visible part, from the left
    SDL_Rect bounds{};   // the output pixels it can touch
    bool clipsExactly = false;
    bool Same(const Op& o) const;
  };

  // Whether the command paints every output pixel opaquely (so the clear beneath it can go).
  bool CoversOutput(const engine::DrawCommand& c, const PixelMapping& m);
  void DrawSprite(const engine::DrawCommand& c, const PixelMapping& m);
  void DrawRect(const engine::DrawCommand& c, const PixelMapping& m);
  void DrawText(const engine::DrawCommand& c, const PixelMapping& m);
  void DrawPlaceholder(SDL_FPoint center, float w, float h, float angle);
  void AddQuad(Op::Kind kind, SDL_FPoint center, float w, float h, float angle, SDL_Color color, float leftFraction);
  void AddCopy(SDL_Texture* texture, std::uint64_t textureId, const SDL_Rect& src, const SDL_FRect& dst, float angle,
               SDL_FPoint pivot, SDL_RendererFlip flip, SDL_Color color, SDL_BlendMode blend);
  // The part of the output this frame draws (`region`), from what changed since the last one; true: all of it.
  bool PlanRedraw(int w, int h, bool clear, SDL_Color bg, SDL_Rect& region);
  void Issue(const Op& op);
  void FillQuad(const Op& op);
  void Outline(const Op& op);

  // The texture for a sprite drawn with a full-picture size of fullW × fullH pixels, or nullptr (warned).
  Picture* AssetPicture(const std::string& path, float fullW, float fullH);
  Picture* MemoryPicture(const std::string& id);
  SvgSource& Svg(const std::string& path);
  Picture* RasterSvg(const std::string& path, const SvgSource& svg, int width, const std::string& key);
  Picture* Store(const std::string& key, SDL_Surface* surface);
  // Sets key_ to `path`, `separator` and `width` (reused: no allocation in a steady frame).
  const std::string& SizedKey(const std::string& path, char separator, int width);
  void EvictPictures();
  const TextEntry* Text(const std::string& text, int pixelSize);
  // Opens the font or sets its size; false once it cannot be opened (warned).
  bool FontAt(int pixelSize);
  // What a text drawn to fit `boxWidth` pixels shows, at what size (TextFit.cpp).
  struct Fit {
    std::string text;
    int pixelSize = 0;
  };
  const Fit& FitText(const std::string& text, int pixelSize, int minPixelSize, int boxWidth);
  int TextWidth(const std::string& text, int pixelSize);
  std::string CutToWidth(const std::string& line, int pixelSize, int boxWidth);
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
  std::unordered_map<std::string, Settle> settle_;  // "path=width"
  // The pixel formats pictures are kept in (unknown: as they come): opaque ones in the output's own, so they
  // are copied row by row; others in the output's channel order with alpha.
  Uint32 opaqueFormat_ = SDL_PIXELFORMAT_UNKNOWN;
  Uint32 blendFormat_ = SDL_PIXELFORMAT_UNKNOWN;
  // Partial redraws: whether the output keeps its pixels between frames, and what the last frame drew.
  bool keepsPixels_ = false;
  bool invalid_ = true;
  int lastW_ = 0, lastH_ = 0;
  bool lastClear_ = false;
  SDL_Color lastBackground_{};
  int outW_ = 0, outH_ = 0;
  std::vector<Op> ops_, lastOps_;
  std::vector<SDL_Rect> beforeBounds_, afterBounds_;
  std::vector<bool> same_, exact_;
  std::uint64_t nextId_ = 1;
  std::string key_;  // scratch for picture keys
  std::string textKey_;
  std::unordered_map<std::string, Fit> fits_;  // "size:floor:width" and the text
  std::string fitKey_;
  std::unordered_set<std::string> failed_;  // pictures that could not be made (already warned)
  std::unordered_set<std::string> warned_;
  std::list<TextEntry> texts_;  // most recently used first
  std::unordered_map<std::string, std::list<TextEntry>::iterator> textIndex_;
};

}  // namespace desktop
