// Section "native" of sdk_simulation.json: the native ad network behind the ad loaders (fill, latency, how long an
// ad must be seen for its impression) and the made-up advertisers that answer, each with its look and its pay.
#include <cctype>

#include "app/content/SdkSimulation.h"

namespace app {
namespace {

bool ParseColor(const std::string& text, engine::Color32* out) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (std::size_t i = 1; i < 7; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  const unsigned long v = std::stoul(text.substr(1), nullptr, 16);
  *out = {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v), 255};
  return true;
}

}  // namespace

void ReadNativeSection(const engine::Json& section, const std::string& path, ContentContext& context,
                       SdkSimulationContent& out) {
  ObjectReader r(context, path, &section, {"fill", "latencySeconds", "impressionSeconds", "advertisers"});
  sdk::NativeAdSimulationSettings& s = out.native;
  s.fillRate = r.Float("fill", 0, 1);
  const engine::Vector2 latency = r.Range("latencySeconds", 0, 600);
  s.latencyMin = latency.x;
  s.latencyMax = latency.y;
  s.impressionSeconds = r.Float("impressionSeconds", 0, 60);
  const auto advertisers = r.Array("advertisers", 1);
  s.advertisers.clear();
  for (std::size_t i = 0; i < advertisers.size() && r.Ok(); ++i) {
    ObjectReader a(context, r.PathOf("advertisers") + "[" + std::to_string(i) + "]", advertisers[i],
                   {"advertiser", "headline", "callToAction", "color", "emblem", "valueMicros"});
    sdk::NativeAdAdvertiser who;
    who.advertiser = a.Text("advertiser", true);
    who.headline = a.Text("headline", true);
    who.callToAction = a.Text("callToAction", true);
    const std::string color = a.Text("color", true);
    if (a.Ok() && !ParseColor(color, &who.brand.color))
      context.Fail(a.PathOf("color"), "must be a colour \"#rrggbb\", got \"" + color + "\"");
    const std::string emblem = a.Text("emblem", true);
    if (a.Ok() && !sdk::ParseNativeAdEmblem(emblem, &who.brand.emblem))
      context.Fail(a.PathOf("emblem"),
                   "must be one of circle, ring, diamond, star, triangle, stripes; got \"" + emblem + "\"");
    // Micro-units of USD: 1,000,000 is one dollar per impression, already far beyond a real native ad.
    who.valueMicros = a.Int64("valueMicros", 0, 1'000'000'000'000);
    s.advertisers.push_back(std::move(who));
  }
}

void ApplyNativeSection(const SdkSimulationContent& content) { sdk::NativeAdSimulation::Install(content.native); }

}  // namespace app
