#pragma once
// The draws of the stand-ins' own full-screen views (the test ad, the consent form): plain rectangles and texts in
// canvas space, tagged with the view's name so tests and the page can find them.
#include "engine/DrawList.h"

namespace sdk::overlay {

inline void AddRect(engine::DrawList& list, const char* source, engine::Vector2 center, engine::Vector2 size,
                    engine::Color color) {
  engine::DrawCommand& c = list.Emplace();
  c.kind = engine::DrawKind::Rect;
  c.space = engine::DrawSpace::Canvas;
  c.center = center;
  c.size = size;
  c.color = color;
  c.source.assign(source);
}

inline void AddText(engine::DrawList& list, const char* source, engine::Vector2 center, float width, float fontSize,
                    const char* text, engine::Color color, engine::TextAlign align = engine::TextAlign::Center) {
  engine::DrawCommand& c = list.Emplace();
  c.kind = engine::DrawKind::Text;
  c.space = engine::DrawSpace::Canvas;
  c.center = center;
  c.size = {width, fontSize * 1.4f};
  c.fontSize = fontSize;
  c.color = color;
  c.align = align;
  c.text.assign(text);
  c.source.assign(source);
}

}  // namespace sdk::overlay
