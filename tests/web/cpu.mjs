// CPU of the page's main thread and of all of Chromium's threads (from /proc, as the browser test reads it), with
// the busiest threads, left alone and while a finger taps the target 10 times a second; also how much of the
// canvas each drawn frame painted again. For quick comparisons:
//   node tests/web/cpu.mjs [--ratio 2.6] [--seconds 3] [--gpu]
// Without --gpu headless Chromium rasters the canvas and composites in software (as the browser test does); --gpu
// gives it a GPU on SwiftShader (see gpu.mjs), whose work then shows in the GPU process, on the processor.
import path from "node:path";
import fs from "node:fs";
import { fileURLToPath } from "node:url";
import { execFileSync } from "node:child_process";
import { chromium } from "playwright-core";
import { serve } from "../../tools/web/serve.mjs";
import { gpuSwitches, gpuFeatures } from "./gpu.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const args = process.argv.slice(2);
const opt = (name, def) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : def; };
const seconds = Number(opt("--seconds", "3"));
const site = process.env.TAPGAME_WEB_SITE || path.join(root, "build-web/site");
const exe = process.env.CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
function mine() {
  const parent = new Map();
  for (const d of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(d)) continue;
    try { const s = fs.readFileSync(`/proc/${d}/stat`, "utf8"); parent.set(d, s.slice(s.lastIndexOf(")") + 2).split(" ")[1]); } catch { /* gone */ }
  }
  const ok = new Set([String(process.pid)]);
  let grew = true;
  while (grew) { grew = false; for (const [d, p] of parent) if (!ok.has(d) && ok.has(p)) { ok.add(d); grew = true; } }
  ok.delete(String(process.pid));
  return ok;
}
function threads() {
  const out = new Map();
  for (const d of mine()) {
    try {
      for (const t of fs.readdirSync(`/proc/${d}/task`)) {
        const s = fs.readFileSync(`/proc/${d}/task/${t}/stat`, "utf8");
        const name = s.slice(s.indexOf("(") + 1, s.lastIndexOf(")"));
        const f = s.slice(s.lastIndexOf(")") + 2).split(" ");
        const type = (fs.readFileSync(`/proc/${d}/cmdline`, "utf8").match(/--type=([a-z-]+)/) || [0, "browser"])[1];
        out.set(`${d}/${t}`, { name: type + ":" + name, main: t === d && type === "renderer", cpu: (Number(f[11]) + Number(f[12])) / 100 });
      }
    } catch { /* gone */ }
  }
  return out;
}
function diff(a, b, wall) {
  let main = 0, total = 0;
  const by = new Map(), perProcess = new Map();
  for (const [k, v] of b) {
    const d = v.cpu - (a.get(k)?.cpu || 0);
    total += d;
    if (v.main) main += d;
    by.set(v.name, (by.get(v.name) || 0) + d);
    const type = v.name.slice(0, v.name.indexOf(":"));
    perProcess.set(type, (perProcess.get(type) || 0) + d);
  }
  const procs = [...perProcess].sort((x, y) => y[1] - x[1]).map(([n, s]) => `${n} ${(100 * s / wall).toFixed(1)}`).join(", ");
  const top = [...by].sort((x, y) => y[1] - x[1]).slice(0, 6).map(([n, s]) => `${n} ${(100 * s / wall).toFixed(1)}`).join(", ");
  return `main ${(100 * main / wall).toFixed(1)}%, all chromium ${(100 * total / wall).toFixed(1)}%  {${procs}}  [${top}]`;
}
const server = await serve(site, { port: 0 });
const browser = await chromium.launch({ executablePath: exe, args: ["--disable-background-networking",
  "--disable-component-update", "--no-first-run", "--disable-sync", "--disable-quic",
  ...(args.includes("--gpu") ? gpuSwitches : [])] });
const context = await browser.newContext({ viewport: { width: 400, height: 900 }, deviceScaleFactor: Number(opt("--ratio", "2.6")),
                                           isMobile: true, hasTouch: true });
if (args.includes("--gpu")) console.log("chrome://gpu: " + JSON.stringify(await gpuFeatures(context)));
const page = await context.newPage();
await page.goto(`http://127.0.0.1:${server.address().port}/`);
await page.waitForFunction(() => window.TapWeb && TapWeb.stats.firstFrameMs > 0, null, { timeout: 15000 });
await page.waitForFunction(() => TapWeb.find("ButtonExit").length > 0, null, { timeout: 10000 });
for (let i = 0; i < 5 && (await page.evaluate(() => TapWeb.find("ButtonExit").length)); i++) {
  const [b] = await page.evaluate(() => TapWeb.find("ButtonExit"));
  await page.touchscreen.tap(b.x, b.y);
  await page.waitForTimeout(800);
}
await page.waitForTimeout(1500);
const i0 = await page.evaluate(() => [TapWeb.stats.redrawnScreens, TapWeb.stats.drawn, TapWeb.stats.rasterMs]);
let a = threads(), t0 = Date.now();
await page.waitForTimeout(seconds * 1000);
console.log("idle:    " + diff(a, threads(), (Date.now() - t0) / 1000));
const i1 = await page.evaluate(() => [TapWeb.stats.redrawnScreens, TapWeb.stats.drawn, TapWeb.stats.rasterMs]);
console.log(`idle: ${i1[1] - i0[1]} frames drawn, mean screen fraction redrawn ${((i1[0] - i0[0]) / (i1[1] - i0[1])).toFixed(3)}, ` +
            `pictures rasterised in ${(i1[2] - i0[2]).toFixed(0)} ms`);
const [t] = await page.evaluate(() => TapWeb.find("Target"));
const tap = async (n) => { for (let i = 0; i < n; i++) { const s = Date.now(); await page.touchscreen.tap(t.x, t.y);
  const r = 100 - (Date.now() - s); if (r > 0) await page.waitForTimeout(r); } };
await tap(3);
const f0 = await page.evaluate(() => TapWeb.stats.ticks);
const r0 = await page.evaluate(() => [TapWeb.stats.redrawnScreens, TapWeb.stats.drawn, TapWeb.stats.rasterMs]);
a = threads(); t0 = Date.now();
await tap(seconds * 10);
const wall = (Date.now() - t0) / 1000;
console.log("tapping: " + diff(a, threads(), wall) + `, ${((await page.evaluate(() => TapWeb.stats.ticks)) - f0) / wall | 0} fps`);
const r1 = await page.evaluate(() => [TapWeb.stats.redrawnScreens, TapWeb.stats.drawn, TapWeb.stats.rasterMs]);
console.log(`tapping: ${r1[1] - r0[1]} frames drawn, mean screen fraction redrawn ${((r1[0] - r0[0]) / (r1[1] - r0[1])).toFixed(2)}, ` +
            `pictures rasterised in ${(r1[2] - r0[2]).toFixed(0)} ms`);
await browser.close();
server.close();
