// The draw-list renderer on SDL's software renderer: where each space lands, rotation, fill, mirroring, tint,
// SVG rasters at the drawn size, text, caches, and broken assets. Needs no display.
#include "app/desktop/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"
#include "engine/Sprite.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::DrawCommand;
using engine::DrawKind;
using engine::DrawSpace;
using engine::Vector2;

struct Rgb {
  int r, g, b;
};

// The expected pixels in these tests are worked out by hand from this 200×100 output. With an
// orthographic size of 5 the camera sees 10 world units over 100 px, and a canvas y lands at 100 -
// y. Changing either constant means working out the positions again.
constexpr int kW = 200;
constexpr int kH = 100;
// IsBackground compares with literal black, so it only makes sense in tests that keep this
// background colour.
const Color kBackground{0, 0, 0, 1};

// Left half red, right half blue, on a 100×100 view box.
const char* kHalvesSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>"
    "<rect x='0' y='0' width='50' height='100' fill='#ff0000'/><rect x='50' y='0' width='50' height='100' "
    "fill='#0000ff'/></svg>";

// Each test draws into a plain memory surface and then reads its pixels back. SetUp builds the
// surface, the SDL renderer on it, an asset directory and the renderer under test. A test calls
// Draw with some commands and checks the result with At, IsBackground or InkColumns, or looks at
// the counters in Stats(). Tests that need other settings call MakeRenderer again.
class SdlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    // The process id and the test name keep tests that run at the same time out of each other's
    // directory.
    assets_ = fs::temp_directory_path() / ("sdlrenderer-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(assets_ / "sprites");
    Write("sprites/halves.svg", kHalvesSvg);
    // The broken assets below fail in different ways: text that is no SVG, a PNG signature byte
    // with no image behind it, an empty file and an SVG that stops inside a tag.
    Write("sprites/broken.svg", "this is not an svg at all");
    Write("sprites/broken.png", "\x89PNG but then nothing");
    Write("sprites/empty.svg", "");
    Write("sprites/cut.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect");
    // This comes last because MakeRenderer reads the pixel format from surface_ and hands over
    // sdl_ and the asset directory.
    MakeRenderer({});
  }
  // Teardown goes from user to used: our renderer draws through sdl_, and sdl_ draws into
  // surface_. GoogleTest runs TearDown even after a failed ASSERT in SetUp, hence the null checks.
  void TearDown() override {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    TTF_Quit();
    std::error_code ec;
    // The overload with an error code does not throw, so a directory that cannot be removed does
    // not fail the test.
    fs::remove_all(assets_, ec);
  }

  // Replaces the renderer, so its caches and counters start afresh. The asset directory and output
  // format in s are overwritten here; the other settings reach the renderer as the test set them.
  void MakeRenderer(RendererSettings s) {
    // The old renderer goes before the new one is built, so two never share sdl_.
    renderer_.reset();
    s.assetDir = assets_.string();
    s.outputFormat = surface_->format->format;
    renderer_ = std::make_unique<SdlRenderer>(sdl_, s);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk when this
  // returns. The parent directory must exist already; SetUp makes "sprites".
  void Write(const std::string& rel, const std::string& text) {
    std::ofstream(assets_ / rel, std::ios::binary) << text;
  }

  // ortho is half the visible height in world units. sw and sh are the engine's screen size, which
  // may differ from the output's 200×100; canvas commands are then stretched from one to the
  // other.
  static engine::DrawView View(Vector2 center = {}, float ortho = 5, float rotation = 0, int sw = kW, int sh = kH) {
    engine::DrawView v;
    v.hasCamera = true;
    v.center = center;
    v.orthographicSize = ortho;
    v.rotation = rotation;
    v.background = kBackground;
    v.screenWidth = sw;
    v.screenHeight = sh;
    return v;
  }
  static DrawCommand Rect(DrawSpace space, Vector2 center, Vector2 size, Color color) {
    DrawCommand c;
    c.kind = DrawKind::Rect;
    c.space = space;
    c.center = center;
    c.size = size;
    c.color = color;
    return c;
  }
  static DrawCommand Sprite(std::string key, Vector2 canvasCenter, Vector2 size) {
    DrawCommand c;
    c.kind = DrawKind::Sprite;
    c.space = DrawSpace::Canvas;
    c.center = canvasCenter;
    c.size = size;
    c.sprite = std::move(key);
    return c;
  }
  // minFontSize keeps its default here; a test that wants the text held to its box sets it
  // afterwards.
  static DrawCommand Text(std::string text, Vector2 center, Vector2 size, float fontSize,
                          engine::TextAlign align = engine::TextAlign::Center) {
    DrawCommand c;
    c.kind = DrawKind::Text;
    c.space = DrawSpace::Canvas;
    c.center = center;
    c.size = size;
    c.text = std::move(text);
    c.fontSize = fontSize;
    c.align = align;
    return c;
  }

  // Commands are drawn in the order given, later ones over earlier ones. They are taken by value,
  // so a test can change its own copy and draw it again.
  void Draw(std::vector<DrawCommand> commands, const engine::DrawView& view = View()) {
    engine::DrawList list;
    for (auto& c : commands) list.Add(std::move(c));
    renderer_->Render(list, view);
  }
  // Output pixel, origin top-left.
  Rgb At(int x, int y) const {
    // The pitch is in bytes and a pixel takes 4, so dividing gives the row step in pixels. Reading
    // the surface directly relies on Render having finished its drawing by the time it returns.
    Uint32 p = static_cast<const Uint32*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
    Uint8 r, g, b;
    SDL_GetRGB(p, surface_->format, &r, &g, &b);
    return {r, g, b};
  }
  // The tolerance is for each channel on its own and absorbs rounding in blending and scaling.
  static bool Near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }
  // Much stricter than Near's default, so that faint ink, such as the soft edge of a letter, still
  // counts as drawn.
  bool IsBackground(int x, int y) const { return Near(At(x, y), {0, 0, 0}, 2); }
  // Columns of the rectangle [x0, x1) × [y0, y1) that hold anything but background.
  std::vector<int> InkColumns(int x0, int x1, int y0, int y1) const {
    // Columns come out in rising order and once each, because the inner loop stops at the first
    // ink it meets. So front() and back() are the leftmost and rightmost ink, and an empty result
    // means a blank area.
    std::vector<int> cols;
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y < y1; ++y)
        if (!IsBackground(x, y)) {
          cols.push_back(x);
          break;
        }
    return cols;
  }

  // Holds the log from which tests count the renderer's warnings.
  testworld::TestWorld world_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  fs::path assets_;
  std::unique_ptr<SdlRenderer> renderer_;
};

::testing::AssertionResult Is(Rgb got, Rgb want) {
  // Same tolerance as Near, but the result carries both colours, so a failed EXPECT_TRUE prints
  // what was found.
  if (std::abs(got.r - want.r) <= 12 && std::abs(got.g - want.g) <= 12 && std::abs(got.b - want.b) <= 12)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                       << "," << want.g << "," << want.b << ")";
}

TEST_F(SdlRendererTest, CanvasIsFlippedToTheTopLeftOriginAndStretchedToTheOutput) {
  // An engine screen of half the output's pixels (a high-density display) lands on the same output pixels.
  struct Case {
    int screenW, screenH;
    Vector2 center, size;
  };
  // In the second case a 100×50 screen is doubled: centre (10, 5) and size 10 become centre (20,
  // 10) and size 20. Both cases thus cover x 10..30 and canvas y 0..20, which is y 80..100 from
  // the top.
  for (const Case& k : {Case{kW, kH, {20, 10}, {20, 20}}, Case{kW / 2, kH / 2, {10, 5}, {10, 10}}}) {
    SCOPED_TRACE(k.screenW);
    Draw({Rect(DrawSpace::Canvas, k.center, k.size, {1, 0, 0, 1})}, View({}, 5, 0, k.screenW, k.screenH));
    EXPECT_TRUE(Is(At(20, 90), {255, 0, 0}));  // near the bottom-left corner
    EXPECT_TRUE(Is(At(11, 81), {255, 0, 0}));
    EXPECT_TRUE(IsBackground(20, 10));  // not mirrored to the top
    EXPECT_TRUE(IsBackground(32, 90));
  }
}

TEST_F(SdlRendererTest, WorldFollowsTheCamera) {
  // 100 px of height for 10 world units: 10 px a unit.
  struct Case {
    const char* name;
    Vector2 camera;
    float ortho, rotation;
    Vector2 world;
    int px, py;
  };
  // Worked for the first row: x = 100 + 3·10 = 130 and y = 50 - 2·10 = 30. Zoomed in, a unit is 20
  // px, so (3, -1) lands at (160, 70). A camera turned 90° counter-clockwise sees the world turned
  // clockwise: (3, 2) becomes (2, -3), which is (120, 80).
  const Case cases[] = {
      {"centred", {0, 0}, 5, 0, {3, 2}, 130, 30},
      {"camera moved right", {1, 0}, 5, 0, {3, 2}, 120, 30},
      {"zoomed in", {0, 0}, 2.5f, 0, {3, -1}, 160, 70},
      {"camera turned a quarter", {0, 0}, 5, 90, {3, 2}, 120, 80},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Keeps the square 6 px wide at any zoom: 0.6 units at 10 px a unit, 0.3 units at 20.
    float side = 6 / (kH / (2 * k.ortho));  // 6 px
    Draw({Rect(DrawSpace::World, k.world, {side, side}, {0, 1, 0, 1})}, View(k.camera, k.ortho, k.rotation));
    EXPECT_TRUE(Is(At(k.px, k.py), {0, 255, 0}));
    // The square reaches 3 px from its centre, so 6 px away must be empty. This catches a wrong
    // scale as well as a wrong place.
    EXPECT_TRUE(IsBackground(k.px + 6, k.py));
    EXPECT_TRUE(IsBackground(k.px, k.py + 6));
  }
}

TEST_F(SdlRendererTest, RotationTurnsCounterClockwiseAboutTheCentre) {
  // The bar covers x 70..130 and y 45..55. Upright it covers y 20..80, so (125, 50) and (100, 25)
  // swap between ink and background.
  DrawCommand bar = Rect(DrawSpace::Canvas, {100, 50}, {60, 10}, {1, 1, 1, 1});
  Draw({bar});
  EXPECT_FALSE(IsBackground(125, 50));
  EXPECT_TRUE(IsBackground(100, 25));
  bar.rotation = 90;
  Draw({bar});
  EXPECT_TRUE(IsBackground(125, 50));
  EXPECT_FALSE(IsBackground(100, 25));
  // Ink both above and below shows that the bar turned about its centre and not about an end. A
  // quarter turn looks the same in both directions, so only the 45° case below tells which way it
  // went.
  EXPECT_FALSE(IsBackground(100, 75));
  // 45°: the bar's right end rises (y up in the engine is up on screen).
  bar.rotation = 45;
  Draw({bar});
  // This point is 18 px right and 18 px up, about 25.5 px along the turned bar, inside its half
  // length of 30. The point below is its mirror image.
  EXPECT_FALSE(IsBackground(118, 32));
  EXPECT_TRUE(IsBackground(118, 68));
}

TEST_F(SdlRendererTest, FillShowsTheLeftPartAsSeenEvenWhenMirrored) {
  // Two pixels: red on the left, green on the right.
  auto pair = engine::Sprite::FromPixels("pair", 2, 1, {255, 0, 0, 255, 0, 255, 0, 255});  // findable while held
  struct Case {
    const char* name;
    float fill;
    bool flipX;
    Vector2 uvMin, uvMax;
    Rgb left, right;  // at a quarter and three quarters of the rectangle's width
    bool rightEmpty;
  };
  // The rectangle covers x 60..140, so half a fill ends at x 100. Filling cuts the rectangle as
  // seen, after mirroring: half of the mirrored pair shows green, the picture's right pixel, on
  // the left. A uvMin.x of 0.5 picks the green pixel and stretches it over the full width.
  const Case cases[] = {
      {"whole", 1, false, {0, 0}, {1, 1}, {255, 0, 0}, {0, 255, 0}, false},
      {"mirrored", 1, true, {0, 0}, {1, 1}, {0, 255, 0}, {255, 0, 0}, false},
      {"half", 0.5f, false, {0, 0}, {1, 1}, {255, 0, 0}, {0, 0, 0}, true},
      {"half mirrored", 0.5f, true, {0, 0}, {1, 1}, {0, 255, 0}, {0, 0, 0}, true},
      {"right part of the picture", 1, false, {0.5f, 0}, {1, 1}, {0, 255, 0}, {0, 255, 0}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The "mem:" prefix addresses a sprite made from pixels by its id instead of a file in the
    // asset directory.
    DrawCommand c = Sprite("mem:pair", {100, 50}, {80, 20});
    c.fill = k.fill;
    c.flipX = k.flipX;
    c.uvMin = k.uvMin;
    c.uvMax = k.uvMax;
    Draw({c});
    // The samples at x 75 and 125 keep clear of the middle, where scaling could mix the two
    // colours.
    EXPECT_TRUE(Is(At(75, 50), k.left));
    if (k.rightEmpty)
      EXPECT_TRUE(IsBackground(125, 50));
    else
      EXPECT_TRUE(Is(At(125, 50), k.right));
  }
  // A plain rectangle fills the same way, and nothing at all shows at 0.
  DrawCommand r = Rect(DrawSpace::Canvas, {100, 50}, {80, 20}, {1, 1, 1, 1});
  // A quarter of 80 px ends at x 80, so 65 is inside and 85 is past the end.
  r.fill = 0.25f;
  Draw({r});
  EXPECT_FALSE(IsBackground(65, 50));
  EXPECT_TRUE(IsBackground(85, 50));
  r.fill = 0;
  Draw({r});
  EXPECT_TRUE(InkColumns(0, kW, 0, kH).empty());
}

TEST_F(SdlRendererTest, ColourAndOpacityTintTheSpriteAndBlendOverWhatIsBelow) {
  auto white = engine::Sprite::FromPixels("white", 1, 1, {255, 255, 255, 255});
  DrawCommand s = Sprite("mem:white", {50, 50}, {20, 20});
  s.color = {1, 0.5f, 0, 1};
  DrawCommand half = Sprite("mem:white", {150, 50}, {20, 20});
  half.color = {0, 0, 1, 0.5f};
  DrawCommand under = Rect(DrawSpace::Canvas, {150, 50}, {40, 40}, {1, 0, 0, 1});
  DrawCommand glass = Rect(DrawSpace::Canvas, {100, 20}, {20, 20}, {1, 1, 1, 0.25f});
  // under must come before half in the list, since half is meant to blend over it.
  Draw({s, under, half, glass});
  EXPECT_TRUE(Is(At(50, 50), {255, 128, 0}));
  EXPECT_TRUE(Is(At(150, 50), {128, 0, 128}));  // half blue over red
  // The red rectangle covers x 130..170 and the blue sprite only 140..160, so here red shows
  // alone.
  EXPECT_TRUE(Is(At(135, 50), {255, 0, 0}));
  // Canvas y 20 is output y 80, and 0.25 · 255 is about 64.
  EXPECT_TRUE(Is(At(100, 80), {64, 64, 64}));  // a quarter of white over black
}

TEST_F(SdlRendererTest, SvgIsRasterisedAtTheDrawnSizeOnceItHolds) {
  // Bound once and read after each draw: Render updates this same object. The raster count adds up
  // over the renderer's life.
  const auto& stats = renderer_->Stats();
  auto draw = [&](float px) { Draw({Sprite("sprites/halves.svg", {100, 50}, {px, px})}); };
  // First seen: exactly the drawn size.
  draw(40);
  EXPECT_EQ(stats.rasterisations, 1);
  EXPECT_EQ(stats.lastRasterWidth, 40);
  EXPECT_TRUE(Is(At(90, 50), {255, 0, 0}));
  EXPECT_TRUE(Is(At(110, 50), {0, 0, 255}));

  // A new size is drawn from the size ladder at once, and exactly once it has held.
  draw(90);
  // The second size of a known picture does not get its exact raster at once. An animated size
  // would otherwise cost a new raster in each frame.
  EXPECT_EQ(stats.rasterisations, 2);
  EXPECT_EQ(stats.lastRasterWidth, RasterBucket(90));
  // Starts at 1 because the draw above was already the first frame at this size.
  for (int i = 1; i < SdlRenderer::kSettleFrames; ++i) draw(90);
  // The three are the exact 40, the ladder step for 90 and the exact 90.
  EXPECT_EQ(stats.rasterisations, 3);
  EXPECT_EQ(stats.lastRasterWidth, 90);
  // Crisp: two pixels from the edge between the halves the colours are already pure.
  EXPECT_TRUE(Is(At(97, 50), {255, 0, 0}));
  EXPECT_TRUE(Is(At(102, 50), {0, 0, 255}));

  // A size that keeps changing within one step of the ladder needs no new raster, nor do sizes made before.
  for (int i = 0; i < 3 * SdlRenderer::kSettleFrames; ++i) draw(i % 2 ? 86 : 88);  // both in the step made for 90
  // Both sizes had their exact raster made earlier, so drawing them again must find it and add
  // nothing to the count.
  draw(40);
  draw(90);
  EXPECT_EQ(stats.rasterisations, 3);
  EXPECT_EQ(stats.textures, 3);
}

TEST_F(SdlRendererTest, AOneColourPictureIsRasterisedSmallOnceAndStretchedToAnySize) {
  // Written after SetUp has built the renderer, so this also relies on files being read when they
  // are first drawn.
  Write("sprites/dim.svg",
        "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8' viewBox='0 0 8 8'>"
        "<rect x='0' y='0' width='8' height='8' fill='#00ff00'/></svg>");
  const auto& stats = renderer_->Stats();
  for (float px : {200.f, 150.f, 190.f}) Draw({Sprite("sprites/dim.svg", {100, 50}, {px, px})});
  // Long enough to earn an exact raster under the usual rule, yet the count below must stay at 1.
  for (int i = 0; i < SdlRenderer::kSettleFrames; ++i) Draw({Sprite("sprites/dim.svg", {100, 50}, {200, 200})});
  EXPECT_EQ(stats.rasterisations, 1);
  EXPECT_LT(stats.lastRasterWidth, 50);
  // The 200 px square overfills the output, so the samples include the border pixels. Stretching a
  // small raster must not fade or darken there.
  for (int x : {0, 50, 100, 199})
    for (int y : {0, 50, 99}) EXPECT_TRUE(Is(At(x, y), {0, 255, 0})) << x << "," << y;
  // A picture with any second colour keeps its rasters at the drawn size.
  Draw({Sprite("sprites/halves.svg", {100, 50}, {90, 90})});
  // The first sight of a picture with two colours gives the exact size at once, which shows that
  // the small raster is kept to single-colour pictures.
  EXPECT_EQ(stats.lastRasterWidth, 90);
}

TEST_F(SdlRendererTest, EachSteadySizeOfOnePictureGetsItsExactRaster) {
  // One picture at two sizes that both hold (the same button, large and small), after one first-sight raster.
  const auto& stats = renderer_->Stats();
  // Both sizes appear in the same frame, so how long a size has held must be tracked for each
  // size. If it were tracked for each picture, 61 and 37 would keep resetting each other.
  auto draw = [&] {
    Draw({Sprite("sprites/halves.svg", {50, 50}, {61, 61}), Sprite("sprites/halves.svg", {150, 50}, {37, 37})});
  };
  draw();
  for (int i = 1; i < SdlRenderer::kSettleFrames; ++i) draw();
  EXPECT_EQ(stats.rasterisations, 1 + 1 + 1);  // the first exact one, the other's bucket, the other's exact one
  // A second stretch of steady frames must make nothing new, so neither exact raster pushes the
  // other out.
  int before = stats.rasterisations;
  for (int i = 0; i < SdlRenderer::kSettleFrames; ++i) draw();
  EXPECT_EQ(stats.rasterisations, before);
  // 61 came first in the list and was exact from the start, so the last raster made is the exact
  // 37.
  EXPECT_EQ(stats.lastRasterWidth, 37);
}

TEST(PixelExactTargetTest, SizesWithinAPixelBecomeTheTexturesOwn) {
  struct Case {
    const char* name;
    SDL_FRect dst;
    int w, h;
    SDL_FRect want;
  };
  // The target takes the texture's size only when both sides differ by less than one pixel: 172.03
  // against 173 does, 31 against 30 does not, and then the other side is left alone too. The
  // position drops its fraction towards zero, so -2.5 becomes -2 and not -3. Copying at the
  // texture's own size avoids a needless resample.
  const Case cases[] = {
      {"rasterised a fraction larger", {183.98f, 355.58f, 172.03f, 172.03f}, 173, 173, {183, 355, 173, 173}},
      {"a fraction smaller", {10.5f, 20.2f, 40.6f, 30.9f}, 40, 30, {10, 20, 40, 30}},
      {"already whole", {3, 4, 50, 60}, 50, 60, {3, 4, 50, 60}},
      {"a size step away", {0, 0, 117.1f, 117.1f}, 128, 128, {0, 0, 117.1f, 117.1f}},
      {"one side off by a pixel", {0, 0, 40, 31}, 40, 30, {0, 0, 40, 31}},
      {"left of the output", {-0.7f, -2.5f, 10.2f, 10.2f}, 10, 10, {0, -2, 10, 10}},  // as SDL cuts it
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SDL_FRect got = PixelExactTarget(k.dst, k.w, k.h);
    EXPECT_FLOAT_EQ(got.x, k.want.x);
    EXPECT_FLOAT_EQ(got.y, k.want.y);
    EXPECT_FLOAT_EQ(got.w, k.want.w);
    EXPECT_FLOAT_EQ(got.h, k.want.h);
  }
}

TEST(DeclaredSvgAspectTest, TheRootElementsSizeAsTheRasteriserReadsIt) {
  struct Case {
    const char* name;
    const char* svg;
    float aspect;  // 0: not declared in plain pixels
  };
  // With a single plain side, the other comes from the viewBox: 300 wide and 10 high gives 30. A
  // unit or percentage gives 0 even with a usable viewBox, as the percentage row shows. Attribute
  // names must match whole, or stroke-width="3" would be read as the width.
  const Case cases[] = {
      {"width and height", R"(<svg xmlns="http://www.w3.org/2000/svg" width="900" height="1200">)", 0.75f},
      {"they win over the viewBox", R"(<svg width="200" height="100" viewBox="0 0 10 10">)", 2},
      {"viewBox alone, commas", "<svg viewBox='0,0,173,200'>", 173.0f / 200},
      {"one side from the viewBox", R"(<svg width="300px" viewBox="0 0 30 10">)", 30},
      {"after a stroke-width", R"(<svg stroke-width="3" width="64" height="32">)", 2},
      {"after a prologue", "<?xml version='1.0'?>\n<svg\twidth='8'\nheight='4'>", 2},
      {"another unit", R"(<svg width="10mm" height="10mm">)", 0},
      {"a share", R"(<svg width="100%" height="50%" viewBox="0 0 4 2">)", 0},
      {"a short viewBox", R"(<svg viewBox="0 0 10">)", 0},
      {"a zero side", R"(<svg width="0" height="10">)", 0},
      {"nothing declared", "<svg>", 0},
      {"no root element", "<rect width='4' height='2'/>", 0},
      {"cut in the tag", "<svg width='4' height", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_FLOAT_EQ(DeclaredSvgAspect(k.svg), k.aspect);
  }
}

// SDL_Rect is a C struct and has no comparison of its own.
bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

TEST(ChangedRegionTest, SpansWhatChangedWhereItWasAndWhereItIs) {
  const SDL_Rect a{0, 0, 10, 10}, b{50, 50, 10, 10}, b2{55, 50, 10, 10}, c{100, 0, 5, 5};
  struct Case {
    const char* name;
    std::vector<SDL_Rect> before, after;
    // Tells, for each index that both lists have, whether that draw still looks the same. A draw
    // found in one list only needs no entry and counts as changed.
    std::vector<bool> same;
    SDL_Rect want;
  };
  // A moved draw counts at both its places: x 50..60 and 55..65 join to 50..65, hence a width of
  // 15. Two changes far apart still give one rectangle around both, as in the last row.
  const Case cases[] = {
      {"nothing changed", {a, b}, {a, b}, {true, true}, {0, 0, 0, 0}},
      {"one moved", {a, b}, {a, b2}, {true, false}, {50, 50, 15, 10}},
      {"same place, other look", {a, b}, {a, b}, {false, true}, a},
      {"one more", {a}, {a, c}, {true}, c},
      {"one less", {a, c}, {a}, {true}, c},
      {"two apart", {a, b}, {a, b2}, {false, false}, {0, 0, 65, 60}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SDL_Rect got = ChangedRegion(k.before, k.after, k.same);
    // No change means a rectangle without area; its position does not matter.
    if (k.want.w == 0)
      EXPECT_TRUE(got.w <= 0 || got.h <= 0);
    else
      EXPECT_TRUE(SameRect(got, k.want)) << got.x << "," << got.y << " " << got.w << "x" << got.h;
  }
}

TEST(ChangedRegionTest, GrowsOverDrawsThatCannotBeCutExactly) {
  const SDL_Rect scaled{10, 10, 40, 40}, exact{45, 10, 20, 20}, far{200, 200, 5, 5}, chained{48, 45, 30, 30};
  // Flags go with draws by index, true for a draw that may be cut. The list is longer than some of
  // the draw lists below, and the entries beyond them have no effect.
  const std::vector<bool> clips{false, true, false, false};
  // The region touches the scaled draw: it takes it in whole; the exact one may be cut.
  SDL_Rect got = GrowToWholeDraws({40, 0, 20, 15}, {scaled, exact, far}, clips);
  // The region x 40..60, y 0..15 joined with the scaled draw's 10..50 on both axes gives x 10..60,
  // y 0..50. Had the exact draw been taken in as well, the right edge would be 65.
  EXPECT_TRUE(SameRect(got, {10, 0, 50, 50})) << got.x << "," << got.y << " " << got.w << "x" << got.h;
  // Taking one in can reach another, which is taken in too.
  got = GrowToWholeDraws({40, 0, 20, 15}, {scaled, exact, far, chained}, clips);
  // The chained draw starts at y 45, out of reach of the first region, which ends at 15, but
  // within the grown one, which ends at 50. One pass over the original region would therefore not
  // be enough.
  EXPECT_TRUE(SameRect(got, {10, 0, 68, 75})) << got.x << "," << got.y << " " << got.w << "x" << got.h;
  // Nothing changed: nothing grows.
  got = GrowToWholeDraws({}, {scaled, exact}, clips);
  EXPECT_TRUE(got.w <= 0 || got.h <= 0);
}

// Two renderers see the same frames: one draws only what changed, the other everything, every time. Their
// outputs must agree to the byte after each frame.
TEST_F(SdlRendererTest, DrawingOnlyWhatChangedLooksTheSameAsDrawingEverything) {
  Write("sprites/sky.svg",
        "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' viewBox='0 0 200 100'>"
        "<rect width='200' height='100' fill='#203040'/><rect x='20' y='10' width='70' height='35' fill='#806020'/>"
        "<rect x='110' y='50' width='60' height='40' fill='#208060'/></svg>");
  // Fine detail in every pixel, so that a picture scaled from other source pixels shows it.
  std::string checks = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>";
  // 625 squares of 4 units, each with its own red and green, while blue flips between neighbours.
  // Sampling from a slightly shifted source position thus changes bytes.
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 25; ++x)
      checks += "<rect x='" + std::to_string(x * 4) + "' y='" + std::to_string(y * 4) +
                "' width='4' height='4' fill='rgb(" + std::to_string(x * 10) + "," + std::to_string(y * 10) + "," +
                std::to_string((x + y) % 2 * 255) + ")'/>";
  Write("sprites/checks.svg", checks + "</svg>");
  // The reference renderer needs a surface and an SDL renderer of its own, in the same size and
  // format, so that rows can be compared byte by byte.
  SDL_Surface* wholeSurface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(wholeSurface, nullptr);
  SDL_Renderer* wholeSdl = SDL_CreateSoftwareRenderer(wholeSurface);
  ASSERT_NE(wholeSdl, nullptr);
  RendererSettings settings;
  settings.assetDir = assets_.string();
  settings.outputFormat = wholeSurface->format->format;
  auto whole = std::make_unique<SdlRenderer>(wholeSdl, settings);
  // The see-through pixel matters: blending it again over its own old result would change the
  // colour, so a redraw that does not first restore what lies below is caught. The box's alpha of
  // 0.8 does the same.
  auto pair = engine::Sprite::FromPixels("pair", 2, 1, {255, 0, 0, 255, 0, 255, 0, 160});

  const DrawCommand sky = Sprite("sprites/sky.svg", {kW / 2.0f, kH / 2.0f}, {kW, kH});
  DrawCommand halves = Sprite("sprites/checks.svg", {50, 50}, {40, 40});
  DrawCommand label = Text("Hi", {150, 30}, {60, 20}, 16);
  DrawCommand box = Rect(DrawSpace::Canvas, {150, 70}, {30, 12}, {1, 1, 0, 0.8f});
  DrawCommand dot = Sprite("mem:pair", {20, 80}, {12, 6});
  struct Frame {
    const char* name;
    std::vector<DrawCommand> commands;
    Color background = kBackground;
    // The default is the whole output, which is no limit.
    int maxRedrawn = kW * kH;
    bool newPixels = false;  // the in-memory sprite gets other pixels under its id first
  };
  std::vector<Frame> frames;
  Color background = kBackground;
  // Commands are copied into the frame, so changing halves, label or box later leaves earlier
  // frames as they were. The background is read through the reference at the time of the call.
  auto add = [&](const char* name, std::vector<DrawCommand> commands, int maxRedrawn = kW * kH) {
    frames.push_back({name, std::move(commands), background, maxRedrawn});
  };
  add("first", {sky, halves, label, box, dot});
  // The limit of 0 demands that an identical frame redraws no pixel at all.
  add("unchanged", {sky, halves, label, box, dot}, 0);
  // The 40 px picture moves by about 11 px. Old and new place together span roughly 52×43 px, well
  // under the limit of a third of the output.
  halves.center = {61.3f, 47.6f};
  add("moved", {sky, halves, label, box, dot}, kW * kH / 3);
  halves.size = {47.4f, 47.4f};  // drawn from a size step, scaled
  box.rotation = 30;
  add("resized and turned", {sky, halves, label, box, dot});
  // Over a scaled picture: the changed part cuts across it, so the region must take that picture in whole.
  dot.flipX = true;
  // All four places lie inside the scaled picture, which covers about x 38..85. The fractional
  // ones also test how the region is rounded to whole pixels.
  for (Vector2 at : {Vector2{42, 28}, Vector2{47.3f, 41.7f}, Vector2{63.5f, 55.2f}, Vector2{71.8f, 36.1f}}) {
    dot.center = at;
    add("slid over a scaled picture", {sky, halves, label, dot, box});
  }
  // By the end of this loop the size has held long enough for its exact raster. The switch changes
  // the picture although no command does, so comparing commands alone would leave the scaled
  // version on screen.
  for (int i = 0; i < SdlRenderer::kSettleFrames; ++i)
    add("held until the exact raster comes", {sky, halves, label, dot, box});
  label.text = "Hey";
  box.color.a = 0;
  add("new text, box gone", {sky, halves, label, box, dot});
  // The commands equal those of the frame before, so the change can only be noticed through the
  // sprite itself.
  add("new pixels, same command", {sky, halves, label, box, dot});
  frames.back().newPixels = true;
  add("one command less", {sky, halves, label});
  halves.color = {1, 0.5f, 0.5f, 0.6f};
  add("tinted", {sky, halves, label});
  // Without the opaque sky nothing covers the old pixels, so the changed part must be cleared to
  // the background before it is drawn.
  add("no picture behind: cleared", {halves, label});
  background = {0.2f, 0.4f, 0.6f, 1};
  add("other background", {halves, label});
  label.center.x += 3;
  add("cleared, the text moved", {halves, label}, kW * kH / 2);
  add("broken picture", {Sprite("sprites/missing.svg", {90, 40}, {30, 30}), halves, label});
  add("empty", {});
  std::optional<engine::Sprite> replaced;  // held while drawn

  for (const Frame& f : frames) {
    SCOPED_TRACE(f.name);
    engine::DrawView view = View();
    view.background = f.background;
    engine::DrawList list;
    for (const DrawCommand& c : f.commands) list.Add(c);
    // Must happen before either renderer draws, so that both see the new pixels in this frame. The
    // first sprite with this id is still held; the newer one is what gets drawn.
    if (f.newPixels) replaced.emplace(engine::Sprite::FromPixels("pair", 2, 1, {0, 0, 255, 255, 255, 255, 255, 160}));
    renderer_->Render(list, view);
    // Forces a full redraw. The check on redrawnPixels below proves it happened, since two partial
    // redraws with the same mistake would agree with each other.
    whole->Invalidate();
    whole->Render(list, view);
    EXPECT_EQ(whole->Stats().redrawnPixels, kW * kH);
    EXPECT_LE(renderer_->Stats().redrawnPixels, f.maxRedrawn);
    // Counts rows, not pixels. Only the kW · 4 bytes of real pixels are compared, because the
    // pitch may include padding at the end of a row.
    int differing = 0;
    for (int y = 0; y < kH; ++y)
      differing += std::memcmp(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch,
                               static_cast<const Uint8*>(wholeSurface->pixels) + y * wholeSurface->pitch, kW * 4) != 0;
    EXPECT_EQ(differing, 0) << "rows differ";
  }
  EXPECT_GT(renderer_->Stats().redrawnPixels, 0);  // the last frame (empty after a full one) was drawn
  // The same order as in TearDown: the renderer first, then the SDL renderer it draws through,
  // then the surface.
  whole.reset();
  SDL_DestroyRenderer(wholeSdl);
  SDL_FreeSurface(wholeSurface);
}

TEST(RasterBucketTest, CoversTheSizeWithinAQuarterOctave) {
  int previous = 0, steps = 0;
  for (int px = 1; px <= 4096; ++px) {
    int b = RasterBucket(static_cast<float>(px));
    // A bucket is never smaller than the size asked for, so its raster is scaled down and not
    // blown up.
    ASSERT_GE(b, px);
    // 1.1893 is about the fourth root of 2, one quarter of an octave. For 100 px the limit is 119
    // + 1, where the 1 leaves room for rounding. Small sizes share the lowest bucket of 16.
    ASSERT_LE(b, std::max(16.0, std::ceil(px * 1.1893)) + 1) << px;
    ASSERT_GE(b, previous);
    if (b != previous) ++steps;
    previous = b;
  }
  // From 16 to 4096 is 8 octaves, so four steps each give about 33 buckets.
  EXPECT_LT(steps, 40);  // few distinct rasters across the whole range
  EXPECT_EQ(RasterBucket(0), 16);
  // NaN fails every ordered comparison, so it would slip past a simple range check; it has to end
  // in the lowest bucket like zero and negative sizes.
  EXPECT_EQ(RasterBucket(std::nanf("")), 16);
  EXPECT_EQ(RasterBucket(-5), 16);
  EXPECT_EQ(RasterBucket(1e9f), 4096);
}

TEST_F(SdlRendererTest, SignatureChangesWithAnythingThatShows) {
  auto first = engine::Sprite::FromPixels("sig", 1, 1, {255, 0, 0, 255});
  engine::DrawList base;
  base.Add(Sprite("mem:sig", {10, 10}, {5, 5}));
  base.Add(Text("Score", {50, 50}, {80, 20}, 20));
  const engine::DrawView view = View();
  const std::uint64_t same = DrawSignature(base, view, kW, kH);
  // The same input must give the same value, or an unchanged frame could not be recognised.
  EXPECT_EQ(DrawSignature(base, view, kW, kH), same);

  using Change = void (*)(engine::DrawList&);
  // Each entry alters one thing that can be seen, so a field left out of the signature shows up
  // under its own name. A new visible field in DrawCommand deserves an entry here.
  const std::pair<const char*, Change> changes[] = {
      {"moved", [](engine::DrawList& l) { l.Commands()[0].center.x += 0.01f; }},
      {"resized", [](engine::DrawList& l) { l.Commands()[0].size.y = 6; }},
      {"turned", [](engine::DrawList& l) { l.Commands()[0].rotation = 1; }},
      {"fainter", [](engine::DrawList& l) { l.Commands()[0].color.a = 0.9f; }},
      {"filled less", [](engine::DrawList& l) { l.Commands()[0].fill = 0.5f; }},
      {"mirrored", [](engine::DrawList& l) { l.Commands()[0].flipX = true; }},
      {"other text", [](engine::DrawList& l) { l.Commands()[1].text = "Score!"; }},
      {"other picture", [](engine::DrawList& l) { l.Commands()[0].sprite = "mem:other"; }},
      {"one more", [](engine::DrawList& l) { l.Add(DrawCommand{}); }},
      {"one less", [](engine::DrawList& l) { l.PopBack(); }},
  };
  for (const auto& [name, change] : changes) {
    // A fresh copy for each change, so that the changes do not pile up and hide one another.
    engine::DrawList l = base;
    change(l);
    EXPECT_NE(DrawSignature(l, view, kW, kH), same) << name;
  }
  engine::DrawView moved = view;
  moved.center.y = 1;
  EXPECT_NE(DrawSignature(base, moved, kW, kH), same);
  // The same list lands on other pixels when the output size changes, so the size is part of the
  // signature.
  EXPECT_NE(DrawSignature(base, view, kW + 1, kH), same);
  // New pixels under the same id look different although every command is the same.
  auto second = engine::Sprite::FromPixels("sig", 1, 1, {0, 255, 0, 255});
  EXPECT_NE(DrawSignature(base, view, kW, kH), same);
}

TEST_F(SdlRendererTest, BrokenPicturesWarnOnceAndShowAPlaceholder) {
  struct Case {
    std::string key;
    std::string named;  // what the warning names
  };
  const Case cases[] = {
      {"sprites/missing.svg", "sprites/missing.svg"},
      {"sprites/broken.svg", "sprites/broken.svg"},
      {"sprites/empty.svg", "sprites/empty.svg"},
      {"sprites/cut.svg", "sprites/cut.svg"},
      {"sprites/broken.png", "sprites/broken.png"},
      {"sprites/missing.png", "sprites/missing.png"},
      {"mem:nobody", "nobody"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key);
    // Cleared for each picture, so that the count of one warning below covers this picture alone.
    world_.Log().Clear();
    // Over three frames the placeholder must appear each time while the warning is given once.
    // Stats().placeholders stays at 1, so it counts the current frame and not a running total.
    for (int frame = 0; frame < 3; ++frame) {
      Draw({Sprite(k.key, {100, 50}, {60, 40})});
      EXPECT_EQ(renderer_->Stats().placeholders, 1);
      // The rectangle covers x 70..130, so x 70 is its first column.
      EXPECT_TRUE(Is(At(70, 50), {255, 0, 255}));  // the outline on the left edge
      EXPECT_FALSE(IsBackground(100, 50));         // the tinted inside
    }
    auto warnings = world_.Log().Texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(k.named), std::string::npos) << warnings[0];
  }
}

// Each command has exactly one bad number, in a different field: position, size, rotation, text
// position and opacity. If any one were let through, the blank check at the end would find ink or
// the draw could misbehave on a conversion to integer.
TEST_F(SdlRendererTest, UnusableNumbersDrawNothing) {
  const float nan = std::nanf("");
  DrawCommand a = Rect(DrawSpace::Canvas, {nan, 50}, {20, 20}, {1, 1, 1, 1});
  DrawCommand b = Rect(DrawSpace::Canvas, {50, 50}, {INFINITY, 20}, {1, 1, 1, 1});
  DrawCommand c = Sprite("sprites/halves.svg", {50, 50}, {20, 20});
  c.rotation = nan;
  DrawCommand d = Text("x", {50, nan}, {40, 40}, 20);
  DrawCommand e = Rect(DrawSpace::Canvas, {50, 50}, {20, 20}, {1, 1, 1, nan});
  Draw({a, b, c, d, e});
  EXPECT_TRUE(InkColumns(0, kW, 0, kH).empty());
}

TEST_F(SdlRendererTest, TextIsAlignedInItsRectangle) {
  struct Case {
    engine::TextAlign align;
    int inkFrom, inkTo;  // where all ink must lie (the rectangle spans x 20..180)
  };
  // The allowed ranges are 80 px wide and sit at the left, middle and right of the box, so a text
  // with the wrong alignment falls outside its range.
  for (const Case& k : {Case{engine::TextAlign::Left, 20, 100}, Case{engine::TextAlign::Center, 60, 140},
                        Case{engine::TextAlign::Right, 100, 180}}) {
    Draw({Text("Tap", {100, 50}, {160, 60}, 30, k.align)});
    auto cols = InkColumns(0, kW, 0, kH);
    ASSERT_FALSE(cols.empty());
    EXPECT_GE(cols.front(), k.inkFrom);
    EXPECT_LE(cols.back(), k.inkTo);
    EXPECT_GT(cols.back() - cols.front(), 30);  // a real word at 30 px, not a speck
  }
  // The size scales with the output like every canvas command.
  Draw({Text("Tap", {50, 25}, {80, 30}, 15)}, View({}, 5, 0, kW / 2, kH / 2));
  // On a 100×50 screen the 15 px font doubles to 30 px in the output, so the same minimum width
  // applies as above.
  auto cols = InkColumns(0, kW, 0, kH);
  ASSERT_FALSE(cols.empty());
  EXPECT_GT(cols.back() - cols.front(), 30);
}

TEST_F(SdlRendererTest, TextHeldToItsBoxShrinksDownToItsFloorThenIsCut) {
  // The box spans x 20..180; at 20 px the text is far wider.
  const std::string kLong = "Order now, pay later";
  // Draws one command alone and measures it. The columns show where the text lies; the number of
  // rows with ink stands in for the size of its letters, which a cut leaves nearly unchanged.
  auto ink = [&](DrawCommand c) {
    Draw({std::move(c)});
    struct Ink {
      std::vector<int> cols;
      int rows = 0;
    } out{InkColumns(0, kW, 0, kH), 0};
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (!IsBackground(x, y)) {
          ++out.rows;
          break;
        }
    return out;
  };

  struct Case {
    const char* name;
    std::string text;
    float floor;
    engine::TextAlign align;
    bool shrinks;  // drawn smaller than asked (else at the floor's size or the asked one)
  };
  // A floor of 18 allows shrinking from 20 by only a tenth, which does not make this text fit, so
  // it is cut as well. The accented text has characters of several bytes in UTF-8; a cut inside
  // one would leave an invalid string.
  for (const Case& k : {
           Case{"shrinks", kLong, 8, engine::TextAlign::Left, true},
           Case{"shrinks centred", kLong, 8, engine::TextAlign::Center, true},
           Case{"cut at the floor", kLong, 18, engine::TextAlign::Right, false},
           Case{"cut, no shrinking", kLong, 20, engine::TextAlign::Left, false},
           Case{"cut between whole characters", "Ça brûle, ça déçoit, ça gèle bien fort", 20, engine::TextAlign::Center,
                false},
       }) {
    SCOPED_TRACE(k.name);
    DrawCommand c = Text(k.text, {100, 50}, {160, 40}, 20, k.align);
    auto full = ink(c);
    // Makes sure the text really is too wide, since the checks below would prove nothing for one
    // that fits.
    ASSERT_GT(full.cols.back() - full.cols.front(), 170);  // without a floor it runs past the box
    c.minFontSize = k.floor;
    auto got = ink(c);
    ASSERT_FALSE(got.cols.empty());
    EXPECT_GE(got.cols.front(), 20);
    EXPECT_LE(got.cols.back(), 180);
    EXPECT_GT(got.cols.back() - got.cols.front(), 110);  // the box is used, not left empty
    // Rows below 0.8 of the full height mean real shrinking. The other bound is 0.85 and not 1,
    // because the floor of 18 permits 18/20 = 0.9 of the size.
    if (k.shrinks)
      EXPECT_LT(got.rows, full.rows * 0.8);
    else
      EXPECT_GE(got.rows, full.rows * 0.85);
    EXPECT_EQ(renderer_->Stats().placeholders, 0);
    // A steady frame renders nothing again.
    const int renders = renderer_->Stats().textRenders;
    ink(c);
    EXPECT_EQ(renderer_->Stats().textRenders, renders);
  }
  // Shrinking and cutting are normal operation and must not fill the log.
  EXPECT_TRUE(world_.Log().Texts(engine::LogLevel::Warning).empty());

  // A text that fits is drawn as it is.
  auto plain = ink(Text("Tap", {100, 50}, {160, 40}, 20));
  DrawCommand held = Text("Tap", {100, 50}, {160, 40}, 20);
  held.minFontSize = 8;
  auto fitted = ink(held);
  // Setting a floor must not change a text that already fits, so both drawings agree column for
  // column.
  EXPECT_EQ(fitted.cols, plain.cols);
  EXPECT_EQ(fitted.rows, plain.rows);
}

TEST_F(SdlRendererTest, TextTexturesAreSharedAcrossColoursAndCappedByUse) {
  RendererSettings s;
  s.textEntries = 8;
  MakeRenderer(s);
  DrawCommand t = Text("Score 10", {100, 50}, {160, 40}, 20);
  Draw({t});
  t.color = {1, 0, 0, 0.5f};
  Draw({t});
  // Two colours, one render: the colour is applied when the texture is drawn and is not part of
  // what identifies it.
  EXPECT_EQ(renderer_->Stats().textRenders, 1);
  EXPECT_FALSE(Is(At(100, 50), {255, 255, 255}));  // the tint applies

  for (int i = 0; i < 50; ++i) Draw({Text("Score " + std::to_string(i), {100, 50}, {160, 40}, 20)});
  // Fifty different texts have gone by, so the cap of 8 must have thrown most of them out.
  EXPECT_LE(renderer_->Stats().texts, 8);
  int renders = renderer_->Stats().textRenders;
  Draw({Text("Score 49", {100, 50}, {160, 40}, 20)});  // recent: still held
  EXPECT_EQ(renderer_->Stats().textRenders, renders);
  // Last drawn at i = 10, with 39 other texts since, far more than the 8 entries can hold.
  Draw({Text("Score 10", {100, 50}, {160, 40}, 20)});  // long gone: rendered again
  EXPECT_EQ(renderer_->Stats().textRenders, renders + 1);
}

TEST_F(SdlRendererTest, MissingFontWarnsOnceAndOutlinesTheText) {
  RendererSettings s;
  // MakeRenderer overwrites the asset directory but leaves this path as it is.
  s.fontPath = (assets_ / "no-such-font.ttf").string();
  MakeRenderer(s);
  for (int i = 0; i < 3; ++i) Draw({Text("Hello", {100, 50}, {100, 40}, 20)});
  // One for the last frame, although three were drawn. The box covers x 50..150, so the outline is
  // looked for at x 50.
  EXPECT_EQ(renderer_->Stats().placeholders, 1);
  EXPECT_TRUE(Is(At(50, 50), {255, 0, 255}));
  auto warnings = world_.Log().Texts(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no-such-font.ttf"), std::string::npos);
}

TEST_F(SdlRendererTest, PicturesNotDrawnLatelyLeaveBeyondTheBudget) {
  RendererSettings s;
  // 64 · 64 · 4 · 3 = 49152 bytes, at 4 bytes a pixel.
  s.textureBudgetBytes = 64 * 64 * 4 * 3;  // about three rasters of 64 px
  MakeRenderer(s);
  for (float px : {20.0f, 30.0f, 40.0f, 50.0f, 60.0f, 24.0f, 34.0f, 44.0f})
    Draw({Sprite("sprites/halves.svg", {100, 50}, {px, px})});
  // Each size is drawn in a frame of its own, so the rasters of earlier frames may be dropped to
  // get back under the budget.
  EXPECT_LE(renderer_->Stats().textureBytes, s.textureBudgetBytes);
  // What this frame draws always stays, even past the budget.
  Draw({Sprite("sprites/halves.svg", {50, 50}, {90, 90}), Sprite("sprites/halves.svg", {150, 50}, {70, 70})});
  // Even at their exact sizes the two need 90·90·4 + 70·70·4 = 52000 bytes, more than the budget.
  // Dropping either to meet it would leave a gap in the frame being drawn.
  EXPECT_TRUE(Is(At(30, 50), {255, 0, 0}));
  EXPECT_TRUE(Is(At(170, 50), {0, 0, 255}));
}

TEST_F(SdlRendererTest, WhatWasDrawnBeforeNeverShowsThroughAFullScreenPicture) {
  auto opaque = engine::Sprite::FromPixels("opaque", 1, 1, {0, 0, 255, 255});
  auto holey = engine::Sprite::FromPixels("holey", 2, 1, {0, 0, 255, 255, 0, 0, 0, 0});
  struct Case {
    const char* name;
    std::string sprite;
    float alpha;
    Rgb right;  // at three quarters of the width
  };
  // Clearing can only be skipped when a picture covers everything and is fully opaque. Otherwise
  // the white frame would remain: in the second case the right half would stay white, in the third
  // it would be (128, 128, 255) instead of (0, 0, 128).
  const Case cases[] = {
      {"opaque", "mem:opaque", 1, {0, 0, 255}},
      {"transparent part", "mem:holey", 1, {0, 0, 0}},
      {"see-through colour", "mem:opaque", 0.5f, {0, 0, 128}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Repeated for each case, so that white is what would show through if the old pixels were
    // kept.
    Draw({Rect(DrawSpace::Canvas, {kW / 2.0f, kH / 2.0f}, {kW, kH}, {1, 1, 1, 1})});  // white everywhere
    DrawCommand cover = Sprite(k.sprite, {kW / 2.0f, kH / 2.0f}, {kW, kH});
    cover.color.a = k.alpha;
    Draw({cover});
    EXPECT_TRUE(Is(At(150, 50), k.right));
  }
}

TEST_F(SdlRendererTest, ANewSpriteUnderTheSameIdIsDrawnFresh) {
  auto first = engine::Sprite::FromPixels("swap", 1, 1, {255, 0, 0, 255});
  Draw({Sprite("mem:swap", {100, 50}, {20, 20})});
  EXPECT_TRUE(Is(At(100, 50), {255, 0, 0}));
  // The first sprite is still alive here, so the newer one must win by being made later, not
  // because the older is gone.
  auto second = engine::Sprite::FromPixels("swap", 1, 1, {0, 0, 255, 255});
  Draw({Sprite("mem:swap", {100, 50}, {20, 20})});
  EXPECT_TRUE(Is(At(100, 50), {0, 0, 255}));
  // The texture of the replaced pixels must be dropped, or each replacement under the same id
  // would leave one behind.
  EXPECT_EQ(renderer_->Stats().textures, 1);
}

}  // namespace
}  // namespace desktop
