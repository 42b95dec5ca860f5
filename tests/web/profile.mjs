// Where the page's time goes while a finger taps the target 10 times a second: a Chromium trace of a few seconds
// of tapping, summed per thread and per event (self time), printed as a table. Not part of ./test.
//   node tests/web/profile.mjs [--seconds 5] [--idle] [--trace out.json] [--shot ad.png]
// --idle traces the page left alone instead; --shot saves the open-game ad as it first shows.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { execFileSync } from "node:child_process";
import { chromium } from "playwright-core";
import { serve } from "../../tools/web/serve.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const args = process.argv.slice(2);
const opt = (name, def) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : def; };
const seconds = Number(opt("--seconds", "5"));
const site = process.env.TAPGAME_WEB_SITE || path.join(root, "build-web/site");
const exe = process.env.CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();

const server = await serve(site, { port: 0 });
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: exe, args: ["--disable-background-networking",
  "--disable-component-update", "--no-first-run", "--disable-sync", "--disable-quic"] });
const context = await browser.newContext({ viewport: { width: 400, height: 900 }, deviceScaleFactor: 2.6,
                                           isMobile: true, hasTouch: true });
const page = await context.newPage();
page.on("console", (m) => { if (m.type() !== "info") console.log("page:", m.type(), m.text()); });
await page.goto(url);
await page.waitForFunction(() => window.TapWeb && TapWeb.stats.firstFrameMs > 0, null, { timeout: 15000 });
await page.waitForFunction(() => TapWeb.find("ButtonExit").length > 0, null, { timeout: 10000 });
if (opt("--shot")) await page.screenshot({ path: opt("--shot") });
for (let i = 0; i < 5 && (await page.evaluate(() => TapWeb.find("ButtonExit").length)); i++) {
  const [b] = await page.evaluate(() => TapWeb.find("ButtonExit"));
  await page.touchscreen.tap(b.x, b.y);
  await page.waitForTimeout(800);
}
const [t] = await page.evaluate(() => TapWeb.find("Target"));
const tap = async (n) => { for (let i = 0; i < n; i++) { const s = Date.now(); await page.touchscreen.tap(t.x, t.y);
  const r = 100 - (Date.now() - s); if (r > 0) await page.waitForTimeout(r); } };
if (args.includes("--idle")) await page.waitForTimeout(1500); else await tap(3);  // as the browser test does before its figure

const cdp = await context.newCDPSession(page);
const events = [];
cdp.on("Tracing.dataCollected", (e) => events.push(...e.value));
const done = new Promise((r) => cdp.once("Tracing.tracingComplete", r));
await cdp.send("Profiler.enable");
await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
await cdp.send("Profiler.start");
await cdp.send("Tracing.start", { transferMode: "ReportEvents", traceConfig: { includedCategories: [
  "devtools.timeline", "disabled-by-default-devtools.timeline", "toplevel", "v8", "blink", "cc", "gpu", "viz",
  "disabled-by-default-devtools.timeline.frame", "benchmark", "v8.execute", "skia"] } });
if (args.includes("--idle")) await page.waitForTimeout(seconds * 1000); else await tap(seconds * 10);
const { profile } = await cdp.send("Profiler.stop");
await cdp.send("Tracing.end");
await done;
if (opt("--trace")) fs.writeFileSync(opt("--trace"), JSON.stringify(events));

// Per thread, per event name: self time (an event's duration less its children's on the same thread).
const names = new Map();
for (const e of events) if (e.ph === "M" && e.name === "thread_name") names.set(e.pid + ":" + e.tid, e.args.name);
const byThread = new Map();
const stacks = new Map();
const sorted = events.filter((e) => e.ph === "X" && e.dur !== undefined).sort((a, b) => a.ts - b.ts || b.dur - a.dur);
for (const e of sorted) {
  const key = e.pid + ":" + e.tid;
  let st = stacks.get(key); if (!st) stacks.set(key, st = []);
  while (st.length && st[st.length - 1].end <= e.ts) st.pop();
  const rec = { end: e.ts + e.dur, name: e.name };
  let th = byThread.get(key); if (!th) byThread.set(key, th = new Map());
  th.set(e.name, (th.get(e.name) || 0) + e.dur);
  if (st.length) { const p = st[st.length - 1].name; th.set(p, (th.get(p) || 0) - e.dur); }
  if (st.length === 0) th.set("(top level total)", (th.get("(top level total)") || 0) + e.dur);
  st.push(rec);
}
const wallUs = seconds * 1e6;
for (const [key, th] of [...byThread].sort((a, b) => (b[1].get("(top level total)") || 0) - (a[1].get("(top level total)") || 0))) {
  const total = th.get("(top level total)") || 0;
  if (total < wallUs * 0.01) continue;
  console.log(`\n${names.get(key) || key}: ${(100 * total / wallUs).toFixed(1)}% of wall`);
  for (const [n, us] of [...th].filter(([n]) => n !== "(top level total)").sort((a, b) => b[1] - a[1]).slice(0, 14))
    console.log(`  ${(100 * us / wallUs).toFixed(1).padStart(5)}%  ${n}`);
}
// JavaScript and wasm by function (self time from the sampling profiler).
const self = new Map();
const dt = profile.timeDeltas;
const byId = new Map(profile.nodes.map((n) => [n.id, n]));
for (let i = 0; i < profile.samples.length; i++) {
  const n = byId.get(profile.samples[i]);
  const f = n.callFrame;
  const key = (f.functionName || "(anonymous)") + " " + path.basename(f.url || "") + ":" + f.lineNumber;
  self.set(key, (self.get(key) || 0) + (dt[i + 1] || 0));
}
console.log("\nsampled functions (self, % of wall):");
for (const [k, us] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 40)) console.log(`  ${(100 * us / wallUs).toFixed(1).padStart(5)}%  ${k}`);
await browser.close();
server.close();
