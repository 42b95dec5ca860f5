#pragma once
// Pictures of the made-up advertisers' native ads, drawn as real textures: an icon (a rounded tile in the brand
// colour with its emblem), the ad-choices logo and a wide image. Drawn once per advertiser and shared by its ads.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Texture.h"

namespace sdk {

enum class NativeAdEmblem { Circle, Ring, Diamond, Star, Triangle, Stripes };

// "circle", "ring", "diamond", "star", "triangle", "stripes"; false for anything else.
bool ParseNativeAdEmblem(const std::string& name, NativeAdEmblem* out);

struct NativeAdBrand {
  engine::Color32 color{40, 120, 200, 255};
  NativeAdEmblem emblem = NativeAdEmblem::Circle;
};

constexpr int kNativeAdIconSize = 128;
constexpr int kNativeAdChoicesSize = 40;
constexpr int kNativeAdImageWidth = 480;
constexpr int kNativeAdImageHeight = 252;

// Painted once per process for each brand and shared from then on (the pictures are never written to).
std::shared_ptr<const engine::Texture2D> DrawNativeAdIcon(const NativeAdBrand& brand);
std::shared_ptr<const engine::Texture2D> DrawNativeAdChoicesLogo();
std::shared_ptr<const engine::Texture2D> DrawNativeAdImage(const NativeAdBrand& brand);

// The same pictures painted afresh each call, for measuring the painting.
std::shared_ptr<const engine::Texture2D> PaintNativeAdIcon(const NativeAdBrand& brand);
std::shared_ptr<const engine::Texture2D> PaintNativeAdImage(const NativeAdBrand& brand);

}  // namespace sdk
