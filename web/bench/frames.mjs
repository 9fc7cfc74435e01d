// node web/bench/frames.mjs [RUNS]: the browser build's figures in headless Chromium (SwiftShader)
// at 1280 x 720: the time from the page's navigation to the main menu's first interactive frame,
// and the forest's frame times at the lowest quality (0) and a middle one (2), from the browser's
// animation frames (the game's main loop runs on them). Prints one line per measurement.
import { start, open, waitForEvent } from "../tests/browser.mjs";

const runs = Number(process.argv[2] || 3);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const pct = (v, p) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.floor(v.length * p))];

const { browser, url, stop } = await start({ width: 1280, height: 720, touch: false });
try {
  // The first start asks for the brightness; it is answered once, and the loads that follow are
  // timed (the save then exists, as on every later start).
  const ctx = await browser.createBrowserContext();
  const first = await ctx.newPage();
  await first.goto(url, { waitUntil: "load" });
  await first.waitForFunction(() => window.Module && Module.calledRun && window.murelPage.locate("Brightness Page/Done"),
                              { timeout: 120000, polling: 500 });
  const done = await first.evaluate(() => window.murelPage.locate("Brightness Page/Done"));
  await first.mouse.click(done.x + done.width / 2, done.y + done.height / 2);
  await waitForEvent(first, "interactive", 60000);
  await first.close();
  const loads = [];
  for (let i = 0; i < runs; ++i) {
    const page = await ctx.newPage();
    await page.goto(url, { waitUntil: "load" });
    const e = await waitForEvent(page, "interactive", 120000);
    loads.push(e.at);
    await page.close();
  }
  await ctx.close();
  console.log(`page load to the first interactive menu frame: median ${median(loads).toFixed(0)} ms of ${loads.map((v) => v.toFixed(0)).join(", ")}`);
  for (const quality of [0, 2]) {
    const ctx = await browser.createBrowserContext();
    const page = await ctx.newPage();
    await page.goto(`${url}?scene=ForestScene&quality=${quality}&windowed`, { waitUntil: "load" });
    await page.waitForFunction(() => window.Module && Module.calledRun && window.murelPage.state().scene === "ForestScene",
                               { timeout: 120000, polling: 500 });
    await new Promise((r) => setTimeout(r, 5000));  // past the entry fade-in
    const stamps = await page.evaluate(() => new Promise((resolve) => {
      const t = [];
      const frame = (ts) => { t.push(ts); if (t.length < 181) requestAnimationFrame(frame); else resolve(t); };
      requestAnimationFrame(frame);
    }));
    const ms = stamps.slice(1).map((v, i) => v - stamps[i]);
    console.log(`forest at quality ${quality}: median ${median(ms).toFixed(1)} ms per frame, 90th percentile ${pct(ms, 0.9).toFixed(1)} ms, over ${ms.length} frames`);
    await ctx.close();
  }
} finally {
  await stop();
}
