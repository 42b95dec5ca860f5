// The page's side of the browser front end: the canvas renderer of the engine's draw list, fingers, sound,
// local storage, the page's lifecycle and the service worker. The game itself (tapgame.js / tapgame.wasm) calls in
// through `TapWeb` (see app/web/web_library.js) and is driven from here, one frame per animation frame while the
// page shows and none while it is hidden.
"use strict";
(function () {
  const canvas = document.getElementById("game");
  const ctx = canvas.getContext("2d", { alpha: false });
  const noticeBox = document.getElementById("notice");
  const failureBox = document.getElementById("failure");

  // Figures the browser test reads (and anyone curious, from the console).
  const stats = {
    ticks: 0,         // engine frames run
    drawn: 0,         // frames drawn on the canvas (a frame like the last one is not drawn again)
    firstFrameMs: -1, // performance.now() when the first whole frame (every sprite in it ready) was drawn
    frameTimes: [],   // the last 600 to 1200 animation frames' times (ms), for the frame rate
    placeholders: 0,  // placeholders drawn in the last drawn frame
    hiddenTicks: 0,   // engine frames run while the page was hidden (should stay 0)
    readyMs: -1,      // performance.now() when the game's main had run (before its first frame)
    redrawnPixels: 0, // canvas pixels the last drawn frame painted again
    redrawnRects: 0,  // in how many rectangles
    redrawnScreens: 0, // canvas pixels painted again in all, in whole canvases
    rasterMs: 0,      // time spent rasterising pictures (each once per size)
  };

  // ------------------------------------------------------------------ drawing

  const DEG = Math.PI / 180;
  const HEADER = 16, STRIDE = 23;
  const strings = [];
  let last = new Float32Array(0);   // the last frame's packed list (for redraws and the test's queries)
  let lastFloats = 0;
  let dirty = true;                 // something arrived (a picture) that the canvas does not show yet: the last
                                    // frame is planned again, and what now draws otherwise is drawn again

  // Pictures: one Image per SVG, rasterised into canvases at the sizes it is drawn at. A size held for a few
  // frames gets its exact raster (a copy pixel for pixel: sharp on a phone); while a size moves (a tween) a raster
  // the picture already has serves, scaled, when it is near enough in size (rasterising an SVG is what makes a tap's
  // squash stutter), else one of a ladder of sizes 2^(1/4) apart, twice as big as needed.
  const SETTLE_FRAMES = 6;
  const RASTER_BUDGET = 64 << 20;
  let drawables = 16;               // ids of rasters, texts' canvases and in-memory pictures (a frame's hash uses them)
  const pictures = new Map();       // path -> { img, state: 0 loading, 1 ready, 2 failed, aspect, rasters: Map }
  let rasterBytes = 0;
  let frameNo = 0;
  const warned = new Set();

  function warnOnce(key, text) {
    if (warned.has(key)) return;
    warned.add(key);
    console.warn(text);
  }

  function picture(path) {
    let p = pictures.get(path);
    if (p) return p;
    p = { img: new Image(), state: 0, aspect: 1, rasters: new Map(), widths: [], settle: new Map() };
    pictures.set(path, p);
    p.img.decoding = "async";
    p.img.onload = () => {
      if (!(p.img.naturalWidth > 0 && p.img.naturalHeight > 0)) return p.img.onerror();
      p.aspect = p.img.naturalWidth / p.img.naturalHeight;
      p.state = 1;
      dirty = true;
    };
    p.img.onerror = () => {
      p.state = 2;
      dirty = true;
      warnOnce(path, "Renderer: cannot load sprite '" + path + "'; drawing a placeholder");
    };
    p.img.src = "assets/" + path;
    return p;
  }

  function bucket(px) {
    if (!(px > 16)) return 16;
    if (px >= 4096) return 4096;
    const k = Math.ceil(4 * Math.log2(px / 16) - 1e-9);
    return Math.ceil(16 * Math.pow(2, k / 4) - 1e-6);
  }

  function raster(p, width) {
    const key = width;
    let r = p.rasters.get(key);
    if (r) { r.used = frameNo; return r; }
    const w = Math.max(1, Math.min(4096, width));
    const h = Math.max(1, Math.min(4096, Math.ceil(w / p.aspect - 0.01)));
    const started = performance.now();
    const c = document.createElement("canvas");
    c.width = w; c.height = h;
    c.getContext("2d").drawImage(p.img, 0, 0, w, h);
    stats.rasterMs += performance.now() - started;
    r = { canvas: c, w, h, used: frameNo, tints: null, id: ++drawables };
    p.rasters.set(key, r);
    p.widths.push(key);
    p.widths.sort((a, b) => a - b);
    rasterBytes += w * h * 4;
    if (rasterBytes > RASTER_BUDGET) evict();
    return r;
  }

  function evict() {
    const all = [];
    for (const p of pictures.values()) for (const [k, r] of p.rasters) all.push([r.used, p, k, r]);
    all.sort((a, b) => a[0] - b[0]);
    for (const [used, p, k, r] of all) {
      if (rasterBytes <= RASTER_BUDGET * 0.75 || used >= frameNo) break;
      p.rasters.delete(k);
      p.widths.splice(p.widths.indexOf(k), 1);
      rasterBytes -= r.w * r.h * 4 * (1 + (r.tints ? r.tints.size : 0));
    }
  }

  // The raster for a sprite whose whole picture is drawn fullW x fullH device pixels.
  function rasterFor(p, fullW, fullH) {
    const need = Math.max(fullW, fullH * p.aspect);
    const exact = Math.max(1, Math.min(4096, Math.ceil(need - 0.01)));
    if (p.rasters.has(exact)) return raster(p, exact);
    let s = p.settle.get(exact);
    if (!s) { s = { frames: 0, at: -1 }; p.settle.set(exact, s); if (p.settle.size > 64) p.settle.clear(), p.settle.set(exact, s); }
    if (s.at !== frameNo) { s.frames = s.at === frameNo - 1 ? s.frames + 1 : 1; s.at = frameNo; }
    if (p.rasters.size === 0 || s.frames >= SETTLE_FRAMES) return raster(p, exact);
    // Moving: the smallest raster at least this big, down to half its size, or one a little smaller.
    let near = 0;
    for (const w of p.widths) {
      if (w >= need && w <= need * 2) { near = w; break; }
      if (w < need && w >= need / 1.19) near = w;
    }
    if (near) return raster(p, near);
    // None near: a rung of twice the size, so that a picture growing in (a popup opening) is rasterised a few
    // times on its way, not at every step.
    return raster(p, bucket(Math.min(2 * need, Math.max(canvas.width, canvas.height, need))));
  }

  // In-memory pictures (a native ad's image and icon): the game's RGBA pixels, put into a canvas once and then
  // drawn like a raster, scaled to where they go. New pixels under a shown name differ from the old (another id):
  // their draws are drawn again.
  const memory = new Map();  // "mem:<id>" -> { canvas, w, h, used, tints }
  function setPixels(name, heap, start, w, h) {
    const c = document.createElement("canvas");
    c.width = w; c.height = h;
    c.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(heap.subarray(start, start + w * h * 4)), w, h), 0, 0);
    memory.set(name, { canvas: c, w, h, used: frameNo, tints: null, id: ++drawables });
  }
  function dropPixels(name) { memory.delete(name); }

  // A tinted copy of a raster (a button's pressed colour), kept per colour.
  function tinted(r, cr, cg, cb) {
    const R = clamp01(cr) * 255 | 0, G = clamp01(cg) * 255 | 0, B = clamp01(cb) * 255 | 0;
    const key = (R << 16) | (G << 8) | B;
    if (!r.tints) r.tints = new Map();
    let t = r.tints.get(key);
    if (t) return t;
    t = document.createElement("canvas");
    t.width = r.w; t.height = r.h;
    const g = t.getContext("2d");
    g.drawImage(r.canvas, 0, 0);
    g.globalCompositeOperation = "multiply";
    g.fillStyle = "rgb(" + R + "," + G + "," + B + ")";
    g.fillRect(0, 0, r.w, r.h);
    g.globalCompositeOperation = "destination-in";
    g.drawImage(r.canvas, 0, 0);
    r.tints.set(key, t);
    rasterBytes += r.w * r.h * 4;
    return t;
  }

  function clamp01(v) { return v > 0 ? (v < 1 ? v : 1) : 0; }
  // Colour strings by their 8-bit channels, made once each (a rectangle's colour is set every time it is drawn).
  const colours = new Map();
  function css(r, g, b, a) {
    const R = Math.round(clamp01(r) * 255), G = Math.round(clamp01(g) * 255), B = Math.round(clamp01(b) * 255);
    const A = Math.round(clamp01(a) * 255);
    const key = ((R << 24) | (G << 16) | (B << 8) | A) >>> 0;
    let s = colours.get(key);
    if (s === undefined) {
      if (colours.size > 512) colours.clear();
      s = "rgba(" + R + "," + G + "," + B + "," + +(A / 255).toFixed(3) + ")";
      colours.set(key, s);
    }
    return s;
  }

  // Texts: each drawn once into a canvas of its own per font size, colour and alignment, then copied like a
  // picture: a score that stays the same costs one copy a frame, not a layout of its glyphs.
  const FONT = '"DejaVu Sans", "Liberation Sans", "Helvetica Neue", Arial, sans-serif';
  const TEXT_BUDGET = 16 << 20;
  const texts = new Map();  // text -> [{ key, canvas, w, h, pad, used }]
  let textBytes = 0;
  let measure = null;

  function textRaster(text, px, cr, cg, cb, align) {
    const R = Math.round(clamp01(cr) * 255), G = Math.round(clamp01(cg) * 255), B = Math.round(clamp01(cb) * 255);
    const key = (px * 4 + align) * 16777216 + ((R << 16) | (G << 8) | B);
    let list = texts.get(text);
    if (list) {
      for (let i = 0; i < list.length; i++) if (list[i].key === key) { list[i].used = frameNo; return list[i]; }
    } else {
      list = [];
      texts.set(text, list);
    }
    if (!measure) measure = document.createElement("canvas").getContext("2d");
    const font = "bold " + px + "px " + FONT;
    measure.font = font;
    const lines = text.split("\n");
    let tw = 0;
    for (const line of lines) tw = Math.max(tw, measure.measureText(line).width);
    const pad = Math.ceil(px * 0.1) + 1;
    const step = px * 1.17;
    const w = Math.ceil(tw) + 2 * pad, h = Math.ceil(lines.length * step + px * 0.4);
    if (w > 4096 || h > 4096) return null;  // drawn as it is instead
    const c = document.createElement("canvas");
    c.width = w; c.height = h;
    const g = c.getContext("2d");
    g.font = font;
    g.fillStyle = "rgb(" + R + "," + G + "," + B + ")";
    g.textBaseline = "middle";
    g.textAlign = align === 0 ? "left" : align === 2 ? "right" : "center";
    const ax = align === 0 ? pad : align === 2 ? w - pad : w / 2;
    for (let i = 0; i < lines.length; i++) g.fillText(lines[i], ax, h / 2 + (i - (lines.length - 1) / 2) * step);
    const t = { key, canvas: c, w, h, pad, used: frameNo, id: ++drawables };
    list.push(t);
    textBytes += w * h * 4;
    if (textBytes > TEXT_BUDGET) evictTexts();
    return t;
  }

  // Texts held to their box's width (a draw with a smallest font size): the font shrinks, down to that size, and
  // lines still too wide are cut with an ellipsis. Worked out once per text, size and width.
  const fits = new Map();  // "size:floor:width\x1ftext" -> { text, px }
  const MAX_FITS = 512;
  const textShown = { text: "", px: 0 };

  function widthAt(text, px) {
    measure.font = "bold " + px + "px " + FONT;
    let tw = 0;
    for (const line of text.split("\n")) tw = Math.max(tw, measure.measureText(line).width);
    return tw;
  }

  // The longest start of the line (whole characters, no trailing spaces) that fits with an ellipsis after it.
  function cutToWidth(line, px, boxW) {
    const chars = Array.from(line);
    const cut = (n) => chars.slice(0, n).join("").replace(/ +$/, "") + "\u2026";
    let lo = 0, hi = chars.length;
    while (lo < hi) {
      const mid = (lo + hi + 1) >> 1;
      if (widthAt(cut(mid), px) <= boxW) lo = mid; else hi = mid - 1;
    }
    return cut(lo);
  }

  function fitText(text, px, floor, boxW) {
    const key = px + ":" + floor + ":" + boxW + "\x1f" + text;
    let fit = fits.get(key);
    if (fit) return fit;
    if (!measure) measure = document.createElement("canvas").getContext("2d");
    fit = { text, px };
    const width = widthAt(text, px);
    if (width > boxW) {
      // Glyphs grow about in step with the font, so the first guess is close; the loop settles the rounding.
      let size = Math.min(px, Math.max(floor, Math.floor(px * boxW / width)));
      while (size > floor && widthAt(text, size) > boxW) size--;
      fit.px = size;
      if (widthAt(text, size) > boxW)
        fit.text = text.split("\n").map((l) => (widthAt(l, size) > boxW ? cutToWidth(l, size, boxW) : l)).join("\n");
    }
    if (fits.size >= MAX_FITS) fits.clear();
    fits.set(key, fit);
    return fit;
  }

  // What a text draw shows and at what pixel size, into `textShown`.
  function shownText(f, o, text, boxW) {
    const scale = f[o + 1] === 0 ? view.ppu : view.sy;
    const px = Math.max(1, Math.min(1024, Math.round(f[o + 12] * scale)));
    textShown.text = text;
    textShown.px = px;
    const floor = f[o + 22];
    if (floor > 0 && isFinite(floor) && boxW >= 1 && isFinite(px)) {
      const fit = fitText(text, px, Math.max(1, Math.min(px, Math.round(floor * scale))), Math.floor(boxW));
      textShown.text = fit.text;
      textShown.px = fit.px;
    }
    return textShown;
  }

  function evictTexts() {
    for (const [text, list] of texts) {
      for (let i = list.length - 1; i >= 0; i--) {
        if (list[i].used >= frameNo - 1) continue;
        textBytes -= list[i].w * list[i].h * 4;
        list.splice(i, 1);
      }
      if (list.length === 0) texts.delete(text);
      if (textBytes <= TEXT_BUDGET / 2) break;
    }
  }

  // Where the two spaces of the draw list land on the canvas (as the desktop renderer maps them).
  const view = { ppu: 1, cx: 0, cy: 0, rot: 0, sx: 1, sy: 1, w: 1, h: 1 };
  function mapView(f, w, h) {
    const ortho = f[4] > 0 ? f[4] : 5;
    view.w = w; view.h = h;
    view.ppu = h / (2 * ortho);
    view.cx = f[2]; view.cy = f[3]; view.rot = f[5];
    view.sx = w / (f[10] > 0 ? f[10] : w);
    view.sy = h / (f[11] > 0 ? f[11] : h);
  }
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

  function drawPlaceholder(x, y, w, h, angle) {
    ctx.save();
    ctx.translate(x, y);
    if (angle) ctx.rotate(angle * DEG);
    ctx.fillStyle = "rgba(255,0,255,0.27)";
    ctx.fillRect(-w / 2, -h / 2, w, h);
    ctx.strokeStyle = "#ff00ff";
    ctx.lineWidth = 2;
    ctx.strokeRect(-w / 2 + 1, -h / 2 + 1, w - 2, h - 2);
    ctx.beginPath();
    ctx.moveTo(-w / 2, -h / 2); ctx.lineTo(w / 2, h / 2);
    ctx.moveTo(w / 2, -h / 2); ctx.lineTo(-w / 2, h / 2);
    ctx.stroke();
    ctx.restore();
  }

  // A frame's commands as the canvas will show them, one record each, made before anything is drawn:
  // what each draws with (a raster, a text's canvas, a placeholder, nothing, or "loading" while its picture is on
  // its way), where (an unturned, unflipped draw lands on whole device pixels: sharp, and a size that moves by less
  // than a pixel leaves the frame as it was) and the pixels it can touch. Two records are kept, the frame on the
  // canvas and the one being planned, and swapped: a frame allocates nothing.
  function Frame() {
    this.n = 0;
    this.cap = 0;
    this.look = new Float32Array(0);   // the command's floats, its place replaced by the whole pixels it lands on
    this.dest = new Float64Array(0);   // x0 y0 x1 y1 on the canvas
    this.box = new Int32Array(0);      // x0 y0 x1 y1 it can touch (x1 <= x0: nothing)
    this.snap = new Uint8Array(0);     // drawn at `dest` as it is (not turned or flipped)
    this.hash = new Int32Array(0);     // of `look` and `what`: unequal hashes, unlike draws
    this.bits = new Uint32Array(0);    // `look` as bits, for the hash
    this.what = [];
  }
  Frame.prototype.reserve = function (n) {
    if (n <= this.cap) return;
    const cap = Math.max(n, this.cap * 2, 32);
    const look = new Float32Array(cap * STRIDE); look.set(this.look); this.look = look;
    const dest = new Float64Array(cap * 4); dest.set(this.dest); this.dest = dest;
    const box = new Int32Array(cap * 4); box.set(this.box); this.box = box;
    const snap = new Uint8Array(cap); snap.set(this.snap); this.snap = snap;
    const hash = new Int32Array(cap); hash.set(this.hash); this.hash = hash;
    this.bits = new Uint32Array(look.buffer);
    this.cap = cap;
  };
  let shown = new Frame();    // on the canvas
  let planned = new Frame();  // being drawn
  let whole = true;           // the next frame is drawn in full (resized, shown again)
  const LOADING = "loading", PLACEHOLDER = "placeholder";

  function setBox(fr, i, x0, y0, x1, y1) {
    const b = fr.box, k = i * 4;
    b[k] = Math.max(0, x0); b[k + 1] = Math.max(0, y0);
    b[k + 2] = Math.min(view.w, x1); b[k + 3] = Math.min(view.h, y1);
  }
  // The box of a turned draw about its centre: its corners' reach, with two pixels for smoothing.
  function turnedBox(fr, i, x, y, hw, hh, angle) {
    const a = angle * DEG, c = Math.abs(Math.cos(a)), s = Math.abs(Math.sin(a));
    const rw = hw * c + hh * s, rh = hw * s + hh * c;
    setBox(fr, i, Math.floor(x - rw) - 2, Math.floor(y - rh) - 2, Math.ceil(x + rw) + 2, Math.ceil(y + rh) + 2);
  }

  function uv(f, o, out) {
    let u0 = clamp01(f[o + 14]), v0 = clamp01(f[o + 15]), u1 = clamp01(f[o + 16]), v1 = clamp01(f[o + 17]);
    if (!(u1 > u0) || !(v1 > v0)) { u0 = v0 = 0; u1 = v1 = 1; }
    out[0] = u0; out[1] = v0; out[2] = u1; out[3] = v1;
  }
  const uvs = new Float64Array(4);

  const WHAT_IDS = { loading: 1, placeholder: 2, rect: 3, text: 4 };
  function hashCommand(fr, i) {
    const what = fr.what[i];
    const bits = fr.bits, o = i * STRIDE;
    let h = Math.imul(0x811c9dc5 ^ (what === null ? 0 : typeof what === "string" ? WHAT_IDS[what] : what.id), 16777619);
    for (let k = 0; k < STRIDE; k++) h = Math.imul(h ^ bits[o + k], 16777619);
    fr.hash[i] = h;
  }

  function planCommand(fr, f, o, i) {
    planLook(fr, f, o, i);
    hashCommand(fr, i);
  }
  function planLook(fr, f, o, i) {
    const look = fr.look, lo = i * STRIDE;
    for (let k = 0; k < STRIDE; k++) look[lo + k] = f[o + k];
    fr.what[i] = null;
    fr.snap[i] = 0;
    setBox(fr, i, 0, 0, 0, 0);
    if (!(f[o + 10] > 0) || !place(f, o)) return;
    const kind = f[o];
    const { x, y, w, h, angle } = placed;
    const d = fr.dest, dk = i * 4;
    if (kind === 1) {
      const id = f[o + 20];
      const text = id >= 0 ? strings[id] : "";
      if (!text) return;
      const { text: fitted, px } = shownText(f, o, text, w);
      if (!isFinite(px)) return;
      const align = f[o + 13];
      const t = textRaster(fitted, px, f[o + 7], f[o + 8], f[o + 9], align);
      if (!t) {  // too big for a canvas of its own: laid out where it is drawn
        fr.what[i] = "text";
        turnedBox(fr, i, x, y, 2048, Math.max(h, px * 2) / 2, angle);
        return;
      }
      fr.what[i] = t;
      // The text's canvas from the box's left or right edge, or centred on it.
      const left = align === 0 ? x - w / 2 - t.pad : align === 2 ? x + w / 2 - t.w + t.pad : x - t.w / 2;
      if (angle === 0) {
        const x0 = Math.round(left), y0 = Math.round(y - t.h / 2);
        d[dk] = x0; d[dk + 1] = y0; d[dk + 2] = x0 + t.w; d[dk + 3] = y0 + t.h;
        fr.snap[i] = 1;
      } else {
        d[dk] = left - x; d[dk + 1] = -t.h / 2; d[dk + 2] = left - x + t.w; d[dk + 3] = t.h / 2;
        const cx = left + t.w / 2;
        turnedBox(fr, i, x, y, Math.max(Math.abs(cx - x) + t.w / 2, 1), t.h / 2, angle);
      }
    } else {
      const fill = isFinite(f[o + 11]) ? clamp01(f[o + 11]) : 1;
      if (!(w >= 0.25 && h >= 0.25) || fill <= 0) return;
      const flips = kind === 0 ? f[o + 18] : 0;
      if (angle === 0 && flips === 0) {
        const x0 = Math.round(x - w / 2), y0 = Math.round(y - h / 2);
        const x1 = Math.max(x0 + 1, Math.round(x - w / 2 + w * fill)), y1 = Math.max(y0 + 1, Math.round(y + h / 2));
        d[dk] = x0; d[dk + 1] = y0; d[dk + 2] = x1; d[dk + 3] = y1;
        fr.snap[i] = 1;
      } else {
        d[dk] = -w / 2; d[dk + 1] = -h / 2; d[dk + 2] = -w / 2 + w * fill; d[dk + 3] = h / 2;
        turnedBox(fr, i, x, y, w / 2, h / 2, angle);
      }
      if (kind === 0) {
        const id = f[o + 19];
        const path = id >= 0 ? strings[id] : "";
        const mem = path.startsWith("mem:") ? memory.get(path) : null;
        if (mem) {
          mem.used = frameNo;
          fr.what[i] = mem;
        } else if (!path || mem === undefined) {
          warnOnce("#sprite:" + path, "Renderer: no picture for sprite '" + path + "'; drawing a placeholder");
          fr.what[i] = PLACEHOLDER;
        } else {
          const p = picture(path);
          if (p.state === 0) fr.what[i] = LOADING;
          else if (p.state === 2) fr.what[i] = PLACEHOLDER;
          else {
            uv(f, o, uvs);
            // The whole picture at the size this draw shows it (its part, for a cut-out).
            const sw = fr.snap[i] ? (d[dk + 2] - d[dk]) / fill : w, sh = fr.snap[i] ? d[dk + 3] - d[dk + 1] : h;
            fr.what[i] = rasterFor(p, sw / (uvs[2] - uvs[0]), sh / (uvs[3] - uvs[1]));
          }
        }
      } else {
        fr.what[i] = "rect";
      }
    }
    if (fr.snap[i]) {
      look[lo + 2] = d[dk]; look[lo + 3] = d[dk + 1]; look[lo + 4] = d[dk + 2]; look[lo + 5] = d[dk + 3];
      setBox(fr, i, d[dk] - 1, d[dk + 1] - 1, d[dk + 2] + 1, d[dk + 3] + 1);
    }
  }

  function drawCommand(fr, f, o, i) {
    const what = fr.what[i];
    if (!what || what === LOADING) return;
    const d = fr.dest, dk = i * 4, snap = fr.snap[i];
    if (what === PLACEHOLDER) {
      place(f, o);
      drawPlaceholder(placed.x, placed.y, placed.w, placed.h, placed.angle);
      return;
    }
    if (what === "text") { drawTextDirect(f, o); return; }
    ctx.globalAlpha = clamp01(f[o + 10]);
    if (what === "rect") {
      ctx.fillStyle = css(f[o + 7], f[o + 8], f[o + 9], 1);
      if (snap) ctx.fillRect(d[dk], d[dk + 1], d[dk + 2] - d[dk], d[dk + 3] - d[dk + 1]);
      else turned(f, o, () => ctx.fillRect(d[dk], d[dk + 1], d[dk + 2] - d[dk], d[dk + 3] - d[dk + 1]));
    } else if (f[o] === 1) {
      if (snap) ctx.drawImage(what.canvas, d[dk], d[dk + 1]);
      else turned(f, o, () => ctx.drawImage(what.canvas, d[dk], d[dk + 1]));
    } else {
      const r = what;
      const fill = isFinite(f[o + 11]) ? clamp01(f[o + 11]) : 1;
      uv(f, o, uvs);
      const flips = f[o + 18];
      let sx0 = uvs[0] * r.w, sx1 = uvs[2] * r.w;
      const sy0 = uvs[1] * r.h, sy1 = uvs[3] * r.h;
      const visible = (sx1 - sx0) * fill;
      if (flips & 1) sx0 = sx1 - visible; else sx1 = sx0 + visible;
      const cr = f[o + 7], cg = f[o + 8], cb = f[o + 9];
      const src = cr >= 1 && cg >= 1 && cb >= 1 ? r.canvas : tinted(r, cr, cg, cb);
      const sw = Math.max(1e-3, sx1 - sx0), sh = sy1 - sy0;
      if (snap) {
        ctx.drawImage(src, sx0, sy0, sw, sh, d[dk], d[dk + 1], d[dk + 2] - d[dk], d[dk + 3] - d[dk + 1]);
      } else {
        turned(f, o, () => {
          ctx.scale(flips & 1 ? -1 : 1, flips & 2 ? -1 : 1);
          ctx.drawImage(src, sx0, sy0, sw, sh, d[dk], d[dk + 1], d[dk + 2] - d[dk], d[dk + 3] - d[dk + 1]);
        });
      }
    }
    ctx.globalAlpha = 1;
  }

  // Draws about the command's centre, turned by its angle (only turned or flipped draws come here).
  function turned(f, o, draw) {
    place(f, o);
    ctx.save();
    ctx.translate(placed.x, placed.y);
    if (placed.angle) ctx.rotate(placed.angle * DEG);
    draw();
    ctx.restore();
  }

  function drawTextDirect(f, o) {
    if (!place(f, o)) return;
    const { x, y, w, angle } = placed;
    const { text, px } = shownText(f, o, strings[f[o + 20]], w);
    const align = f[o + 13];
    ctx.save();
    ctx.translate(x, y);
    if (angle) ctx.rotate(angle * DEG);
    ctx.font = "bold " + px + "px " + FONT;
    ctx.fillStyle = css(f[o + 7], f[o + 8], f[o + 9], f[o + 10]);
    ctx.textBaseline = "middle";
    ctx.textAlign = align === 0 ? "left" : align === 2 ? "right" : "center";
    const ax = align === 0 ? -w / 2 : align === 2 ? w / 2 : 0;
    const lines = text.split("\n");
    const step = px * 1.17;
    for (let i = 0; i < lines.length; i++) ctx.fillText(lines[i], ax, (i - (lines.length - 1) / 2) * step);
    ctx.restore();
  }

  // Draws the packed list (floats [start, start + count) of the wasm heap): the game sends only frames unlike the
  // last one it sent.
  function render(heap, start, count) {
    if (last.length < count) last = new Float32Array(Math.max(count, last.length * 2));
    last.set(heap.subarray(start, start + count));
    lastFloats = count;
    drawLast();
  }

  // The parts of the canvas to draw again: rectangles that do not overlap, a changed draw's old and new boxes
  // each. Close ones are joined where one rectangle costs little more than two (a button's icon and its face);
  // far ones stay apart (sparks flying across the screen redraw the sparks, not the screen between them).
  const MAX_RECTS = 24;
  const JOIN_SLACK = 48 * 48;
  const rects = new Int32Array(MAX_RECTS * 4);
  let rectCount = 0;
  let regionPixels = 0;
  function area(x0, y0, x1, y1) { return (x1 - x0) * (y1 - y0); }
  function addRect(x0, y0, x1, y1) {
    if (x1 <= x0 || y1 <= y0) return;
    for (let j = 0; j < rectCount;) {
      const k = j * 4, a0 = rects[k], b0 = rects[k + 1], a1 = rects[k + 2], b1 = rects[k + 3];
      const ux0 = Math.min(x0, a0), uy0 = Math.min(y0, b0), ux1 = Math.max(x1, a1), uy1 = Math.max(y1, b1);
      const overlap = x0 < a1 && a0 < x1 && y0 < b1 && b0 < y1;
      if (overlap || area(ux0, uy0, ux1, uy1) <= area(x0, y0, x1, y1) + area(a0, b0, a1, b1) + JOIN_SLACK) {
        x0 = ux0; y0 = uy0; x1 = ux1; y1 = uy1;
        rectCount--;
        rects.copyWithin(k, rectCount * 4, rectCount * 4 + 4);
        j = 0;  // the bigger rectangle may now reach others
        continue;
      }
      j++;
    }
    if (rectCount === MAX_RECTS) {
      // Full: joined with the one it grows least.
      let best = 0, cost = Infinity;
      for (let j = 0; j < rectCount; j++) {
        const k = j * 4;
        const c = area(Math.min(x0, rects[k]), Math.min(y0, rects[k + 1]), Math.max(x1, rects[k + 2]),
                       Math.max(y1, rects[k + 3])) - area(rects[k], rects[k + 1], rects[k + 2], rects[k + 3]);
        if (c < cost) { cost = c; best = j; }
      }
      const k = best * 4;
      const ux0 = Math.min(x0, rects[k]), uy0 = Math.min(y0, rects[k + 1]);
      const ux1 = Math.max(x1, rects[k + 2]), uy1 = Math.max(y1, rects[k + 3]);
      rectCount--;
      rects.copyWithin(k, rectCount * 4, rectCount * 4 + 4);
      addRect(ux0, uy0, ux1, uy1);
      return;
    }
    const k = rectCount * 4;
    rects[k] = x0; rects[k + 1] = y0; rects[k + 2] = x1; rects[k + 3] = y1;
    rectCount++;
  }
  function addBox(fr, i) { const b = fr.box, k = i * 4; addRect(b[k], b[k + 1], b[k + 2], b[k + 3]); }
  function touches(fr, i) {
    const b = fr.box, k = i * 4;
    if (b[k + 2] <= b[k] || b[k + 3] <= b[k + 1]) return fr.what[i] === "text";
    for (let j = 0; j < rectCount; j++) {
      const r = j * 4;
      if (b[k] < rects[r + 2] && rects[r] < b[k + 2] && b[k + 1] < rects[r + 3] && rects[r + 1] < b[k + 3]) return true;
    }
    return false;
  }
  function sameCommand(a, i, b, j) {
    if (a.what[i] !== b.what[j]) return false;
    const x = a.look, y = b.look, o = i * STRIDE, q = j * STRIDE;
    for (let k = 0; k < STRIDE; k++) if (x[o + k] !== y[q + k]) return false;
    return true;
  }
  // The changed parts between the frame on the canvas and the next: the longest run of draws the two lists have in
  // common, in order (a spark added or gone shifts the draws after it, which are still the same draws; a hundred
  // sparks gone at once must not make the HUD drawn after them look new). Every draw outside it, old or new, is
  // drawn again where it was and where it is; the common ones keep their order, so outside those boxes every pixel
  // is made of the same draws as before. The same first and last draws are taken off before the table is made.
  const MAX_CELLS = 1 << 20;
  let table = new Uint16Array(0);
  function addChanges(fr, old) {
    let i0 = 0, j0 = 0, n = fr.n, m = old.n;
    while (i0 < n && j0 < m && fr.hash[i0] === old.hash[j0] && sameCommand(fr, i0, old, j0)) { i0++; j0++; }
    while (n > i0 && m > j0 && fr.hash[n - 1] === old.hash[m - 1] && sameCommand(fr, n - 1, old, m - 1)) { n--; m--; }
    const rows = n - i0, cols = m - j0, w = cols + 1;
    if ((rows + 1) * w > MAX_CELLS) {  // too many changes to weigh: all of them drawn again
      for (let i = i0; i < n; i++) addBox(fr, i);
      for (let j = j0; j < m; j++) addBox(old, j);
      return;
    }
    if (table.length < (rows + 1) * w) table = new Uint16Array(Math.max((rows + 1) * w, table.length * 2));
    // table[a * w + b]: how many draws the rest of the new list from i0 + a and of the old one from j0 + b share.
    const t = table, nh = fr.hash, oh = old.hash;
    for (let b = 0; b <= cols; b++) t[rows * w + b] = 0;
    for (let a = rows - 1; a >= 0; a--) {
      const r = a * w, h = nh[i0 + a];
      t[r + cols] = 0;
      for (let b = cols - 1; b >= 0; b--) {
        const down = t[r + w + b], right = t[r + b + 1];
        t[r + b] = oh[j0 + b] === h ? t[r + w + b + 1] + 1 : down > right ? down : right;
      }
    }
    let a = 0, b = 0;
    while (a < rows && b < cols) {
      const i = i0 + a, j = j0 + b;
      if (nh[i] === oh[j] && sameCommand(fr, i, old, j)) { a++; b++; }
      else if (t[(a + 1) * w + b] >= t[a * w + b + 1]) { addBox(fr, i); a++; }
      else { addBox(old, j); b++; }
    }
    for (; a < rows; a++) addBox(fr, i0 + a);
    for (; b < cols; b++) addBox(old, j0 + b);
  }
  let shownView = new Float32Array(12);
  function sameView(f) {
    for (let k = 1; k < 12; k++) if (f[k] !== shownView[k]) return false;
    return true;
  }

  // The frame on the canvas is drawn again only where this one differs from it (a pulsing button redraws that
  // button), which is what keeps an idle game cheap where the canvas is drawn by the processor.
  function drawLast() {
    const f = last;
    if (lastFloats < HEADER) return;
    const full = whole || shown.n === 0 || !sameView(f);
    dirty = false;
    frameNo++;
    mapView(f, canvas.width, canvas.height);
    const n = f[0];
    const fr = planned;
    fr.reserve(n);
    fr.n = n;
    fr.what.length = n;
    let complete = true;
    let placeholders = 0;
    for (let i = 0, o = HEADER; i < n; i++, o += STRIDE) {
      planCommand(fr, f, o, i);
      if (fr.what[i] === LOADING) complete = false;
      else if (fr.what[i] === PLACEHOLDER) placeholders++;
    }
    // Until the first whole frame the canvas stays as the page shows it: a frame with holes where pictures are
    // still on their way is not worth drawing, and the time goes to those pictures instead.
    if (!complete && stats.firstFrameMs < 0) {
      dirty = true;
      return;
    }
    rectCount = 0;
    if (full) {
      addRect(0, 0, canvas.width, canvas.height);
    } else {
      addChanges(fr, shown);
    }
    regionPixels = 0;
    for (let j = 0; j < rectCount; j++) {
      const k = j * 4;
      regionPixels += area(rects[k], rects[k + 1], rects[k + 2], rects[k + 3]);
    }
    // Most of the screen changed: one plain redraw beats a clip of many pieces.
    if (regionPixels > canvas.width * canvas.height * 0.6) {
      rectCount = 0;
      addRect(0, 0, canvas.width, canvas.height);
      regionPixels = canvas.width * canvas.height;
    }
    if (rectCount > 0) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.save();
      if (regionPixels < canvas.width * canvas.height) {
        ctx.beginPath();
        for (let j = 0; j < rectCount; j++) {
          const k = j * 4;
          ctx.rect(rects[k], rects[k + 1], rects[k + 2] - rects[k], rects[k + 3] - rects[k + 1]);
        }
        ctx.clip();
      }
      ctx.fillStyle = css(f[6], f[7], f[8], 1);
      for (let j = 0; j < rectCount; j++) {
        const k = j * 4;
        ctx.fillRect(rects[k], rects[k + 1], rects[k + 2] - rects[k], rects[k + 3] - rects[k + 1]);
      }
      for (let i = 0, o = HEADER; i < n; i++, o += STRIDE) if (touches(fr, i)) drawCommand(fr, f, o, i);
      ctx.restore();
      stats.drawn++;
      stats.redrawnPixels = regionPixels;
      stats.redrawnScreens += regionPixels / (canvas.width * canvas.height);
      stats.redrawnRects = rectCount;
    }
    // Placeholders count for the whole frame, drawn again or not.
    stats.placeholders = placeholders;
    for (let k = 1; k < 12; k++) shownView[k] = f[k];
    planned = shown;
    shown = fr;
    // A picture still on its way is drawn where it goes once it is in (its draw then differs from this one's).
    whole = false;
    if (complete && stats.firstFrameMs < 0) {
      stats.firstFrameMs = performance.now();
      afterFirstFrame();
    }
  }

  // ------------------------------------------------------------------ sound

  // WebAudio, unlocked by the first touch. Sources follow the engine's: a main clip (music, looping or not) and
  // one-shots on top. Clips are the build's Opus copies of the WAV files, fetched once the first frame is up.
  const audio = (function () {
    let context = null;
    let master = null;
    let allowFetch = false;
    const clips = new Map();   // path -> { state: 0 waiting, 1 fetching, 2 bytes, 3 ready, 4 failed, bytes, buffer }
    const sources = new Map(); // id -> { gain, node, path, loop, volume, wanted, shots: Set }

    function url(path) { return "assets/" + path.replace(/\.wav$/i, ".opus"); }

    function clip(path) {
      let c = clips.get(path);
      if (!c) { c = { state: 0, bytes: null, buffer: null }; clips.set(path, c); fetchClip(path, c); }
      return c;
    }
    function fetchClip(path, c) {
      if (!allowFetch || c.state !== 0) return;
      c.state = 1;
      fetch(url(path)).then((r) => {
        if (!r.ok) throw new Error("HTTP " + r.status);
        return r.arrayBuffer();
      }).then((bytes) => { c.bytes = bytes; c.state = 2; decode(path, c); }, (e) => {
        c.state = 4;
        warnOnce("#sound:" + path, "Audio: cannot load clip '" + path + "' (" + e.message + "); it stays silent");
      });
    }
    function decode(path, c) {
      if (!context || c.state !== 2) return;
      c.state = 5;
      context.decodeAudioData(c.bytes).then((buffer) => {
        c.buffer = buffer; c.bytes = null; c.state = 3;
        // A looping clip that was asked for meanwhile starts now.
        for (const s of sources.values()) if (s.wanted && s.loop && s.path === path && !s.node) startMain(s);
      }, () => {
        c.state = 4;
        warnOnce("#sound:" + path, "Audio: cannot decode clip '" + path + "'; it stays silent");
      });
    }
    function source(id) {
      let s = sources.get(id);
      if (!s) { s = { gain: null, node: null, path: "", loop: false, volume: 1, wanted: false, shots: new Set() }; sources.set(id, s); }
      if (!s.gain && context) { s.gain = context.createGain(); s.gain.gain.value = s.volume; s.gain.connect(master); }
      return s;
    }
    function stopMain(s) {
      if (s.node) { try { s.node.stop(); } catch (e) { /* already ended */ } s.node.disconnect(); s.node = null; }
    }
    function startMain(s) {
      if (!context || context.state !== "running") return;
      const c = clips.get(s.path);
      if (!c || c.state !== 3) return;
      if (!s.gain) source(sourceId(s));
      const node = context.createBufferSource();
      node.buffer = c.buffer;
      node.loop = s.loop;
      node.connect(s.gain);
      node.onended = () => { if (s.node === node) { s.node = null; if (!s.loop) s.wanted = false; } };
      node.start();
      s.node = node;
    }
    function sourceId(s) { for (const [id, v] of sources) if (v === s) return id; return -1; }

    return {
      play(id, path, volume, loop) {
        const s = source(id);
        stopMain(s);
        s.path = path; s.loop = loop; s.volume = volume; s.wanted = true;
        if (s.gain) s.gain.gain.value = volume;
        clip(path);
        startMain(s);
      },
      stop(id) {
        const s = sources.get(id);
        if (!s) return;
        s.wanted = false;
        stopMain(s);
        for (const n of s.shots) { try { n.stop(); } catch (e) { /* ended */ } }
        s.shots.clear();
      },
      oneShot(id, path, volume) {
        const c = clip(path);
        if (!context || context.state !== "running" || c.state !== 3) return;  // a missed effect is not replayed late
        const s = source(id);
        const g = context.createGain();
        g.gain.value = volume;
        g.connect(master);
        const n = context.createBufferSource();
        n.buffer = c.buffer;
        n.connect(g);
        n.onended = () => { s.shots.delete(n); n.disconnect(); g.disconnect(); };
        s.shots.add(n);
        n.start();
      },
      setVolume(id, volume) {
        const s = source(id);
        s.volume = volume;
        if (s.gain) s.gain.gain.value = volume;
      },
      setLoop(id, loop) {
        const s = source(id);
        s.loop = loop;
        if (s.node) s.node.loop = loop;
      },
      // After the first frame: the clips asked for so far are fetched now, later ones when asked for.
      allowFetching() {
        allowFetch = true;
        for (const [path, c] of clips) fetchClip(path, c);
      },
      // The first touch: browsers start sound only from a gesture.
      unlock() {
        const AC = window.AudioContext || window.webkitAudioContext;
        if (!AC) return;
        if (!context) {
          context = new AC();
          master = context.createGain();
          master.connect(context.destination);
          for (const s of sources.values()) source(sourceId(s));
          for (const [path, c] of clips) decode(path, c);
        }
        if (context.state !== "running" && !document.hidden) {
          context.resume().then(() => {
            for (const s of sources.values()) if (s.wanted && s.loop && !s.node) startMain(s);
          }, () => {});
        }
      },
      suspend() { if (context && context.state === "running") context.suspend(); },
      resume() { if (context && context.state === "suspended") context.resume(); },
      state() { return context ? context.state : "locked"; },
    };
  })();

  // ------------------------------------------------------------------ storage

  // Local storage holding the preference file's bytes, one per UTF-16 unit, so any byte comes back as it was.
  // Results: 0 done, 1 no such entry, 2 full, 3 refused.
  const storage = {
    available() {
      try {
        const ls = window.localStorage;
        ls.setItem("tapgame/probe", "1");
        ls.removeItem("tapgame/probe");
        return true;
      } catch (e) {
        return false;
      }
    },
    get(key) {
      let text;
      try { text = window.localStorage.getItem(key); } catch (e) { return { status: 3 }; }
      if (text === null) return { status: 1 };
      let bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; i++) {
        const c = text.charCodeAt(i);
        if (c > 255) { bytes = new TextEncoder().encode(text); break; }  // not ours: the checksum will say so
        bytes[i] = c;
      }
      return { status: 0, bytes };
    },
    set(key, bytes) {
      let text = "";
      for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      try {
        window.localStorage.setItem(key, text);
        return 0;
      } catch (e) {
        const full = e && (e.name === "QuotaExceededError" || e.name === "NS_ERROR_DOM_QUOTA_REACHED" || e.code === 22);
        return full ? 2 : 3;
      }
    },
    remove(key) {
      try {
        if (window.localStorage.getItem(key) === null) return 1;
        window.localStorage.removeItem(key);
        return 0;
      } catch (e) {
        return 3;
      }
    },
    has(key) {
      try { return window.localStorage.getItem(key) !== null; } catch (e) { return false; }
    },
  };

  // ------------------------------------------------------------------ notices and log

  let noticeTimer = 0;
  function notice(text) {
    noticeBox.textContent = text;
    noticeBox.style.display = "block";
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { noticeBox.style.display = "none"; }, 8000);
  }
  function log(level, text) {
    if (level === 2) console.error(text);
    else if (level === 1) console.warn(text);
    else console.info(text);
  }
  function fail(text) {
    failureBox.textContent = text;
    failureBox.style.display = "flex";
    console.error(text);
  }

  // ------------------------------------------------------------------ the page

  let game = null;        // the wasm module once main has run
  let raf = 0;
  let lastTime = -1;
  let hidden = document.visibilityState === "hidden";
  let quitSent = false;
  let cssW = 0, cssH = 0, ratio = 0;

  // Portrait on any phone: the canvas fills the screen; on a wider screen (a tablet, a computer) it keeps to a
  // 9:16 column, the widest shape the game's art covers.
  function layout() {
    const vw = window.innerWidth, vh = window.innerHeight;
    const w = Math.min(vw, Math.round((vh * 9) / 16)), h = vh;
    const r = window.devicePixelRatio || 1;
    if (w === cssW && h === cssH && r === ratio) return;
    cssW = w; cssH = h; ratio = r;
    canvas.style.width = w + "px";
    canvas.style.height = h + "px";
    canvas.width = Math.max(1, Math.round(w * r));
    canvas.height = Math.max(1, Math.round(h * r));
    if (game) game._web_resize(canvas.width, canvas.height, r);
    dirty = true;
    whole = true;
  }

  const RESTING_AFTER_MS = 1000;
  let lastTouch = -Infinity;  // performance.now() of the last pointer event

  // Fingers: each pointer gets the lowest finger number that is free.
  const fingers = new Map();
  function fingerOf(id) {
    if (fingers.has(id)) return fingers.get(id);
    const used = new Set(fingers.values());
    let n = 0;
    while (used.has(n)) n++;
    fingers.set(id, n);
    return n;
  }
  function pointer(kind, e) {
    e.preventDefault();
    if (!game || quitSent) return;
    lastTouch = performance.now();
    if (kind === 0) {
      audio.unlock();
      try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* not capturable */ }
    } else if (!fingers.has(e.pointerId)) {
      return;
    }
    const box = canvas.getBoundingClientRect();
    const x = (e.clientX - box.left) * (canvas.width / box.width);
    const y = (e.clientY - box.top) * (canvas.height / box.height);
    const finger = fingerOf(e.pointerId);
    if (kind >= 2) fingers.delete(e.pointerId);
    game._web_pointer(kind, finger, x, y);
  }
  canvas.addEventListener("pointerdown", (e) => pointer(0, e));
  canvas.addEventListener("pointermove", (e) => pointer(1, e));
  canvas.addEventListener("pointerup", (e) => pointer(2, e));
  canvas.addEventListener("pointercancel", (e) => pointer(3, e));
  for (const type of ["contextmenu", "selectstart", "dblclick", "gesturestart", "touchmove"]) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }
  noticeBox.addEventListener("pointerdown", () => { noticeBox.style.display = "none"; });
  window.addEventListener("resize", layout);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", layout);

  function frame(t) {
    raf = 0;
    if (!game || hidden || quitSent) return;
    // 120 Hz screens run the game at 60: a frame this soon after the last one waits for the next. A screen left
    // alone for a second (no finger on it) runs at 30: its breathing buttons cost half as much, and the next touch
    // brings the full rate back at once.
    const resting = fingers.size === 0 && t - lastTouch > RESTING_AFTER_MS;
    if (lastTime >= 0 && t - lastTime < (resting ? 28 : 12)) { raf = requestAnimationFrame(frame); return; }
    const dt = lastTime < 0 ? 1 / 60 : Math.min((t - lastTime) / 1000, 0.25);
    lastTime = t;
    stats.ticks++;
    if (document.visibilityState === "hidden") stats.hiddenTicks++;
    const times = stats.frameTimes;
    times.push(t);
    if (times.length > 1200) times.splice(0, times.length - 600);  // trimmed now and then, not every frame
    game._web_frame(dt);
    if (dirty && lastFloats) drawLast();
    raf = requestAnimationFrame(frame);
  }
  function schedule() { if (!raf && game && !hidden && !quitSent) raf = requestAnimationFrame(frame); }

  // Hidden: pause and focus loss, no frames, no sound. Shown: focus and resume; time away is not play time.
  function setHidden(h) {
    if (h === hidden || quitSent) return;
    hidden = h;
    if (!game) return;
    if (h) {
      if (raf) cancelAnimationFrame(raf);
      raf = 0;
      fingers.clear();
      game._web_hidden(1);
      audio.suspend();
    } else {
      game._web_hidden(0);
      audio.resume();
      lastTime = -1;
      dirty = true;
      whole = true;
      schedule();
    }
  }
  document.addEventListener("visibilitychange", () => setHidden(document.visibilityState === "hidden"));
  // Page hide (closing, navigating away, the app killed from the switcher): quit, so the store is written.
  window.addEventListener("pagehide", () => {
    if (!game || quitSent) return;
    quitSent = true;
    if (raf) cancelAnimationFrame(raf);
    raf = 0;
    game._web_quit();
  });
  // Back from the page cache after a quit: the game ended there, so it starts again from what it saved.
  window.addEventListener("pageshow", (e) => { if (e.persisted && quitSent) location.reload(); });

  function afterFirstFrame() {
    audio.allowFetching();
    // The tab's icon too: its bytes need not come before the game's first frame.
    const icon = document.getElementById("tab-icon");
    if (icon) {
      icon.type = "image/svg+xml";
      icon.href = "icons/icon.svg";
    }
    if ("serviceWorker" in navigator && window.isSecureContext) {
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn("Offline play is off: " + e.message));
    }
  }

  layout();
  // ?seed=K replays one run of the game's chances (the ads' fills); only a plain whole number is passed on.
  const seed = new URLSearchParams(location.search).get("seed");
  window.Module = {
    arguments: seed && /^[0-9]{1,10}$/.test(seed) ? ["--seed", seed] : [],
    canvas: canvas,
    print: (text) => console.info(text),
    printErr: (text) => console.warn(text),
    postRun: [() => {
      if (!window.Module._web_frame) return;
      game = window.Module;
      stats.readyMs = performance.now();
      game._web_resize(canvas.width, canvas.height, ratio);
      schedule();
    }],
    onAbort: (what) => fail("The game stopped: " + what),
  };
  window.addEventListener("error", (e) => {
    if (e.target && e.target.tagName === "SCRIPT") fail("The game could not load (" + e.target.src + ").");
  }, true);

  // What the browser test reads: figures, and what the last frame shows (in CSS pixels, origin top-left).
  function commands(filter) {
    const out = [];
    const f = last;
    if (lastFloats < HEADER) return out;
    mapView(f, canvas.width, canvas.height);
    const box = canvas.getBoundingClientRect();
    const k = box.width / canvas.width;
    for (let i = 0, o = HEADER; i < f[0]; i++, o += STRIDE) {
      const source = f[o + 21] >= 0 ? strings[f[o + 21]] : "";
      const text = f[o] === 1 && f[o + 20] >= 0 ? strings[f[o + 20]] : "";
      const sprite = f[o] === 0 && f[o + 19] >= 0 ? strings[f[o + 19]] : "";
      if (filter && !filter({ source, text, sprite })) continue;
      if (!place(f, o)) continue;
      out.push({ source, text, sprite, alpha: f[o + 10], color: [f[o + 7], f[o + 8], f[o + 9]], x: box.left + placed.x * k, y: box.top + placed.y * k,
                 w: placed.w * k, h: placed.h * k });
    }
    return out;
  }

  window.TapWeb = {
    render,
    setString: (id, s) => { strings[id] = s; },
    setPixels,
    dropPixels,
    memoryPictures: () => [...memory].map(([name, m]) => ({ name, w: m.w, h: m.h })),
    // RGBA at a point of the canvas (CSS pixels, as `commands` gives them), and of an in-memory picture (0..1).
    canvasPixel: (x, y) => {
      const box = canvas.getBoundingClientRect();
      const k = canvas.width / box.width;
      return [...ctx.getImageData(Math.floor((x - box.left) * k), Math.floor((y - box.top) * k), 1, 1).data];
    },
    // The RGBA of an in-memory picture's pixels around (u, v) (0..1), `reach` pixels each way.
    memoryPixels: (name, u, v, reach) => {
      const m = memory.get(name);
      if (!m) return null;
      const x = Math.max(0, Math.floor(u * m.w) - reach), y = Math.max(0, Math.floor(v * m.h) - reach);
      const d = m.canvas.getContext("2d").getImageData(x, y, Math.min(2 * reach + 1, m.w - x), Math.min(2 * reach + 1, m.h - y)).data;
      const out = [];
      for (let i = 0; i < d.length; i += 4) out.push([d[i], d[i + 1], d[i + 2], d[i + 3]]);
      return out;
    },
    resetStrings: () => { strings.length = 0; },
    audio,
    storage,
    log,
    notice,
    stats,
    commands,
    texts: () => commands((c) => c.text).map((c) => c.text),
    find: (source) => commands((c) => c.source === source),
    engineFrames: () => (game ? game._web_frames() : 0),
    // The canvas as its region redraws left it against the same frame drawn in full: pixels that differ by more
    // than smoothing does (a draw left behind, or one missing).
    redrawCheck: () => {
      const read = () => ctx.getImageData(0, 0, canvas.width, canvas.height).data;
      if (dirty && lastFloats) drawLast();  // what the next tick would draw anyway (a picture that just came in)
      const before = read();
      // The frame on the canvas drawn in full from the same plan: planning it again would move its pictures on (a
      // size held a few frames more gets its exact raster), and that is not what the region redraws left.
      const f = last, fr = shown;
      mapView(f, canvas.width, canvas.height);
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.save();
      ctx.fillStyle = css(f[6], f[7], f[8], 1);
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      for (let i = 0, o = HEADER; i < fr.n; i++, o += STRIDE) drawCommand(fr, f, o, i);
      ctx.restore();
      const after = read();
      let off = 0;
      for (let i = 0; i < before.length; i += 4) {
        if (Math.abs(before[i] - after[i]) > 64 || Math.abs(before[i + 1] - after[i + 1]) > 64 ||
            Math.abs(before[i + 2] - after[i + 2]) > 64) off++;
      }
      return { off, pixels: before.length / 4 };
    },
    audioState: () => audio.state(),
  };
})();
