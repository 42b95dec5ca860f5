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
    frameTimes: [],   // the last animation frames' times (ms), for the frame rate
    placeholders: 0,  // placeholders drawn in the last drawn frame
    hiddenTicks: 0,   // engine frames run while the page was hidden (should stay 0)
    readyMs: -1,      // performance.now() when the game's main had run (before its first frame)
    redrawnPixels: 0, // canvas pixels the last drawn frame painted again
  };

  // ------------------------------------------------------------------ drawing

  const DEG = Math.PI / 180;
  const HEADER = 16, STRIDE = 22;
  const strings = [];
  let last = new Float32Array(0);   // the last frame's packed list (for redraws and the test's queries)
  let lastFloats = 0;
  let dirty = true;                 // something arrived (a picture) that the canvas does not show yet

  // Pictures: one Image per SVG, rasterised into canvases at the sizes it is drawn at. A size held for a few
  // frames gets its exact raster (a copy pixel for pixel: sharp on a phone); while a size moves (a tween) a ladder
  // of sizes 2^(1/4) apart serves, so a squash does not rasterise anew every frame.
  const SETTLE_FRAMES = 6;
  const RASTER_BUDGET = 64 << 20;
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
    p = { img: new Image(), state: 0, aspect: 1, rasters: new Map(), settle: new Map() };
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
    const c = document.createElement("canvas");
    c.width = w; c.height = h;
    c.getContext("2d").drawImage(p.img, 0, 0, w, h);
    r = { canvas: c, w, h, used: frameNo, tints: null };
    p.rasters.set(key, r);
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
    return raster(p, bucket(need));
  }

  // A tinted copy of a raster (a button's pressed colour), kept per colour.
  function tinted(r, cr, cg, cb) {
    const key = ((cr * 255) | 0) + "," + ((cg * 255) | 0) + "," + ((cb * 255) | 0);
    if (!r.tints) r.tints = new Map();
    let t = r.tints.get(key);
    if (t) return t;
    t = document.createElement("canvas");
    t.width = r.w; t.height = r.h;
    const g = t.getContext("2d");
    g.drawImage(r.canvas, 0, 0);
    g.globalCompositeOperation = "multiply";
    g.fillStyle = "rgb(" + key + ")";
    g.fillRect(0, 0, r.w, r.h);
    g.globalCompositeOperation = "destination-in";
    g.drawImage(r.canvas, 0, 0);
    r.tints.set(key, t);
    rasterBytes += r.w * r.h * 4;
    return t;
  }

  function css(r, g, b, a) {
    return "rgba(" + Math.round(clamp01(r) * 255) + "," + Math.round(clamp01(g) * 255) + "," +
      Math.round(clamp01(b) * 255) + "," + clamp01(a) + ")";
  }
  function clamp01(v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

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

  // What a sprite command draws this frame: a raster, a placeholder ("placeholder"), nothing (null), or "loading"
  // while its picture is on its way (the frame is not whole yet). Chosen once per frame (sizes settle by frames).
  function spriteRaster(f, o) {
    if (!place(f, o)) return null;
    const fill = isFinite(f[o + 11]) ? clamp01(f[o + 11]) : 1;
    const { w, h } = placed;
    if (!(w >= 0.25 && h >= 0.25) || fill <= 0) return null;
    const id = f[o + 19];
    const path = id >= 0 ? strings[id] : "";
    if (!path || path.startsWith("mem:")) {
      warnOnce("#sprite:" + path, "Renderer: no picture for sprite '" + path + "'; drawing a placeholder");
      return "placeholder";
    }
    const p = picture(path);
    if (p.state === 0) return "loading";
    if (p.state === 2) return "placeholder";
    let u0 = clamp01(f[o + 14]), v0 = clamp01(f[o + 15]), u1 = clamp01(f[o + 16]), v1 = clamp01(f[o + 17]);
    if (!(u1 > u0) || !(v1 > v0)) { u0 = v0 = 0; u1 = v1 = 1; }
    return rasterFor(p, w / (u1 - u0), h / (v1 - v0));
  }

  function drawSprite(f, o, r) {
    if (!r || r === "loading" || !place(f, o)) return;
    const { x, y, w, h, angle } = placed;
    if (r === "placeholder") { drawPlaceholder(x, y, w, h, angle); return; }
    const fill = isFinite(f[o + 11]) ? clamp01(f[o + 11]) : 1;
    let u0 = clamp01(f[o + 14]), v0 = clamp01(f[o + 15]), u1 = clamp01(f[o + 16]), v1 = clamp01(f[o + 17]);
    if (!(u1 > u0) || !(v1 > v0)) { u0 = v0 = 0; u1 = v1 = 1; }
    const flips = f[o + 18];
    let sx0 = u0 * r.w, sx1 = u1 * r.w;
    const sy0 = v0 * r.h, sy1 = v1 * r.h;
    const visible = (sx1 - sx0) * fill;
    if (flips & 1) sx0 = sx1 - visible; else sx1 = sx0 + visible;
    const cr = f[o + 7], cg = f[o + 8], cb = f[o + 9];
    const src = cr >= 1 && cg >= 1 && cb >= 1 ? r.canvas : tinted(r, cr, cg, cb);
    ctx.globalAlpha = clamp01(f[o + 10]);
    if (angle === 0 && flips === 0) {
      ctx.drawImage(src, sx0, sy0, Math.max(1e-3, sx1 - sx0), sy1 - sy0, x - w / 2, y - h / 2, w * fill, h);
    } else {
      ctx.save();
      ctx.translate(x, y);
      if (angle) ctx.rotate(angle * DEG);
      ctx.scale(flips & 1 ? -1 : 1, flips & 2 ? -1 : 1);
      ctx.drawImage(src, sx0, sy0, Math.max(1e-3, sx1 - sx0), sy1 - sy0, -w / 2, -h / 2, w * fill, h);
      ctx.restore();
    }
    ctx.globalAlpha = 1;
  }

  // The canvas pixels a command can touch, as [x0, y0, x1, y1] (with a margin for smoothing), or null.
  function bounds(f, o) {
    if (!(f[o + 10] > 0) || !place(f, o)) return null;
    let { x, y, w, h } = placed;
    const angle = placed.angle;
    if (f[o] === 1) {
      const id = f[o + 20];
      const text = id >= 0 ? strings[id] : "";
      if (!text) return null;
      const px = Math.max(1, Math.min(1024, Math.round(f[o + 12] * (f[o + 1] === 0 ? view.ppu : view.sy))));
      ctx.font = "bold " + px + "px " + FONT;
      const lines = text.split("\n");
      let tw = 0;
      for (const line of lines) tw = Math.max(tw, ctx.measureText(line).width);
      const th = lines.length * px * 1.17 + px * 0.4;
      const align = f[o + 13];
      // Laid out from the box's left or right edge, or centred on it: the box's centre moves with it.
      if (align === 0) x += (tw - w) / 2;
      else if (align === 2) x -= (tw - w) / 2;
      w = tw + px * 0.2;
      h = Math.max(h, th);
    }
    let hw = w / 2, hh = h / 2;
    if (angle) {
      const a = angle * DEG, c = Math.abs(Math.cos(a)), s = Math.abs(Math.sin(a));
      const nw = hw * c + hh * s;
      hh = hw * s + hh * c;
      hw = nw;
    }
    if (!(hw > 0) || !(hh > 0) || !isFinite(hw + hh)) return null;
    return [Math.floor(x - hw) - 2, Math.floor(y - hh) - 2, Math.ceil(x + hw) + 2, Math.ceil(y + hh) + 2];
  }

  const FONT = '"DejaVu Sans", "Liberation Sans", "Helvetica Neue", Arial, sans-serif';
  function drawText(f, o) {
    const id = f[o + 20];
    const text = id >= 0 ? strings[id] : "";
    if (!text || !place(f, o)) return;
    const scale = f[o + 1] === 0 ? view.ppu : view.sy;
    const px = Math.max(1, Math.min(1024, Math.round(f[o + 12] * scale)));
    if (!isFinite(px)) return;
    const { x, y, w, angle } = placed;
    const align = f[o + 13];
    ctx.save();
    ctx.translate(x, y);
    if (angle) ctx.rotate(angle * DEG);
    ctx.font = "bold " + px + "px " + FONT;
    ctx.fillStyle = css(f[o + 7], f[o + 8], f[o + 9], f[o + 10]);
    ctx.textBaseline = "middle";
    ctx.textAlign = align === 0 ? "left" : align === 2 ? "right" : "center";
    const ax = align === 0 ? -w / 2 : align === 2 ? w / 2 : 0;
    const lines = text.indexOf("\n") >= 0 ? text.split("\n") : null;
    if (!lines) {
      ctx.fillText(text, ax, 0);
    } else {
      const step = px * 1.17;
      for (let i = 0; i < lines.length; i++) ctx.fillText(lines[i], ax, (i - (lines.length - 1) / 2) * step);
    }
    ctx.restore();
  }

  function drawRect(f, o) {
    if (!place(f, o)) return;
    const fill = isFinite(f[o + 11]) ? clamp01(f[o + 11]) : 1;
    const { x, y, w, h, angle } = placed;
    if (!(w >= 0.25 && h >= 0.25) || fill <= 0) return;
    ctx.fillStyle = css(f[o + 7], f[o + 8], f[o + 9], f[o + 10]);
    if (angle === 0) {
      ctx.fillRect(x - w / 2, y - h / 2, w * fill, h);
    } else {
      ctx.save();
      ctx.translate(x, y);
      ctx.rotate(angle * DEG);
      ctx.fillRect(-w / 2, -h / 2, w * fill, h);
      ctx.restore();
    }
  }

  // Draws the packed list (floats [start, start + count) of the wasm heap) unless it is the frame on screen.
  function render(heap, start, count, changed) {
    if (last.length < count) last = new Float32Array(Math.max(count, last.length * 2));
    last.set(heap.subarray(start, start + count));
    lastFloats = count;
    if (!changed && !dirty) return;
    drawLast();
  }

  // The frame on the canvas: its commands, what each touched and drew with. Only the part of the canvas where
  // this frame differs from it is drawn again (a pulsing button redraws that button), which is what keeps an idle
  // game cheap where the canvas is drawn by the processor.
  let shown = new Float32Array(0);
  let shownCount = 0;
  let shownBounds = [];
  let shownRasters = [];
  let whole = true;  // the next frame is drawn in full (resized, shown again, a picture arrived)
  let rasters = [];
  let boxes = [];

  function sameCommand(a, ao, b, bo) {
    for (let k = 0; k < STRIDE; k++) if (a[ao + k] !== b[bo + k]) return false;
    return true;
  }
  function sameView(a, b) {
    for (let k = 1; k < 12; k++) if (a[k] !== b[k]) return false;
    return true;
  }
  function overlaps(b, r) { return b && b[0] < r[2] && r[0] < b[2] && b[1] < r[3] && r[1] < b[3]; }
  function grow(r, b) {
    if (!b) return;
    if (b[0] < r[0]) r[0] = b[0];
    if (b[1] < r[1]) r[1] = b[1];
    if (b[2] > r[2]) r[2] = b[2];
    if (b[3] > r[3]) r[3] = b[3];
  }

  function drawLast() {
    const f = last;
    if (lastFloats < HEADER) return;
    const full = whole || dirty || shownCount === 0 || !sameView(f, shown);
    dirty = false;
    frameNo++;
    mapView(f, canvas.width, canvas.height);
    const n = f[0];
    let complete = true;
    rasters.length = n;
    boxes.length = n;
    for (let i = 0, o = HEADER; i < n; i++, o += STRIDE) {
      boxes[i] = bounds(f, o);
      rasters[i] = f[o] === 0 && boxes[i] ? spriteRaster(f, o) : null;
      if (rasters[i] === "loading") complete = false;
    }
    const region = [Infinity, Infinity, -Infinity, -Infinity];
    if (full) {
      region[0] = 0; region[1] = 0; region[2] = canvas.width; region[3] = canvas.height;
    } else {
      const m = Math.max(n, shownCount);
      for (let i = 0, o = HEADER; i < m; i++, o += STRIDE) {
        if (i < n && i < shownCount && rasters[i] === shownRasters[i] && sameCommand(f, o, shown, o)) continue;
        if (i < shownCount) grow(region, shownBounds[i]);
        if (i < n) grow(region, boxes[i]);
      }
      region[0] = Math.max(0, region[0]); region[1] = Math.max(0, region[1]);
      region[2] = Math.min(canvas.width, region[2]); region[3] = Math.min(canvas.height, region[3]);
    }
    if (region[2] > region[0] && region[3] > region[1]) {
      stats.placeholders = 0;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.save();
      if (!full) {
        ctx.beginPath();
        ctx.rect(region[0], region[1], region[2] - region[0], region[3] - region[1]);
        ctx.clip();
      }
      ctx.fillStyle = css(f[6], f[7], f[8], 1);
      ctx.fillRect(region[0], region[1], region[2] - region[0], region[3] - region[1]);
      for (let i = 0, o = HEADER; i < n; i++, o += STRIDE) {
        if (!overlaps(boxes[i], region)) continue;
        const kind = f[o];
        if (kind === 0) drawSprite(f, o, rasters[i]);
        else if (kind === 1) drawText(f, o);
        else drawRect(f, o);
      }
      ctx.restore();
      stats.drawn++;
      stats.redrawnPixels = (region[2] - region[0]) * (region[3] - region[1]);
    }
    // Placeholders count for the whole frame, drawn again or not.
    stats.placeholders = rasters.reduce((k, r) => k + (r === "placeholder" ? 1 : 0), 0);
    if (shown.length < lastFloats) shown = new Float32Array(last.length);
    shown.set(f.subarray(0, lastFloats));
    shownCount = n;
    [shownBounds, boxes] = [boxes, shownBounds];
    [shownRasters, rasters] = [rasters, shownRasters];
    whole = !complete;  // drawn again in full once the pictures are in
    if (!complete) dirty = true;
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
    // 120 Hz screens run the game at 60: a frame this soon after the last one waits for the next.
    if (lastTime >= 0 && t - lastTime < 12) { raf = requestAnimationFrame(frame); return; }
    const dt = lastTime < 0 ? 1 / 60 : Math.min((t - lastTime) / 1000, 0.25);
    lastTime = t;
    stats.ticks++;
    if (document.visibilityState === "hidden") stats.hiddenTicks++;
    const times = stats.frameTimes;
    times.push(t);
    if (times.length > 600) times.splice(0, times.length - 600);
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
    if ("serviceWorker" in navigator && window.isSecureContext) {
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn("Offline play is off: " + e.message));
    }
  }

  layout();
  window.Module = {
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
      out.push({ source, text, sprite, alpha: f[o + 10], x: box.left + placed.x * k, y: box.top + placed.y * k,
                 w: placed.w * k, h: placed.h * k });
    }
    return out;
  }

  window.TapWeb = {
    render,
    setString: (id, s) => { strings[id] = s; },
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
    audioState: () => audio.state(),
  };
})();
