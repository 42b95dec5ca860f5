// The text cache: each text rendered once per size, white, and tinted when drawn; the least recently used go first
// beyond a count and a byte budget.
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>

#include "app/desktop/RendererDetail.h"
#include "app/desktop/SdlRenderer.h"
#include "engine/Log.h"

namespace desktop {

using detail::ToFormat;

bool SdlRenderer::FontAt(int pixelSize) {
  if (fontFailed_) return false;
  if (!font_) {
    font_ = TTF_OpenFont(settings_.fontPath.c_str(), pixelSize);
    if (!font_) {
      fontFailed_ = true;
      WarnOnce("#font", "Renderer: cannot open the font '" + settings_.fontPath + "': " + TTF_GetError() +
                            "; texts are drawn as placeholders");
      return false;
    }
    fontSize_ = pixelSize;
  } else if (fontSize_ != pixelSize) {
    TTF_SetFontSize(font_, pixelSize);
    fontSize_ = pixelSize;
  }
  return true;
}

const SdlRenderer::TextEntry* SdlRenderer::Text(const std::string& text, int pixelSize) {
  // Rendered white and tinted when drawn, so one texture serves every colour and opacity of a text.
  textKey_.clear();
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, pixelSize);
  textKey_.append(digits, ec == std::errc() ? end : digits);
  textKey_ += '\x1f';
  textKey_ += text;
  const std::string& key = textKey_;
  if (auto it = textIndex_.find(key); it != textIndex_.end()) {
    texts_.splice(texts_.begin(), texts_, it->second);
    it->second->lastUsed = frame_;
    return &*it->second;
  }
  if (!FontAt(pixelSize)) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = nullptr;
  if (text.find('\n') != std::string::npos) {
    TTF_SetFontWrappedAlign(font_, TTF_WRAPPED_ALIGN_CENTER);
    s = TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), white, 0);
  } else {
    s = TTF_RenderUTF8_Blended(font_, text.c_str(), white);
  }
  if (!s) {
    WarnOnce("#text:" + key, std::string("Renderer: cannot render a text of ") + std::to_string(text.size()) +
                                 " bytes at " + std::to_string(pixelSize) + " px: " + TTF_GetError());
    return nullptr;
  }
  s = ToFormat(s, blendFormat_);
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
  TextEntry e{key,   tex, nextId_++, s->w, s->h, static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h) * 4,
              frame_};
  SDL_FreeSurface(s);
  if (!tex) {
    WarnOnce("#text:" + key, std::string("Renderer: cannot make a text texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  ++stats_.textRenders;
  texts_.push_front(std::move(e));
  textIndex_[key] = texts_.begin();
  stats_.textBytes += texts_.front().bytes;
  // Least recently used go first; those this frame draws always stay (the frame's draws are made after).
  while (texts_.size() > 1 && (texts_.size() > settings_.textEntries || stats_.textBytes > settings_.textBudgetBytes)) {
    TextEntry& last = texts_.back();
    if (last.lastUsed == frame_) break;
    SDL_DestroyTexture(last.texture);
    stats_.textBytes -= last.bytes;
    textIndex_.erase(last.key);
    texts_.pop_back();
  }
  stats_.texts = static_cast<int>(texts_.size());
  return &texts_.front();
}

}  // namespace desktop
