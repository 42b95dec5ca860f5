// The switches that give headless Chromium a GPU: ANGLE on SwiftShader (Vulkan on the processor). With them the
// canvas and the page's layers are rastered and composited in the GPU process, as a phone's Chromium does on its
// GPU; without them headless Chromium rasters the 2D canvas and composites in software on the page's main thread,
// which no phone does, and that raster alone is about half of the main thread's time here.
export const gpuSwitches = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"];

// What chrome://gpu says of the canvas, compositing and raster ("Hardware accelerated", ...), read in a page of
// `context`.
export async function gpuFeatures(context) {
  const page = await context.newPage();
  try {
    await page.goto("chrome://gpu");
    await page.waitForFunction(() => {
      const v = document.querySelector("info-view");
      return v && v.shadowRoot && /Canvas:/.test(v.shadowRoot.textContent);
    }, null, { timeout: 10000 });
    const text = await page.evaluate(() => document.querySelector("info-view").shadowRoot.textContent);
    const out = {};
    for (const name of ["Canvas", "Compositing", "Rasterization"]) {
      const m = text.match(new RegExp("\\*\\s*" + name + ":\\s*([^*]+?)\\s*(?=\\*|Version Information|$)"));
      out[name.toLowerCase()] = m ? m[1] : "not listed";
    }
    return out;
  } finally {
    await page.close();
  }
}
