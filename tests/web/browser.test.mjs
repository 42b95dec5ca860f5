// The browser build played as a player on a phone would: Playwright driving the system's Chromium with a phone
// profile (400 x 900 CSS pixels, device pixel ratio 2.6, touch), against the built site served on localhost.
// Run by ./test (tools/web/test.sh builds the site first). It also measures the budgets of the web build and
// prints them, with the figures written to build-web/browser-figures.json.
//
//   TAPGAME_WEB_SITE   the built site (default build-web/site)
//   CHROMIUM           the browser (default: chromium or chromium-browser on PATH)
//   TAPGAME_SHOTS      a folder to save phone-sized screenshots of what the test saw
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "../../tools/web/serve.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.TAPGAME_WEB_SITE || path.join(root, "build-web/site");
const shots = process.env.TAPGAME_SHOTS || "";
const PHONE = { viewport: { width: 400, height: 900 }, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };
const MB = 1024 * 1024;
const figures = {};

let server, url, browser;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      /* next */
    }
  }
  throw new Error("no chromium on PATH (set CHROMIUM to its path)");
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, "index.html")), `no built site in ${site} (tools/web/build.sh makes it)`);
  server = await serve(site, { port: 0 });
  url = `http://127.0.0.1:${server.address().port}/`;
  // Without the background-networking switches Chromium keeps calling home, which a closed network refuses.
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ["--disable-background-networking", "--disable-component-update", "--no-first-run", "--disable-sync",
           "--disable-quic", "--autoplay-policy=user-gesture-required"],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (Object.keys(figures).length) {
    fs.mkdirSync(path.dirname(site), { recursive: true });
    fs.writeFileSync(path.join(path.dirname(site), "browser-figures.json"), JSON.stringify(figures, null, 1) + "\n");
    console.log("web figures: " + JSON.stringify(figures));
  }
});

// A page in a fresh phone profile (its own storage), with its console warnings kept.
async function open(options = {}) {
  const context = await browser.newContext({ ...PHONE, ...(options.context || {}) });
  for (const init of [].concat(options.init || [])) await context.addInitScript(init);
  const page = await context.newPage();
  const warnings = [];
  const errors = [];
  page.on("console", (m) => {
    if (m.type() === "warning") warnings.push(m.text());
    if (m.type() === "error") errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(e.message));
  if (options.route) await options.route(context);
  await page.goto(url + (options.query || ""));
  await firstFrame(page, options);
  return { context, page, warnings, errors };
}

async function firstFrame(page, { beforeAdCloses = null } = {}) {
  await page.waitForFunction(() => window.TapWeb && TapWeb.stats.firstFrameMs > 0, null, { timeout: 15000 });
  await closeOpenGameAd(page, beforeAdCloses);
}

// Every launch opens with the native ad popup: the target takes no taps until its exit button, shown after the
// popup's 3-2-1, closes it.
async function closeOpenGameAd(page, beforeAdCloses) {
  await waitForText(page, () => TapWeb.find("ButtonExit").length > 0, "the open-game ad's exit button", 10000);
  if (beforeAdCloses) await beforeAdCloses(page);
  const exit = await where(page, "ButtonExit");
  await tapUntil(page, exit, () => TapWeb.find("ButtonExit").length === 0, "the open-game ad closed");
}

async function shot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, name + ".png") });
}

// The centre of the first thing drawn by `source` (a node name), in CSS pixels.
async function where(page, source, pick = (list) => list[0]) {
  const list = await page.evaluate((s) => TapWeb.find(s), source);
  const c = pick(list);
  assert.ok(c, `nothing on screen from '${source}'`);
  return c;
}

async function score(page) {
  const s = await where(page, "Score");
  return Number(s.text.replace(/\./g, ""));
}

// Taps the target `count` times, `perSecond` a second, as a finger would.
async function tapTarget(page, count, perSecond = 10) {
  const t = await where(page, "Target");
  for (let i = 0; i < count; i++) {
    const started = Date.now();
    await page.touchscreen.tap(t.x, t.y);
    const rest = 1000 / perSecond - (Date.now() - started);
    if (rest > 0) await page.waitForTimeout(rest);
  }
}

async function waitForText(page, predicate, what, timeout = 5000, arg = null) {
  await page.waitForFunction(predicate, arg, { timeout }).catch(() => {
    throw new Error(`never on screen: ${what}`);
  });
}

// Taps a point until the screen shows what the tap should bring (a popup's buttons take taps only once it has
// opened, which takes longer on a busy machine).
// A tap is repeated only after a long wait: a close button can sit over a HUD button, and a second tap after the
// popup has gone would open it again.
// `point` may be a function that finds the point again before each tap (a popup still settling on a busy machine).
async function tapUntil(page, point, predicate, what, arg = null) {
  for (let i = 0; i < 5; i++) {
    const at = typeof point === "function" ? await point() : point;
    await page.touchscreen.tap(at.x, at.y);
    const done = await page.waitForFunction(predicate, arg, { timeout: 3000 }).then(() => true, () => false);
    if (done) return;
  }
  throw new Error(`never on screen: ${what}`);
}

// The last draw whose `field` is `value`, once the screen's opening animation has stopped moving it (a point read
// mid-animation misses, and on a slow machine the animation outlasts any fixed wait).
async function settled(page, field, value) {
  const read = () => page.evaluate(([f, v]) => TapWeb.commands((c) => c[f] === v).pop(), [field, value]);
  let last = await read();
  for (let i = 0; i < 20; i++) {
    await page.waitForTimeout(150);
    const now = await read();
    if (last && now && Math.abs(now.x - last.x) < 0.5 && Math.abs(now.y - last.y) < 0.5) return now;
    last = now;
  }
  return last;
}

const settledClose = (page) => settled(page, "sprite", "sprites/close.svg");

// CPU seconds the pages' main threads have used, from /proc (Linux): every renderer process below this one (the
// browser is a child of the test), its main thread alone. Unlike the DevTools task time this counts work done
// outside tasks (a canvas that skips the compositor) and leaves out time the thread waited or was not scheduled.
function mainThreadCpuSeconds() {
  let children;
  try {
    children = new Map();
    for (const d of fs.readdirSync("/proc")) {
      if (!/^\d+$/.test(d)) continue;
      try {
        const stat = fs.readFileSync(`/proc/${d}/stat`, "utf8");
        const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
        if (!children.has(ppid)) children.set(ppid, []);
        children.get(ppid).push(Number(d));
      } catch {
        /* gone meanwhile */
      }
    }
  } catch {
    return null;  // no /proc here
  }
  let seconds = 0;
  const walk = (pid) => {
    for (const child of children.get(pid) || []) {
      try {
        if (fs.readFileSync(`/proc/${child}/cmdline`, "utf8").includes("--type=renderer")) {
          // The process's own line counts all its threads: the main thread's is under task/<pid>.
          const t = fs.readFileSync(`/proc/${child}/task/${child}/stat`, "utf8");
          const tf = t.slice(t.lastIndexOf(")") + 2).split(" ");
          seconds += (Number(tf[11]) + Number(tf[12])) / 100;
        }
      } catch {
        /* gone meanwhile */
      }
      walk(child);
    }
  };
  walk(process.pid);
  return seconds;
}

async function metrics(cdp) {
  const { metrics } = await cdp.send("Performance.getMetrics");
  return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
}

// The open-game ad's pictures are the game's own pixels (the ad's icon): on the canvas as the game made them, with
// no placeholder anywhere.
async function checkNativeAdPictures(page) {
  const shown = () => TapWeb.commands((c) => c.sprite.startsWith("mem:")).filter((c) => c.alpha >= 1);
  let drawn = [];
  // Up to 15 s: on a loaded machine (CI builds beside this test) the ad's pictures can arrive late.
  for (let i = 0; i < 75 && drawn.length === 0; i++) {
    drawn = await page.evaluate(shown);
    if (drawn.length === 0) await page.waitForTimeout(200);
  }
  assert.ok(drawn.length > 0, "the open-game ad shows its in-memory pictures");
  assert.equal(await page.evaluate(() => TapWeb.stats.placeholders), 0);
  const held = await page.evaluate(() => TapWeb.memoryPictures());
  for (const d of drawn) assert.ok(held.some((m) => m.name === d.sprite && m.w > 0 && m.h > 0), JSON.stringify(held));
  // The biggest of them (the ad's icon) compared point by point, once it has stopped moving.
  drawn.sort((a, b) => b.w * b.h - a.w * a.h);
  await settled(page, "sprite", drawn[0].sprite);
  await shot(page, "native-ad");
  // The ad's texts keep inside their boxes, however long they come: just past a box's right edge, on its middle
  // line, the canvas shows the card, not the text's ink.
  const spill = await page.evaluate(async () => {
    const points = [], what = [];
    for (const name of ["Headline", "Advertiser"]) {
      for (const t of TapWeb.find(name).filter((c) => c.text && c.alpha >= 1)) {
        const right = t.x + t.w / 2;
        for (let dx = 1; dx <= 4; dx++) {
          for (let dy = -0.2; dy <= 0.2; dy += 0.1) {
            points.push([right + dx, t.y + dy * t.h]);
            what.push(`${name} '${t.text}' at +${dx}`);
          }
        }
      }
    }
    const got = await TapWeb.canvasPixels(points);
    return got.flatMap((p, i) => (p[0] + p[1] + p[2] < 600 ? [`${what[i]}: ${p}`] : []));
  });
  assert.deepEqual(spill, []);
  // Points of the picture where its pixels are even all around (inside a shape, not at an edge a scaled copy
  // smooths): the canvas shows them there, in the draw's colour, as every picture is drawn. The draw and the canvas
  // are read in one go, from a frame that shows the picture whole (not fading): the canvas as the frames sent up to
  // that list left it.
  const read = async (name) => {
    const icon = TapWeb.commands((c) => c.sprite === name).pop();
    if (!icon || icon.alpha < 1) return null;
    const points = [];
    for (let u = 0.2; u < 0.85; u += 0.1) {
      for (let v = 0.2; v < 0.85; v += 0.1) points.push({ u, v, near: TapWeb.memoryPixels(name, u, v, 3) });
    }
    const got = await TapWeb.canvasPixels(points.map(({ u, v }) => [icon.x + (u - 0.5) * icon.w, icon.y + (v - 0.5) * icon.h]));
    got.forEach((p, i) => { points[i].got = p; });
    return { icon, points };
  };
  let seen = null;
  for (let i = 0; i < 25 && !seen; i++) {
    seen = await page.evaluate(read, drawn[0].sprite);
    if (!seen) await page.waitForTimeout(200);
  }
  assert.ok(seen, "the ad's icon drawn whole");
  const { icon, points } = seen;
  const spread = (near) => Math.max(...[0, 1, 2, 3].map((k) => Math.max(...near.map((p) => p[k])) - Math.min(...near.map((p) => p[k]))));
  const even = points.filter((p) => spread(p.near) <= 8 && p.near[0][3] === 255);
  assert.ok(even.length >= 3, `the icon has few even parts (${even.length})`);
  for (const { u, v, near, got } of even) {
    const want = near[0].map((c, k) => (k < 3 ? c * Math.min(1, icon.color[k]) : c));
    const off = Math.max(...[0, 1, 2].map((k) => Math.abs(got[k] - want[k])));
    assert.ok(off <= 12, `at (${u.toFixed(1)}, ${v.toFixed(1)}) the canvas shows ${got}, the picture ${near[0]} in colour ${icon.color}`);
  }
}

test("a first frame, the open-game ad's pictures, taps that score, x2 from fast taps, a purchase in the shop, and the budgets", { timeout: 60000 }, async () => {
  // A fixed seed: the stand-in fills nine ad requests in ten, and this launch's ad must come with its pictures.
  const { context, page, errors } = await open({ query: "?seed=1", beforeAdCloses: checkNativeAdPictures });
  const stats = await page.evaluate(() => TapWeb.stats);
  figures.firstFrameMs = Math.round(stats.firstFrameMs);
  figures.mainReadyMs = Math.round(stats.readyMs);
  // Bytes fetched before the first frame, as served (the server does not compress).
  const fetched = await page.evaluate((ff) => {
    const nav = performance.getEntriesByType("navigation")[0];
    let bytes = nav.encodedBodySize;
    for (const r of performance.getEntriesByType("resource")) if (r.responseEnd <= ff) bytes += r.encodedBodySize;
    return bytes;
  }, stats.firstFrameMs);
  figures.bytesBeforeFirstFrame = fetched;
  let buildBytes = 0;
  for (const entry of fs.readdirSync(site, { recursive: true, withFileTypes: true }))
    if (entry.isFile()) buildBytes += fs.statSync(path.join(entry.parentPath ?? entry.path, entry.name)).size;
  figures.buildBytes = buildBytes;
  assert.ok(fetched <= 1e6, `fetched ${fetched} bytes before the first frame (1 MB is 10^6 bytes here)`);
  assert.ok(buildBytes <= 2 * MB, `the build is ${buildBytes} bytes`);
  assert.equal(await score(page), 0);
  await shot(page, "first-frame");

  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  // Idle at the target: main-thread time over wall time.
  let m0 = await metrics(cdp);
  let c0 = mainThreadCpuSeconds();
  let t0 = Date.now();
  await page.waitForTimeout(2000);
  let m1 = await metrics(cdp);
  let c1 = mainThreadCpuSeconds();
  figures.cpuIdlePercent = +((100 * (m1.TaskDuration - m0.TaskDuration)) / ((Date.now() - t0) / 1000)).toFixed(1);
  if (c0 !== null) figures.mainThreadCpuIdlePercent = +((100 * (c1 - c0)) / ((Date.now() - t0) / 1000)).toFixed(1);

  // Taps score one each at x1; fast taps fill the power bar to x2.
  await tapTarget(page, 3, 4);
  await waitForText(page, () => TapWeb.find("Score")[0].text === "3", "a score of 3 after three slow taps");
  m0 = await metrics(cdp);
  c0 = mainThreadCpuSeconds();
  t0 = Date.now();
  const framesBefore = await page.evaluate(() => TapWeb.stats.frameTimes.length);
  const redrawnBefore = await page.evaluate(() => [TapWeb.stats.redrawnScreens, TapWeb.stats.drawn]);
  await tapTarget(page, 30, 10);
  m1 = await metrics(cdp);
  c1 = mainThreadCpuSeconds();
  const wall = (Date.now() - t0) / 1000;
  figures.cpuTappingPercent = +((100 * (m1.TaskDuration - m0.TaskDuration)) / wall).toFixed(1);
  if (c0 !== null) figures.mainThreadCpuTappingPercent = +((100 * (c1 - c0)) / wall).toFixed(1);
  const times = await page.evaluate((n) => TapWeb.stats.frameTimes.slice(-n), 0);
  const recent = times.filter((t) => t >= times[times.length - 1] - wall * 1000);
  figures.fpsTapping = +((recent.length - 1) / ((recent[recent.length - 1] - recent[0]) / 1000)).toFixed(1);
  assert.ok(framesBefore > 0);
  const redrawnAfter = await page.evaluate(() => [TapWeb.stats.redrawnScreens, TapWeb.stats.drawn]);
  figures.redrawnScreensPerFrameTapping = +((redrawnAfter[0] - redrawnBefore[0]) / (redrawnAfter[1] - redrawnBefore[1])).toFixed(2);
  figures.jsHeapMB = +(m1.JSHeapUsedSize / MB).toFixed(2);
  figures.wasmMemoryMB = +((await page.evaluate(() => Module.HEAP8.length)) / MB).toFixed(1);
  await waitForText(page, () => TapWeb.texts().some((t) => t === "x2" || t === "x4"), "x2 after fast taps");
  await shot(page, "tapping");
  // What the region redraws left on the canvas is what a full redraw of the same frame shows, in the thick of it.
  for (let i = 0; i < 3; i++) {
    await tapTarget(page, 5, 10);
    const check = await page.evaluate(() => TapWeb.redrawCheck());
    assert.ok(check.off <= 50, `${check.off} of ${check.pixels} pixels differ from the frame drawn in full`);
  }
  const afterTaps = await score(page);
  assert.ok(afterTaps > 33, `fast taps should score more than one each at x2 (score ${afterTaps})`);

  // Enough for the first item (the tutorial's hand then points at the shop), then the shop; buying takes the price.
  for (let i = 0; i < 10 && (await score(page)) < 75; i++) await tapTarget(page, 10, 10);
  assert.ok((await score(page)) >= 75, "enough score for the first item");
  const shop = await where(page, "BtnShop");
  await tapUntil(page, shop, () => TapWeb.texts().includes("Strong Finger"), "the shop's first card");
  await page.waitForTimeout(600);  // the popup's opening animation
  await shot(page, "shop");
  const before = await score(page);
  const buy = await settled(page, "text", "75");
  assert.ok(buy, "the first card shows its price 75");
  await tapUntil(page, () => settled(page, "text", "75"), () => TapWeb.texts().some((t) => /SPC: \+ 2/.test(t)), "a score per click of 2 after buying");
  const after_ = await score(page);
  assert.ok(after_ <= before - 75 + 5, `the purchase should take 75 (before ${before}, after ${after_})`);
  await shot(page, "bought");
  assert.deepEqual(errors, []);
  await context.close();
});

test("every file is served with its type, and the manifest names the installable app", { timeout: 30000 }, async () => {
  const types = { "": "text/html", "tapgame.wasm": "application/wasm", "tapgame.js": "text/javascript",
                  "draw.js": "text/javascript", "sw.js": "text/javascript",
                  "manifest.webmanifest": "application/manifest+json", "icons/icon-192.png": "image/png",
                  "assets/sprites/hand.svg": "image/svg+xml", "assets/sounds/sfx_tap.opus": "audio/ogg" };
  for (const [file, type] of Object.entries(types)) {
    const r = await fetch(url + file);
    assert.equal(r.status, 200, file);
    assert.ok(r.headers.get("content-type").startsWith(type), `${file}: ${r.headers.get("content-type")}`);
  }
  // A path that climbs out of the site (sent as it is: fetch would tidy it) is refused.
  const raw = await new Promise((resolve, reject) => {
    http.get({ host: "127.0.0.1", port: server.address().port, path: "/..%2f..%2fetc%2fpasswd" }, (r) => {
      r.resume();
      resolve(r.statusCode);
    }).on("error", reject);
  });
  assert.equal(raw, 403);
  const manifest = await (await fetch(url + "manifest.webmanifest")).json();
  assert.equal(manifest.display, "standalone");
  assert.equal(manifest.orientation, "portrait");
  assert.ok(manifest.icons.some((i) => i.sizes === "512x512"));
  // The service worker lists every file of the build under this build's version.
  const sw = await (await fetch(url + "sw.js")).text();
  assert.match(sw, /const VERSION = "[0-9a-f]{12}"/);
  for (const file of ["tapgame.wasm", "draw.js", "assets/sounds/bgm_idle.opus", "icons/icon-512.png"])
    assert.ok(sw.includes(`"${file}"`), file);
});

test("the skin gallery and the settings open from the HUD and close again", { timeout: 60000 }, async () => {
  const { context, page, errors } = await open();
  for (const [button, title, name] of [["BtnSkin", "SKINS", "skins"], ["BtnSetting", "SETTINGS", "settings"]]) {
    const b = await where(page, button);
    await tapUntil(page, b, (t) => TapWeb.texts().includes(t), `the ${name} screen`, title);
    await page.waitForTimeout(600);  // the opening animation
    await shot(page, name);
    const close = await settledClose(page);
    assert.ok(close, `the ${name} screen has a close button`);
    await tapUntil(page, close, (t) => !TapWeb.texts().includes(t), `the ${name} screen closed`, title);
  }
  // Taps score again once the screens are closed.
  await tapTarget(page, 2, 4);
  await waitForText(page, () => TapWeb.find("Score")[0].text === "2", "taps after the screens closed");
  assert.deepEqual(errors, []);
  await context.close();
});

test("progress survives a reload, and with the network off a reload still plays", { timeout: 60000 }, async () => {
  const { context, page } = await open();
  await tapTarget(page, 12, 6);
  await waitForText(page, () => Number(TapWeb.find("Score")[0].text) >= 12, "a score of 12");
  const kept = await score(page);
  // The service worker holds every file once it controls the page.
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, { timeout: 15000 });
  await page.reload();
  await firstFrame(page);
  assert.ok((await score(page)) >= kept, "the score after a reload");
  const stored = await page.evaluate(() => localStorage.getItem("tapgame/prefs.txt"));
  assert.match(stored, /^tapgame-prefs 1 \d+ [0-9a-f]{8}\n/);

  await context.setOffline(true);
  await page.reload();
  await firstFrame(page);
  const offline = await score(page);
  assert.ok(offline >= kept, "the score after an offline reload");
  await tapTarget(page, 2, 4);
  await waitForText(page, () => Number(TapWeb.find("Score")[0].text.replace(/\./g, "")) >= 2, "taps offline");
  assert.ok((await score(page)) > offline, "taps score offline");
  // Sprites and sounds came from the cache too.
  assert.equal(await page.evaluate(() => TapWeb.stats.placeholders), 0);
  await shot(page, "offline");
  await context.close();
});

test("without storage the game plays and says once that progress will not be kept", { timeout: 60000 }, async () => {
  const cases = [
    ["storage refused", () => {
      Object.defineProperty(window, "localStorage", { get() { throw new DOMException("denied", "SecurityError"); } });
    }],
    ["storage full", () => {
      const real = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (key !== "tapgame/probe") throw new DOMException("full", "QuotaExceededError");
        return real.call(this, key, value);
      };
    }],
  ];
  // Every time the notice comes up, kept: it stays 8 s, and the loading scene and the open-game ad take about as long.
  const watchNotices = () => document.addEventListener("DOMContentLoaded", () => {
    const box = document.getElementById("notice");
    window.noticesShown = [];
    new MutationObserver(() => {
      if (box.style.display === "block") window.noticesShown.push(box.textContent);
    }).observe(box, { attributes: true, attributeFilter: ["style"] });
  });
  for (const [what, init] of cases) {
    const { context, page, errors } = await open({ init: [init, watchNotices] });
    await tapTarget(page, 3, 4);
    await waitForText(page, () => TapWeb.find("Score")[0].text === "3", `${what}: taps score`);
    // The full store shows its notice at the first save that fails (the game saves when it loses focus, if not before).
    if (what === "storage full") await page.evaluate(() => window.dispatchEvent(new Event("pagehide")));
    await waitForText(page, () => window.noticesShown.length > 0, `${what}: the notice`);
    const shown = await page.evaluate(() => window.noticesShown);
    assert.equal(shown.length, 1, JSON.stringify(shown));
    assert.match(shown[0], /Progress will not be kept/);
    if (what === "storage refused") await shot(page, "no-storage");
    assert.deepEqual(errors.filter((e) => !/could not save/.test(e)), [], what);
    await context.close();
  }
});

test("damaged stored text: the last good copy loads, the damage is kept aside, one warning", { timeout: 60000 }, async () => {
  const { context, page } = await open();
  await tapTarget(page, 5, 5);
  await waitForText(page, () => TapWeb.find("Score")[0].text === "5", "a score of 5");
  await page.evaluate(() => window.dispatchEvent(new Event("pagehide")));  // saves
  const good = await page.evaluate(() => localStorage.getItem("tapgame/prefs.txt"));
  // The saved text becomes the previous good copy; the current one is damaged.
  await page.evaluate((g) => {
    localStorage.setItem("tapgame/prefs.txt.bak", g);
    localStorage.setItem("tapgame/prefs.txt", g.replace("TotalScore\t5", "TotalScore\t9"));
  }, good);
  const warnings = [];
  page.on("console", (m) => m.type() === "warning" && warnings.push(m.text()));
  await page.reload();
  await firstFrame(page);
  assert.equal(await score(page), 5);
  const damagedWarnings = warnings.filter((w) => /damaged/.test(w));
  assert.equal(damagedWarnings.length, 1, JSON.stringify(warnings));
  const aside = await page.evaluate(() => localStorage.getItem("tapgame/prefs.txt.damaged-1"));
  assert.match(aside, /TotalScore\t9/);
  await context.close();
});

test("a missing sprite draws a placeholder with one console warning, and the game runs on", { timeout: 60000 }, async () => {
  const { context, page, warnings } = await open({
    route: (ctx) => ctx.route("**/sprites/icon_shop.svg", (r) => r.fulfill({ status: 404, body: "gone" })),
  });
  await page.waitForTimeout(300);
  assert.ok((await page.evaluate(() => TapWeb.stats.placeholders)) >= 1);
  assert.equal(warnings.filter((w) => /icon_shop\.svg/.test(w)).length, 1, JSON.stringify(warnings));
  await tapTarget(page, 2, 4);
  await waitForText(page, () => TapWeb.find("Score")[0].text === "2", "taps after the missing sprite");
  await context.close();
});

test("a browser that cannot hand a canvas to a worker draws the game in the page", { timeout: 60000 }, async () => {
  const { context, page, errors } = await open({ init: () => { delete HTMLCanvasElement.prototype.transferControlToOffscreen; } });
  assert.equal(await page.evaluate(() => TapWeb.stats.placeholders), 0);
  await tapTarget(page, 2, 4);
  await waitForText(page, () => TapWeb.find("Score")[0].text === "2", "two taps scored");
  const [t] = await page.evaluate(() => TapWeb.find("Target"));
  // The page's own canvas shows what the renderer drew there (and that is not a blank canvas).
  const [drawn, own] = await page.evaluate(async (c) => {
    const [p] = await TapWeb.canvasPixels([[c.x, c.y]]);
    const el = document.getElementById("game"), box = el.getBoundingClientRect(), k = el.width / box.width;
    return [p, [...el.getContext("2d").getImageData(Math.floor((c.x - box.left) * k), Math.floor((c.y - box.top) * k), 1, 1).data]];
  }, t);
  assert.deepEqual(own, drawn);
  assert.ok(drawn[3] === 255 && drawn[0] + drawn[1] + drawn[2] > 0, `the target's centre shows ${drawn}`);
  const check = await page.evaluate(() => TapWeb.redrawCheck());
  assert.ok(check.off <= 50, `${check.off} of ${check.pixels} pixels differ from the frame drawn in full`);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a hidden page runs no frames, and picks up again when shown", { timeout: 60000 }, async () => {
  const { context, page } = await open();
  // Headless pages are never hidden by themselves: the page is told it is, as a phone tells it on an app switch.
  const setHidden = (h) => page.evaluate((hide) => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hide ? "hidden" : "visible") });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hide });
    document.dispatchEvent(new Event("visibilitychange"));
  }, h);
  await setHidden(true);
  // The renderer draws in a worker: the frames sent before the page hid are drawn (and counted) first.
  await page.evaluate(() => TapWeb.canvasPixels([]));
  const before = await page.evaluate(() => [TapWeb.stats.ticks, TapWeb.engineFrames(), TapWeb.stats.drawn]);
  await page.waitForTimeout(700);
  const during = await page.evaluate(() => [TapWeb.stats.ticks, TapWeb.engineFrames(), TapWeb.stats.drawn]);
  assert.deepEqual(during, before);
  figures.framesWhileHidden = during[1] - before[1];
  await setHidden(false);
  await page.waitForFunction((n) => TapWeb.engineFrames() > n + 10, before[1], { timeout: 5000 });
  await context.close();
});
