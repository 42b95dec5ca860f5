// Texts held to their box's width: the font shrinks, down to the draw's floor, and what still does not fit is cut
// with an ellipsis. Worked out once per text, size and width; a steady frame only looks its answer up.
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <vector>

#include "app/desktop/SdlRenderer.h"

namespace desktop {
namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";
// Box widths and texts change rarely; past this many the answers start afresh.
constexpr std::size_t kMaxFits = 512;

void AppendNumber(std::string& out, int n) {
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, ec == std::errc() ? end : digits);
}

}  // namespace

// The widest line's width in pixels; 0 when the font cannot measure it (the draw then warns as usual).
int SdlRenderer::TextWidth(const std::string& text, int pixelSize) {
  if (!FontAt(pixelSize)) return 0;
  int widest = 0;
  std::size_t start = 0;
  std::string line;
  while (start <= text.size()) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    line.assign(text, start, end - start);
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(font_, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    start = end + 1;
  }
  return widest;
}

// The longest start of the line (whole characters, no trailing spaces) that fits with an ellipsis after it.
std::string SdlRenderer::CutToWidth(const std::string& line, int pixelSize, int boxWidth) {
  std::vector<std::size_t> ends;  // byte offsets after each character
  for (std::size_t i = 1; i <= line.size(); ++i)
    if (i == line.size() || (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ends.push_back(i);
  auto cut = [&](std::size_t chars) {
    std::string s = line.substr(0, chars == 0 ? 0 : ends[chars - 1]);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s + kEllipsis;
  };
  std::size_t lo = 0, hi = ends.size();  // cut(lo) fits, or lo is 0
  while (lo < hi) {
    std::size_t mid = (lo + hi + 1) / 2;
    if (TextWidth(cut(mid), pixelSize) <= boxWidth)
      lo = mid;
    else
      hi = mid - 1;
  }
  return cut(lo);
}

const SdlRenderer::Fit& SdlRenderer::FitText(const std::string& text, int pixelSize, int minPixelSize,
                                             int boxWidth) {
  fitKey_.clear();
  AppendNumber(fitKey_, pixelSize);
  fitKey_ += ':';
  AppendNumber(fitKey_, minPixelSize);
  fitKey_ += ':';
  AppendNumber(fitKey_, boxWidth);
  fitKey_ += '\x1f';
  fitKey_ += text;
  if (auto it = fits_.find(fitKey_); it != fits_.end()) return it->second;

  Fit fit{text, pixelSize};
  const int width = TextWidth(text, pixelSize);
  if (width > boxWidth) {
    // Glyphs grow about in step with the font, so the first guess is close; the loop settles the rounding.
    int size = std::clamp(static_cast<int>(static_cast<long long>(pixelSize) * boxWidth / width), minPixelSize,
                          pixelSize);
    while (size > minPixelSize && TextWidth(text, size) > boxWidth) --size;
    fit.pixelSize = size;
    if (TextWidth(text, size) > boxWidth) {
      fit.text.clear();
      std::size_t start = 0;
      while (start <= text.size()) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        if (start > 0) fit.text += '\n';
        fit.text += TextWidth(line, size) > boxWidth ? CutToWidth(line, size, boxWidth) : line;
        start = end + 1;
      }
    }
  }
  if (fits_.size() >= kMaxFits) fits_.clear();
  return fits_.insert_or_assign(fitKey_, std::move(fit)).first->second;
}

}  // namespace desktop
