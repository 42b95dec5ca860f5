// The native ads' pictures: painted the same, pixel for pixel, for every emblem and for brand colours with and
// without transparency. The figures are fingerprints of the pictures as the game has shown them so far;
// a painter made faster must keep them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sdk/NativeAdArt.h"

namespace {

std::uint64_t Fingerprint(const engine::Texture2D& t) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint8_t b) { h = (h ^ b) * 1099511628211ull; };
  for (const engine::Color32& c : t.UploadedPixels()) {
    mix(c.r);
    mix(c.g);
    mix(c.b);
    mix(c.a);
  }
  return h;
}

struct Case {
  sdk::NativeAdBrand brand;
  std::uint64_t icon;
};

TEST(NativeAdArt, PicturesArePaintedExactlyAsBefore) {
  using E = sdk::NativeAdEmblem;
  const std::vector<Case> cases = {
      {{{40, 120, 200, 255}, E::Circle}, 0xe62a136efbe09c2full},
      {{{230, 60, 70, 255}, E::Ring}, 0x3d119ded6a449cbfull},
      {{{20, 160, 90, 255}, E::Diamond}, 0x1b87b65da4da2997ull},
      {{{250, 190, 30, 255}, E::Star}, 0x6d2c21735b61860full},
      {{{120, 60, 200, 128}, E::Triangle}, 0xed56673a2d32ea33ull},
      {{{30, 50, 90, 255}, E::Stripes}, 0x5a9f0e918a6cc723ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.brand.emblem));
    const auto icon = sdk::PaintNativeAdIcon(c.brand);
    ASSERT_EQ(icon->Width(), sdk::kNativeAdIconSize);
    EXPECT_EQ(Fingerprint(*icon), c.icon);
  }
  const auto choices = sdk::DrawNativeAdChoicesLogo();
  // Two wide pictures only: one takes a while to paint under the sanitizers.
  EXPECT_EQ(Fingerprint(*sdk::PaintNativeAdImage({{40, 120, 200, 255}, E::Star})), 0x23db62692d19467full);
  EXPECT_EQ(Fingerprint(*sdk::PaintNativeAdImage({{40, 120, 200, 255}, E::Stripes})), 0xbb3dce67f4745994ull);
  EXPECT_EQ(Fingerprint(*choices), 16475091415871984255ull);
}

}  // namespace
