// Checks a screenshot: png_check FILE WIDTH HEIGHT [--min-colours N] [--has X0,Y0,X1,Y1,RRGGBB] [X,Y,RRGGBB ...]
// Exits 0 when the picture has that size, at least N distinct colours (default 2: not blank), each listed pixel
// (origin top-left) within 16 of its colour and each --has box holding some pixel of its colour; else prints
// what differs and exits 1.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT [--min-colours N] [X,Y,RRGGBB ...]\n");
    return 2;
  }
  SDL_Surface* loaded = IMG_Load(argv[1]);
  if (!loaded) {
    std::fprintf(stderr, "png_check: cannot read %s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  // One fixed format makes a pixel a single 32-bit word with red, green and blue in known bits,
  // which the shifts and the division of the pitch by 4 below rely on.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  int failures = 0;
  int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
  // A wrong size ends the run at once, because the later checks use the requested w and h as the
  // limits for reading pixels.
  if (s->w != w || s->h != h) {
    std::fprintf(stderr, "png_check: %s is %dx%d, not %dx%d\n", argv[1], s->w, s->h, w, h);
    return 1;
  }
  // Rows may be padded, so the step from row to row comes from the pitch in bytes, not the width.
  // The mask drops alpha, which takes no part in any comparison.
  auto pixel = [&](int x, int y) { return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xffffff; };
  // The tolerance holds per channel: for ff0000, f01010 passes with differences of 15, 16 and 16,
  // while ee0000 fails because its red is 17 off.
  auto near = [](Uint32 got, unsigned rgb) {
    int dr = static_cast<int>((got >> 16) & 255) - static_cast<int>((rgb >> 16) & 255);
    int dg = static_cast<int>((got >> 8) & 255) - static_cast<int>((rgb >> 8) & 255);
    int db = static_cast<int>(got & 255) - static_cast<int>(rgb & 255);
    return std::abs(dr) <= 16 && std::abs(dg) <= 16 && std::abs(db) <= 16;
  };
  std::size_t minColours = 2;
  for (int i = 4; i < argc; ++i) {
    std::string a = argv[i];
    // As the last argument, with no value after it, the switch falls through to the pixel check
    // below and is refused there with status 2.
    if (a == "--min-colours" && i + 1 < argc) {
      minColours = static_cast<std::size_t>(std::atoi(argv[++i]));
      continue;
    }
    if (a == "--has" && i + 1 < argc) {
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      unsigned rgb = 0;
      std::string box = argv[++i];
      // The right and bottom edges are exclusive, so 0,0,w,h covers the whole picture, and a box
      // without any area is refused.
      if (std::sscanf(box.c_str(), "%d,%d,%d,%d,%x", &x0, &y0, &x1, &y1, &rgb) != 5 || x0 < 0 || y0 < 0 || x1 > w ||
          y1 > h || x0 >= x1 || y0 >= y1) {
        std::fprintf(stderr, "png_check: bad box '%s'\n", box.c_str());
        return 2;
      }
      bool found = false;
      for (int y = y0; y < y1 && !found; ++y)
        for (int x = x0; x < x1 && !found; ++x) found = near(pixel(x, y), rgb);
      if (!found) {
        std::fprintf(stderr, "png_check: no %06x pixel in %s\n", rgb, box.c_str());
        ++failures;
      }
      continue;
    }
    int x = 0, y = 0;
    unsigned rgb = 0;
    if (std::sscanf(a.c_str(), "%d,%d,%x", &x, &y, &rgb) != 3 || x < 0 || y < 0 || x >= w || y >= h) {
      std::fprintf(stderr, "png_check: bad pixel check '%s'\n", a.c_str());
      return 2;
    }
    Uint32 got = pixel(x, y);
    if (!near(got, rgb)) {
      std::fprintf(stderr, "png_check: pixel %d,%d is %06x, not %06x\n", x, y, got, rgb);
      // Counted rather than returned, so one run reports the remaining differences too.
      ++failures;
    }
  }
  // Colours are counted by exact value, without the tolerance of 16, so the shades along a
  // smoothed edge each add to the number.
  std::unordered_set<Uint32> colours;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) colours.insert(pixel(x, y));
  if (colours.size() < minColours) {
    std::fprintf(stderr, "png_check: only %zu colours (at least %zu wanted)\n", colours.size(), minColours);
    ++failures;
  }
  std::printf("png_check: %s %dx%d, %zu colours, %d failed checks\n", argv[1], w, h, colours.size(), failures);
  SDL_FreeSurface(s);
  return failures ? 1 : 0;
}
