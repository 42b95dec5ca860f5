// The canvas renderer of the engine's draw list. It runs in a Worker, drawing into the page's canvas handed over
// as an OffscreenCanvas, so that rasterising the canvas (most of a frame's cost where the processor draws it) is
// off the page's main thread; a browser without that runs it in the page. The page (game.js) sends it each frame's
// packed list with the strings it uses, and makes the pictures it asks for; it answers each frame with its figures.
"use strict";
(function () {
  const inWorker = typeof WorkerGlobalScope !== "undefined" && self instanceof WorkerGlobalScope;
  if (inWorker) importScripts("view.js");
  const { DEG, HEADER, STRIDE, view, mapView, placed, place } = self.TapView;

  function makeCanvas(w, h) {
    if (typeof OffscreenCanvas !== "undefined") return new OffscreenCanvas(w, h);
    const c = document.createElement("canvas");
    c.width = w; c.height = h;
    return c;
  }

  // `post(message, transfer)` reaches the page; the function returned takes the page's messages.
  self.TapDraw = function (post) {
    let canvas = null, ctx = null;
    let hidden = false;
    const stats = { t: "drawn", first: false, drawn: 0, redrawnPixels: 0, redrawnRects: 0, redrawnScreens: 0, placeholders: 0 };

    const strings = [];
    let last = new Float32Array(0);   // the last frame's packed list (for redraws and the page's checks)
    let lastFloats = 0;
    let dirty = true;                 // something arrived (a picture) that the canvas does not show yet: the last
                                      // frame is planned again, and what now draws otherwise is drawn again

    // Pictures: the page decodes each SVG (a worker cannot) and rasterises it at the sizes asked for here, the
    // sizes it is drawn at. A size held for a few frames gets its exact raster (a copy pixel for pixel: sharp on a
    // phone); while a size moves (a tween) a raster the picture already has serves, scaled, when it is near enough
    // in size (rasterising an SVG is what makes a tap's squash stutter), else one of a ladder of sizes 2^(1/4)
    // apart, twice as big as needed. Until an asked-for raster comes, the nearest one held stands in.
    const SETTLE_FRAMES = 6;
    const RASTER_BUDGET = 64 << 20;
    let drawables = 16;               // ids of rasters, texts' canvases and in-memory pictures (a frame's hash uses them)
    const pictures = new Map();       // path -> { state: 0 loading, 1 ready, 2 failed, aspect, rasters: Map, ... }
    let rasterBytes = 0;
    let frameNo = 0;
    const warned = new Set();

    function warnOnce(key, text) {
      if (warned.has(key)) return;
      warned.add(key);
      post({ t: "warn", text });
    }

    function picture(path) {
      let p = pictures.get(path);
      if (p) return p;
      p = { path, state: 0, aspect: 1, rasters: new Map(), widths: [], settle: new Map(), asked: new Set() };
      pictures.set(path, p);
      post({ t: "load", path });
      return p;
    }

    function bucket(px) {
      if (!(px > 16)) return 16;
      if (px >= 4096) return 4096;
      const k = Math.ceil(4 * Math.log2(px / 16) - 1e-9);
      return Math.ceil(16 * Math.pow(2, k / 4) - 1e-6);
    }

    // The raster `width` pixels wide, or null while the page makes it (asked for once).
    function raster(p, width) {
      const r = p.rasters.get(width);
      if (r) { r.used = frameNo; return r; }
      if (!p.asked.has(width)) {
        p.asked.add(width);
        const w = Math.max(1, Math.min(4096, width));
        const h = Math.max(1, Math.min(4096, Math.ceil(w / p.aspect - 0.01)));
        post({ t: "raster", path: p.path, width, w, h });
      }
      return null;
    }
    function rasterArrived(m) {
      const p = pictures.get(m.path);
      if (!p) return;
      p.asked.delete(m.width);
      if (p.rasters.has(m.width)) return;
      const r = { canvas: m.bitmap, w: m.bitmap.width, h: m.bitmap.height, used: frameNo, tints: null, id: ++drawables };
      p.rasters.set(m.width, r);
      p.widths.push(m.width);
      p.widths.sort((a, b) => a - b);
      rasterBytes += r.w * r.h * 4;
      if (rasterBytes > RASTER_BUDGET) evict();
      dirty = true;
    }
    // The raster held nearest to `need` pixels wide (null: none yet).
    function nearest(p, need) {
      let best = 0, cost = Infinity;
      for (const w of p.widths) {
        const c = Math.abs(Math.log(w / need));
        if (c < cost) { cost = c; best = w; }
      }
      return best ? raster(p, best) : null;
    }

    function evict() {
      const all = [];
      for (const p of pictures.values()) for (const [k, r] of p.rasters) all.push([r.used, p, k, r]);
      all.sort((a, b) => a[0] - b[0]);
      for (const [used, p, k, r] of all) {
        if (rasterBytes <= RASTER_BUDGET * 0.75 || used >= frameNo) break;
        p.rasters.delete(k);
        p.widths.splice(p.widths.indexOf(k), 1);
        if (r.canvas.close) r.canvas.close();
        rasterBytes -= r.w * r.h * 4 * (1 + (r.tints ? r.tints.size : 0));
      }
    }

    // The raster for a sprite whose whole picture is drawn fullW x fullH device pixels.
    function rasterFor(p, fullW, fullH) {
      const need = Math.max(fullW, fullH * p.aspect);
      const exact = Math.max(1, Math.min(4096, Math.ceil(need - 0.01)));
      if (p.rasters.has(exact)) return raster(p, exact);
      return pick(p, exact, need) || nearest(p, need);
    }
    // The raster for a size not held exactly (null while the one picked is on its way).
    function pick(p, exact, need) {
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
    function setPixels(name, rgba, w, h) {
      const c = makeCanvas(w, h);
      c.getContext("2d").putImageData(new ImageData(rgba, w, h), 0, 0);
      memory.set(name, { canvas: c, w, h, used: frameNo, tints: null, id: ++drawables });
    }

    // A tinted copy of a raster (a button's pressed colour), kept per colour.
    function tinted(r, cr, cg, cb) {
      const R = clamp01(cr) * 255 | 0, G = clamp01(cg) * 255 | 0, B = clamp01(cb) * 255 | 0;
      const key = (R << 16) | (G << 8) | B;
      if (!r.tints) r.tints = new Map();
      let t = r.tints.get(key);
      if (t) return t;
      t = makeCanvas(r.w, r.h);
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
      if (!measure) measure = makeCanvas(1, 1).getContext("2d");
      const font = "bold " + px + "px " + FONT;
      measure.font = font;
      const lines = text.split("\n");
      let tw = 0;
      for (const line of lines) tw = Math.max(tw, measure.measureText(line).width);
      const pad = Math.ceil(px * 0.1) + 1;
      const step = px * 1.17;
      const w = Math.ceil(tw) + 2 * pad, h = Math.ceil(lines.length * step + px * 0.4);
      if (w > 4096 || h > 4096) return null;  // drawn as it is instead
      const c = makeCanvas(w, h);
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
      if (!measure) measure = makeCanvas(1, 1).getContext("2d");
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

    // Draws a packed list: the game sends only frames unlike the last one it sent.
    function render(floats, count) {
      last = floats;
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
      if (!complete && !stats.first) {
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
      if (complete && !stats.first) stats.first = true;
    }

    // A picture or raster that came in is drawn once the messages waiting now are through.
    let soon = false;
    function redrawSoon() {
      if (soon) return;
      soon = true;
      setTimeout(() => {
        soon = false;
        if (dirty && lastFloats && !hidden) { drawLast(); post(stats); }
      }, 0);
    }

    // The canvas as its region redraws left it against the same frame drawn in full: pixels that differ by more
    // than smoothing does (a draw left behind, or one missing).
    function redrawCheck() {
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
    }

    // RGBA at points of the canvas (device pixels), as the frames sent so far left it.
    function pixels(points) {
      if (dirty && lastFloats) drawLast();
      return points.map(([x, y]) => [...ctx.getImageData(Math.floor(x), Math.floor(y), 1, 1).data]);
    }

    // The page's frame clock: one tick per animation frame of this Worker, while the page wants frames and is shown.
    let clockOn = false, clockFrame = 0;
    function runClock() {
      if (clockOn && typeof requestAnimationFrame !== "function") { clockOn = false; post({ t: "noclock" }); return; }
      const want = clockOn && !hidden;
      if (want && !clockFrame) clockFrame = requestAnimationFrame(tick);
      else if (!want && clockFrame) { cancelAnimationFrame(clockFrame); clockFrame = 0; }
    }
    function tick(t) {
      clockFrame = 0;
      post({ t: "tick", at: performance.timeOrigin + t });
      runClock();
    }

    return function receive(m) {
      switch (m.t) {
        case "init":
          canvas = m.canvas;
          ctx = canvas.getContext("2d", { alpha: false });
          canvas.width = m.w; canvas.height = m.h;
          break;
        case "size":
          if (canvas.width !== m.w || canvas.height !== m.h) { canvas.width = m.w; canvas.height = m.h; }
          whole = true;
          dirty = true;
          break;
        case "frame":
          if (m.reset) strings.length = 0;
          for (const [id, s] of m.strings) strings[id] = s;
          render(m.floats, m.count);
          post(stats);
          break;
        case "picture": {
          const p = pictures.get(m.path);
          if (p) { p.state = m.state; p.aspect = m.aspect; dirty = true; redrawSoon(); }
          break;
        }
        case "raster":
          rasterArrived(m);
          redrawSoon();
          break;
        case "pixels":
          setPixels(m.name, m.rgba, m.w, m.h);
          break;
        case "drop":
          memory.delete(m.name);
          break;
        case "hidden":
          hidden = m.hidden;
          if (!hidden) { whole = true; dirty = true; }
          runClock();
          break;
        case "clock":
          clockOn = m.on;
          runClock();
          break;
        case "query":
          post({ t: "answer", id: m.id, value: m.what === "pixels" ? pixels(m.points) : redrawCheck() });
          break;
      }
    };
  };

  if (inWorker) {
    const receive = self.TapDraw((m, transfer) => self.postMessage(m, transfer || []));
    self.onmessage = (e) => receive(e.data);
  }
})();
