// Where the engine's packed draw list lands on the canvas, shared by the page (its queries: what is where) and the
// drawing worker (draw.js): the list's layout and the two spaces it draws in, mapped as the desktop renderer maps them.
"use strict";
self.TapView = (function () {
  const DEG = Math.PI / 180;
  const HEADER = 16, STRIDE = 23;
  const view = { ppu: 1, cx: 0, cy: 0, rot: 0, sx: 1, sy: 1, w: 1, h: 1 };
  function mapView(f, w, h) {
    const ortho = f[4] > 0 ? f[4] : 5;
    view.w = w; view.h = h;
    view.ppu = h / (2 * ortho);
    view.cx = f[2]; view.cy = f[3]; view.rot = f[5];
    view.sx = w / (f[10] > 0 ? f[10] : w);
    view.sy = h / (f[11] > 0 ? f[11] : h);
  }
  // The command at float `o`'s centre, size and angle on the canvas (into `placed`); false for a broken one.
  const placed = { x: 0, y: 0, w: 0, h: 0, angle: 0 };
  function place(f, o) {
    const x = f[o + 2], y = f[o + 3], w = f[o + 4], h = f[o + 5], rot = f[o + 6];
    if (!isFinite(x) || !isFinite(y) || !isFinite(w) || !isFinite(h) || !isFinite(rot)) return false;
    if (f[o + 1] === 0) {
      let dx = x - view.cx, dy = y - view.cy;
      if (view.rot !== 0) {
        const r = -view.rot * DEG, c = Math.cos(r), s = Math.sin(r);
        const tx = dx * c - dy * s; dy = dx * s + dy * c; dx = tx;
      }
      placed.x = view.w * 0.5 + dx * view.ppu;
      placed.y = view.h * 0.5 - dy * view.ppu;
      placed.w = Math.abs(w) * view.ppu;
      placed.h = Math.abs(h) * view.ppu;
      placed.angle = -(rot - view.rot);
    } else {
      placed.x = x * view.sx;
      placed.y = view.h - y * view.sy;
      placed.w = Math.abs(w) * view.sx;
      placed.h = Math.abs(h) * view.sy;
      placed.angle = -rot;
    }
    return true;
  }
  return { DEG, HEADER, STRIDE, view, mapView, placed, place };
})();
