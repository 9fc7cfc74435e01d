// Starts what a page test needs on 127.0.0.1 and stops it again: the static server for build/web
// and Debian's headless Chromium (SwiftShader for WebGL2), driven by puppeteer-core.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve } from "../serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "..", "..");
export const webDir = process.env.MUREL_WEB_DIR || path.join(root, "build", "web");
const chromiumPath = process.env.MUREL_CHROMIUM || "/usr/bin/chromium";

export const shotsDir = path.join(root, "build", "web-test");

export async function start({ width = 1280, height = 720, touch = true } = {}) {
  if (!fs.existsSync(chromiumPath))
    throw new Error(`Chromium is missing (${chromiumPath}): run scripts/bootstrap web, or set MUREL_CHROMIUM`);
  if (!fs.existsSync(path.join(webDir, "murel.wasm")))
    throw new Error(`${webDir} has no murel.wasm: run make web first`);
  let puppeteer;
  try {
    puppeteer = (await import("puppeteer-core")).default;
  } catch {
    throw new Error("puppeteer-core is missing: run scripts/bootstrap web (npm ci in web/)");
  }
  const server = await serve(webDir, 0, "127.0.0.1");
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(root, "build", "chromium-profile-"));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    userDataDir: profile,
    args: [
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
      "--no-sandbox", "--autoplay-policy=no-user-gesture-required", `--window-size=${width},${height}`,
    ],
    defaultViewport: { width, height, hasTouch: touch, isMobile: false },
  });
  const stop = async () => {
    await browser.close().catch(() => {});
    // Chromium is stopped by its own pid if it did not end with the close.
    const proc = browser.process();
    if (proc && proc.exitCode === null) {
      try { process.kill(proc.pid, "SIGKILL"); } catch {}
    }
    await new Promise((r) => server.close(r));
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, url, stop };
}

// Opens the page and collects what it prints; resolves once the game reported `what`.
export async function open(browser, url, log) {
  const page = await browser.newPage();
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("page error: " + e.message));
  await page.goto(url, { waitUntil: "load" });
  return page;
}

export async function waitForEvent(page, what, timeoutMs) {
  const h = await page.waitForFunction(
    (w) => window.murelPage && window.murelPage.events.find((e) => e.what === w || e.what === "failed"),
    { timeout: timeoutMs, polling: 200 }, what);
  const e = await h.jsonValue();
  if (e.what === "failed" && what !== "failed") throw new Error(`the game failed: ${e.detail}`);
  return e;
}
