/*
 * Checks how pixels move between textures and render targets. A Texture2D has pixels that SetPixel
 * and ReadPixels change and an uploaded copy that Apply refreshes; Blit takes the uploaded copy,
 * so Apply must come first. ReadPixels goes the other way, from the active target. Misuse is
 * checked through the captured log rather than through exceptions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Log.h"
#include "engine/Texture.h"

using engine::Color32;
using engine::RenderTexture;
using engine::Texture2D;

namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
// What the tests expect wherever nothing was written, and from reads that fail.
constexpr Color32 kClear{};

// Clears the process-wide active target between tests.
class TextureTest : public ::testing::Test {
 protected:
  void TearDown() override { RenderTexture::SetActive(nullptr); }
  engine::LogCapture log;
};

TEST_F(TextureTest, BlitsSeeOnlyAppliedPixels) {
  Texture2D tex(1, 1);
  RenderTexture target(1, 1);
  tex.SetPixel(0, 0, kRed);
  RenderTexture::Blit(tex, target);
  EXPECT_EQ(target.Pixels()[0], kClear) << "not applied yet";
  tex.Apply();
  RenderTexture::Blit(tex, target);
  EXPECT_EQ(target.Pixels()[0], kRed);

  // Passing true gives up the readable pixels; the GetPixel and SetPixel below then log one
  // message each.
  tex.Apply(true);
  EXPECT_FALSE(tex.IsReadable());
  EXPECT_EQ(tex.GetPixel(0, 0), kClear);
  tex.SetPixel(0, 0, kBlue);
  EXPECT_EQ(log.Count("not readable"), 2);
  EXPECT_EQ(tex.UploadedPixels()[0], kRed) << "the graphics side keeps its pixels";
}

TEST_F(TextureTest, BlitStretchesByNearestPixel) {
  Texture2D tex(2, 1);
  tex.SetPixel(0, 0, kRed);
  tex.SetPixel(1, 0, kBlue);
  tex.Apply();
  RenderTexture target(4, 2);
  RenderTexture::Blit(tex, target);
  // Target columns 0 and 1 take source column 0, columns 2 and 3 take column 1, and both rows
  // repeat the single source row.
  const std::vector<Color32> expected{kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue};
  EXPECT_EQ(target.Pixels(), expected);
}

TEST_F(TextureTest, ReadPixelsCopiesTheOverlapFromTheActiveTarget) {
  Texture2D src(2, 2);
  ASSERT_TRUE(src.SetPixels32({kRed, kBlue, kBlue, kRed}));
  src.Apply();
  RenderTexture target(2, 2);
  RenderTexture::Blit(src, target);

  Texture2D dest(3, 3, engine::TextureFormat::RGBA32, false);
  dest.ReadPixels({0, 0, 2, 2}, 0, 0);
  EXPECT_EQ(log.Count("no render target is active"), 1);
  EXPECT_EQ(dest.GetPixels32(), std::vector<Color32>(9));

  RenderTexture::SetActive(&target);
  // The source rectangle hangs over the target's right edge and the destination's bottom edge.
  dest.ReadPixels({1, 0, 2, 2}, 0, 2);
  const std::vector<Color32> expected{kClear, kClear, kClear, kClear, kClear, kClear, kBlue, kClear, kClear};
  EXPECT_EQ(dest.GetPixels32(), expected);
  EXPECT_EQ(dest.UploadedPixels(), std::vector<Color32>(9)) << "only Apply uploads";
}

TEST_F(TextureTest, FormatsSizesAndMipLevels) {
  Texture2D rgb(2, 2, engine::TextureFormat::RGB24);
  // The format stores no alpha, so the 4 is lost and 255 is read back.
  rgb.SetPixel(1, 1, Color32{1, 2, 3, 4});
  EXPECT_EQ(rgb.GetPixel(1, 1), (Color32{1, 2, 3, 255}));
  EXPECT_EQ(rgb.GetPixel(0, 0), (Color32{0, 0, 0, 255}));

  EXPECT_EQ(Texture2D(8, 3).MipmapCount(), 4);  // 8, 4, 2, 1
  EXPECT_EQ(Texture2D(1, 1).MipmapCount(), 1);
  EXPECT_EQ(Texture2D(8, 3, engine::TextureFormat::RGBA32, false).MipmapCount(), 1);

  Texture2D odd(0, 2);
  EXPECT_EQ(odd.Width(), 1);
  EXPECT_EQ(RenderTexture(2, 2, 7).Depth(), 0);
  EXPECT_EQ(odd.GetPixel(5, 0), kClear);
  EXPECT_FALSE(odd.SetPixels32({kRed}));
  // Four misuses above: the zero width, the depth of 7, the read at x = 5 and one colour for two
  // pixels.
  EXPECT_EQ(log.Lines().size(), 4u);
}

TEST_F(TextureTest, TemporariesComeFromAPool) {
  RenderTexture* a = RenderTexture::GetTemporary(4, 4);
  RenderTexture* b = RenderTexture::GetTemporary(4, 4);
  EXPECT_NE(a, b);
  EXPECT_EQ(RenderTexture::TemporariesInUse(), 2);
  RenderTexture::SetActive(a);
  RenderTexture::ReleaseTemporary(a);
  EXPECT_EQ(RenderTexture::Active(), nullptr) << "a released target is no longer active";
  EXPECT_EQ(RenderTexture::GetTemporary(4, 4), a) << "a free target of the same size is reused";
  RenderTexture* deep = RenderTexture::GetTemporary(4, 4, 24);
  EXPECT_NE(deep, a);
  RenderTexture::ReleaseTemporary(deep);
  RenderTexture::ReleaseTemporary(a);
  // The second release of a, like that of own below, is refused with a message and must not lower
  // the count of targets in use.
  RenderTexture::ReleaseTemporary(a);
  RenderTexture own(4, 4);
  RenderTexture::ReleaseTemporary(&own);
  EXPECT_EQ(log.Count("not a temporary in use"), 2);
  RenderTexture::ReleaseTemporary(b);
  EXPECT_EQ(RenderTexture::TemporariesInUse(), 0);
}

TEST_F(TextureTest, ADestroyedTargetStopsBeingActive) {
  {
    // Destroyed at the end of this block while active; Active would otherwise point to a dead
    // object.
    RenderTexture target(2, 2);
    RenderTexture::SetActive(&target);
  }
  EXPECT_EQ(RenderTexture::Active(), nullptr);
}

}  // namespace
