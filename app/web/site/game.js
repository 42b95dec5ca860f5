// The page's side of the browser front end: the game's frames to the canvas renderer (draw.js) and the pictures
// it asks for, fingers, sound, local storage, the page's lifecycle and the service worker. The game itself (tapgame.js / tapgame.wasm) calls in
// through `TapWeb` (see app/web/web_library.js) and is driven from here, one frame per animation frame while the
// page shows and none while it is hidden.
"use strict";
(function () {
  const canvas = document.getElementById("game");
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
    rasterMs: 0,      // main-thread time spent rasterising pictures (each once per size; not those made elsewhere)
  };


  // ------------------------------------------------------------------ drawing

  // The renderer (draw.js) draws the canvas in a Worker when the browser can hand a canvas to one, else here.
  // The page keeps each frame's list and strings too, for the test's queries (what is where).
  const { HEADER, STRIDE, mapView, placed, place } = TapView;
  const strings = [];
  let last = new Float32Array(0);
  let lastFloats = 0;
  let devW = 1, devH = 1;     // the canvas's size in device pixels (a canvas handed over keeps no size here)
  const warned = new Set();
  function warnOnce(key, text) {
    if (warned.has(key)) return;
    warned.add(key);
    console.warn(text);
  }

  let toDrawer = null;        // (message, transfer) to the renderer
  const answers = new Map();  // query id -> resolve
  let queries = 0;
  function fromDrawer(m) {
    switch (m.t) {
      case "drawn":
        inFlight = Math.max(0, inFlight - 1);
        stats.drawn = m.drawn;
        stats.redrawnPixels = m.redrawnPixels;
        stats.redrawnRects = m.redrawnRects;
        stats.redrawnScreens = m.redrawnScreens;
        stats.placeholders = m.placeholders;
        if (m.first && stats.firstFrameMs < 0) {
          stats.firstFrameMs = performance.now();
          afterFirstFrame();
        }
        if (waiting && inFlight < MAX_IN_FLIGHT) sendFrame();
        break;
      case "load": loadPicture(m.path); break;
      case "raster": makeRaster(m); break;
      case "warn": console.warn(m.text); break;
      case "answer": answers.get(m.id)(m.value); answers.delete(m.id); break;
      case "tick": clockTick(m.at - performance.timeOrigin); break;
      case "noclock":  // a Worker without animation frames: the page times them
        workerClock = clockRunning = false;
        if (raf) { raf = 0; schedule(); }
        break;
    }
  }
  let workerClock = false;    // frames are timed by the renderer's own animation frames (see nextFrame)
  if (canvas.transferControlToOffscreen && typeof Worker !== "undefined") {
    workerClock = true;
    const offscreen = canvas.transferControlToOffscreen();
    const worker = new Worker("draw.js");
    worker.onmessage = (e) => fromDrawer(e.data);
    worker.onerror = (e) => fail("The game's drawing stopped: " + (e.message || "the renderer failed to load"));
    toDrawer = (m, transfer) => worker.postMessage(m, transfer || []);
    toDrawer({ t: "init", canvas: offscreen, w: 1, h: 1 }, [offscreen]);
  } else {
    const script = document.createElement("script");
    const early = [];
    toDrawer = (m) => early.push(m);
    script.onload = () => {
      const receive = TapDraw(fromDrawer);
      toDrawer = receive;
      receive({ t: "init", canvas, w: devW, h: devH });
      for (const m of early) receive(m);
    };
    script.src = "draw.js";
    document.head.appendChild(script);
  }

  // Pictures: decoded here (a worker has no SVG decoder), rasterised at the sizes the renderer asks for.
  const images = new Map();   // path -> Image
  let rasterCanvas = null;
  function loadPicture(path) {
    if (images.has(path)) return;
    const img = new Image();
    images.set(path, img);
    img.decoding = "async";
    img.onload = () => {
      if (!(img.naturalWidth > 0 && img.naturalHeight > 0)) return img.onerror();
      toDrawer({ t: "picture", path, state: 1, aspect: img.naturalWidth / img.naturalHeight });
    };
    img.onerror = () => {
      toDrawer({ t: "picture", path, state: 2, aspect: 1 });
      warnOnce(path, "Renderer: cannot load sprite '" + path + "'; drawing a placeholder");
    };
    img.src = "assets/" + path;
  }
  // createImageBitmap with a size renders the SVG at that size off the main thread (the same pixels as drawing it);
  // where it cannot (or gives another size), the picture is drawn into a canvas here.
  function makeRaster({ path, width, w, h }) {
    const img = images.get(path);
    const send = (bitmap) => toDrawer({ t: "raster", path, width, bitmap }, bitmap instanceof HTMLCanvasElement ? [] : [bitmap]);
    if (typeof createImageBitmap === "function" && typeof OffscreenCanvas !== "undefined") {
      createImageBitmap(img, { resizeWidth: w, resizeHeight: h }).then((b) => {
        if (b.width === w && b.height === h) return send(b);
        b.close();
        send(drawRaster(img, w, h));
      }, () => send(drawRaster(img, w, h)));
    } else {
      send(drawRaster(img, w, h));
    }
  }
  function drawRaster(img, w, h) {
    const started = performance.now();
    let bitmap;
    if (typeof OffscreenCanvas !== "undefined") {
      if (!rasterCanvas) rasterCanvas = new OffscreenCanvas(w, h);
      rasterCanvas.width = w; rasterCanvas.height = h;
      rasterCanvas.getContext("2d").drawImage(img, 0, 0, w, h);
      bitmap = rasterCanvas.transferToImageBitmap();
    } else {
      bitmap = document.createElement("canvas");
      bitmap.width = w; bitmap.height = h;
      bitmap.getContext("2d").drawImage(img, 0, 0, w, h);
    }
    stats.rasterMs += performance.now() - started;
    return bitmap;
  }

  // Frames: at most two on their way to the renderer; a renderer behind gets the newest one next, not a queue.
  const MAX_IN_FLIGHT = 2;
  let inFlight = 0;
  let waiting = false;        // a frame not sent yet (last)
  let sentStrings = [];       // strings set since the last frame sent
  let resetStrings = false;
  function sendFrame() {
    waiting = false;
    inFlight++;
    const floats = last.slice(0, lastFloats);
    toDrawer({ t: "frame", floats, count: lastFloats, strings: sentStrings, reset: resetStrings }, [floats.buffer]);
    sentStrings = [];
    resetStrings = false;
  }
  function render(heap, start, count) {
    if (last.length < count) last = new Float32Array(Math.max(count, last.length * 2));
    last.set(heap.subarray(start, start + count));
    lastFloats = count;
    waiting = true;
    if (inFlight < MAX_IN_FLIGHT) sendFrame();
  }
  // An answer from the renderer about the canvas as the frames so far left it.
  function ask(what, extra) {
    if (waiting) sendFrame();
    const id = ++queries;
    return new Promise((resolve) => {
      answers.set(id, resolve);
      toDrawer({ t: "query", id, what, ...extra });
    });
  }

  // In-memory pictures (a native ad's image and icon): the game's RGBA pixels, kept here too for the test.
  const memory = new Map();   // "mem:<id>" -> { rgba, w, h }
  function setPixels(name, heap, start, w, h) {
    const rgba = new Uint8ClampedArray(heap.subarray(start, start + w * h * 4));
    memory.set(name, { rgba, w, h });
    const copy = rgba.slice();
    toDrawer({ t: "pixels", name, rgba: copy, w, h }, [copy.buffer]);
  }
  function dropPixels(name) {
    memory.delete(name);
    toDrawer({ t: "drop", name });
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
    devW = Math.max(1, Math.round(w * r));
    devH = Math.max(1, Math.round(h * r));
    toDrawer({ t: "size", w: devW, h: devH });
    if (game) game._web_resize(devW, devH, r);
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
    const x = (e.clientX - box.left) * (devW / box.width);
    const y = (e.clientY - box.top) * (devH / box.height);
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
    if (lastTime >= 0 && t - lastTime < (resting ? 28 : 12)) { raf = nextFrame(); return; }
    const dt = lastTime < 0 ? 1 / 60 : Math.min((t - lastTime) / 1000, 0.25);
    lastTime = t;
    stats.ticks++;
    if (document.visibilityState === "hidden") stats.hiddenTicks++;
    const times = stats.frameTimes;
    times.push(t);
    if (times.length > 1200) times.splice(0, times.length - 600);  // trimmed now and then, not every frame
    game._web_frame(dt);
    raf = nextFrame();
  }
  // With the canvas in a Worker, the Worker's animation frames time the game's: a page without a
  // requestAnimationFrame of its own is not made to run its document's lifecycle (style, layout, paint, commit)
  // every frame, which was most of the page's time while playing. The Worker ticks until told to stop.
  let clockRunning = false;
  function nextFrame() {
    if (!workerClock) return requestAnimationFrame(frame);
    if (!clockRunning) { clockRunning = true; toDrawer({ t: "clock", on: true }); }
    return -1;
  }
  function cancelFrame() {
    if (!workerClock) { if (raf) cancelAnimationFrame(raf); }
    else if (clockRunning) { clockRunning = false; toDrawer({ t: "clock", on: false }); }
    raf = 0;
  }
  function clockTick(t) {
    if (raf) frame(t);
    if (!raf && clockRunning) cancelFrame();
  }
  function schedule() { if (!raf && game && !hidden && !quitSent) raf = nextFrame(); }

  // Hidden: pause and focus loss, no frames, no sound. Shown: focus and resume; time away is not play time.
  function setHidden(h) {
    if (h === hidden || quitSent) return;
    hidden = h;
    if (!game) return;
    if (h) {
      cancelFrame();
      fingers.clear();
      toDrawer({ t: "hidden", hidden: true });
      game._web_hidden(1);
      audio.suspend();
    } else {
      game._web_hidden(0);
      audio.resume();
      lastTime = -1;
      toDrawer({ t: "hidden", hidden: false });
      schedule();
    }
  }
  document.addEventListener("visibilitychange", () => setHidden(document.visibilityState === "hidden"));
  // Page hide (closing, navigating away, the app killed from the switcher): quit, so the store is written.
  window.addEventListener("pagehide", () => {
    if (!game || quitSent) return;
    quitSent = true;
    cancelFrame();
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
      game._web_resize(devW, devH, ratio);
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
    mapView(f, devW, devH);
    const box = canvas.getBoundingClientRect();
    const k = box.width / devW;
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
    setString: (id, text) => { strings[id] = text; sentStrings.push([id, text]); },
    setPixels,
    dropPixels,
    memoryPictures: () => [...memory].map(([name, m]) => ({ name, w: m.w, h: m.h })),
    // RGBA at points of the canvas (CSS pixels, as `commands` gives them), as the frames so far left it: a promise.
    canvasPixels: (points) => {
      const box = canvas.getBoundingClientRect();
      const k = devW / box.width;
      return ask("pixels", { points: points.map(([x, y]) => [(x - box.left) * k, (y - box.top) * k]) });
    },
    // The RGBA of an in-memory picture's pixels around (u, v) (0..1), `reach` pixels each way.
    memoryPixels: (name, u, v, reach) => {
      const m = memory.get(name);
      if (!m) return null;
      const x0 = Math.max(0, Math.floor(u * m.w) - reach), y0 = Math.max(0, Math.floor(v * m.h) - reach);
      const out = [];
      for (let y = y0; y < Math.min(y0 + 2 * reach + 1, m.h); y++) {
        for (let x = x0; x < Math.min(x0 + 2 * reach + 1, m.w); x++) {
          const i = (y * m.w + x) * 4;
          out.push([m.rgba[i], m.rgba[i + 1], m.rgba[i + 2], m.rgba[i + 3]]);
        }
      }
      return out;
    },
    resetStrings: () => { strings.length = 0; sentStrings = []; resetStrings = true; },
    audio,
    storage,
    log,
    notice,
    stats,
    commands,
    texts: () => commands((c) => c.text).map((c) => c.text),
    find: (source) => commands((c) => c.source === source),
    engineFrames: () => (game ? game._web_frames() : 0),
    // The canvas as its region redraws left it against the same frame drawn in full (a promise of the pixels that
    // differ by more than smoothing does, and of all).
    redrawCheck: () => ask("redrawCheck", {}),
    audioState: () => audio.state(),
  };
})();
