// The page driven from outside as a phone's fingers would: DevTools touch events on the canvas
// (Input.dispatchTouchEvent), several fingers at once, and the game's answers read back through
// window.murelPage.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { start, open, waitForEvent, shotsDir } from "./browser.mjs";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const centre = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });

class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();  // id -> point
  }
  async send(type) {
    const touchPoints = [...this.down].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 }));
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
  }
  async press(id, p) { this.down.set(id, p); await this.send("touchStart"); }
  async move(id, p) { this.down.set(id, p); await this.send("touchMove"); }
  async lift(id) {
    this.down.delete(id);
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [...this.down].map(([i, q]) => ({ x: q.x, y: q.y, id: i })) });
  }
  async tap(p) { await this.press(9, p); await sleep(120); await this.lift(9); }
  // Moves finger `id` to `to` in steps over `ms`.
  async slide(id, to, ms) {
    const from = this.down.get(id);
    const n = Math.max(1, Math.round(ms / 30));
    for (let i = 1; i <= n; ++i) {
      await this.move(id, { x: from.x + ((to.x - from.x) * i) / n, y: from.y + ((to.y - from.y) * i) / n });
      await sleep(ms / n);
    }
  }
}

const state = (page) => page.evaluate(() => window.murelPage.state());
const locate = (page, what) => page.evaluate((w) => window.murelPage.locate(w), what);

async function until(page, what, ok, ms) {
  const end = Date.now() + ms;
  let s;
  while (Date.now() < end) {
    s = await state(page);
    if (ok(s)) return s;
    await sleep(200);
  }
  throw new Error(`timed out waiting to ${what}; the game's state: ${JSON.stringify(s)}`);
}

async function located(page, what, ms = 20000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const r = await locate(page, what);
    if (r && r.width > 0) return r;
    await sleep(200);
  }
  throw new Error(`'${what}' is not shown`);
}

// The player at rest after resuming: "" once two samples at least three frames apart are under
// a centimetre apart, else how far the last frames moved them.
async function walksOn(page, ms) {
  const end = Date.now() + ms;
  let last = await state(page);
  let moved = "";
  while (Date.now() < end) {
    await sleep(400);
    const s = await state(page);
    if (s.frame < last.frame + 3) continue;
    const d = Math.hypot(s.position[0] - last.position[0], s.position[2] - last.position[2]);
    if (d < 0.01) return "";
    moved = `${d.toFixed(2)} m in frames ${last.frame} to ${s.frame}`;
    last = s;
  }
  return moved;
}

// What the page test found when the page was hidden with fingers on the joystick; "" when both
// were let go of and the player stopped.
let hiddenPageFault = "the page test did not reach the hidden page";

test("fingers play the page: Play, the joystick, the Look pad, pause and resume; a reload keeps the save", { timeout: 10 * 60 * 1000 }, async () => {
  const { browser, url, stop } = await start();
  const log = [];
  try {
    let page = await open(browser, `${url}?quality=0`, log);
    await waitForEvent(page, "interactive", 120000).catch(async (e) => {
      // The first start asks for the brightness before the menu takes presses.
      const done = await locate(page, "Brightness Page/Done");
      if (!done) throw e;
    });
    const cdp = await page.createCDPSession();
    const fingers = new Fingers(cdp);
    const brightness = await locate(page, "Brightness Page/Done");
    if (brightness) await fingers.tap(centre(brightness));
    await waitForEvent(page, "interactive", 60000);
    await sleep(1500);  // the menu fades in
    // A first start speaks the browser's language: Chinese under a Chinese one, else English.
    const browserLanguage = await page.evaluate(() => navigator.languages[0] || "");
    assert.equal((await state(page)).language, browserLanguage.startsWith("zh") ? "Chinese" : "English", `the browser's language is ${browserLanguage}`);
    fs.mkdirSync(shotsDir, { recursive: true });
    await page.screenshot({ path: path.join(shotsDir, "menu.png") });

    await fingers.tap(centre(await located(page, "Play")));
    // The introduction is skipped by holding a finger on the screen.
    let s = await until(page, "leave the main menu", (s) => s.scene && s.scene !== "MenuScene", 30000);
    if (s.scene === "IntroScene") {
      await fingers.press(5, { x: 640, y: 360 });
      s = await until(page, "skip the introduction", (s) => s.scene === "ForestScene", 120000);
      await fingers.lift(5);
    }
    s = await until(page, "stand in the forest", (s) => s.position && s.view, 30000);
    await sleep(1500);

    // A thumb holds the Move joystick forward: the player walks, and the view moves with them.
    const before = (await state(page)).position;
    const stick = await located(page, "key:Move");
    const at = centre(stick);
    await fingers.press(1, at);
    await fingers.slide(1, { x: at.x, y: at.y - stick.height * 0.45 }, 200);
    // The picture of the forest: walking the path, the cabin ahead on the left, the tower beyond.
    await sleep(1500);
    await page.screenshot({ path: path.join(shotsDir, "forest.png") });
    // A second finger drags the Look pad while the thumb still walks: the view turns.
    const yaw = (await state(page)).view[0];
    const pad = centre(await located(page, "key:Look"));
    await fingers.press(2, pad);
    await fingers.slide(2, { x: pad.x + 400, y: pad.y }, 800);
    await fingers.lift(2);
    await sleep(1000);
    await fingers.lift(1);
    s = await state(page);
    const walked = Math.hypot(s.position[0] - before[0], s.position[2] - before[2]);
    assert.ok(walked > 0.5, `the joystick moved the player ${walked.toFixed(2)} m`);
    assert.ok(Math.abs(s.view[0] - yaw) > 2, `the Look pad turned the view from ${yaw} to ${s.view[0]} degrees`);

    // A thumb held on the joystick when the page is hidden is let go of, and so is a finger that
    // comes down on it in the same moment (in the task that hides the page, before the game's next
    // frame has read the touch): nothing is held while paused, and after resuming the player comes
    // to rest instead of walking on.
    await fingers.press(1, at);
    await fingers.slide(1, { x: at.x, y: at.y - stick.height * 0.45 }, 150);
    const hiddenAt = await page.evaluate(({ x, y }) => {
      const canvas = document.getElementById("canvas");
      const t = new Touch({ identifier: 7, target: canvas, clientX: x, clientY: y });
      canvas.dispatchEvent(new TouchEvent("touchstart", { touches: [t], targetTouches: [t], changedTouches: [t], bubbles: true, cancelable: true }));
      window.Module.ccall("murel_page_visible", null, ["number"], [0]);
      return window.murelPage.state().frame;
    }, at);
    // Two frames later every touch the browser had delivered has been read.
    s = await until(page, "pause when hidden", (s) => s.paused && s.frame >= hiddenAt + 2, 10000);
    const whileHidden = s;
    await page.evaluate(() => window.Module.ccall("murel_page_visible", null, ["number"], [1]));
    fingers.down.clear();
    await fingers.tap(centre(await located(page, "Pause Main/Resume")));
    s = await until(page, "resume", (s) => !s.paused && s.timeScale > 0, 10000);
    // The body keeps the speed it had when the game paused and slides a little after resuming, as
    // after any let-go; a held stick would keep it walking.
    const walking = await walksOn(page, 15000);
    const held = (s) => s.pointersHeld !== 0 || s.move[0] !== 0 || s.move[1] !== 0;
    const afterResume = await state(page);
    if (held(whileHidden))
      hiddenPageFault = `while hidden the game held ${whileHidden.pointersHeld} pointers and Move read ${whileHidden.move}`;
    else if (held(afterResume))
      hiddenPageFault = `after resuming the game held ${afterResume.pointersHeld} pointers and Move read ${afterResume.move}`;
    else if (walking)
      hiddenPageFault = `after resuming the player walked on: ${walking}`;
    else
      hiddenPageFault = "";

    // Pause and resume by the on-screen buttons.
    await fingers.tap(centre(await located(page, "key:Pause")));
    s = await until(page, "pause", (s) => s.paused && s.timeScale === 0, 10000);
    await fingers.tap(centre(await located(page, "Pause Main/Resume")));
    s = await until(page, "resume", (s) => !s.paused && s.timeScale > 0, 10000);

    // The milestones and settings are in IndexedDB: a reload finds them.
    const saved = s.save;
    assert.ok(saved && saved.passedCinematicOnce, `the save after the introduction: ${JSON.stringify(saved)}`);
    await page.waitForFunction(() => window.murelPage.events.some((e) => e.what === "synced" && e.detail === "ok"), { timeout: 10000 });
    await page.reload({ waitUntil: "load" });
    s = await until(page, "read the save back", (s) => s.save, 60000);
    assert.deepEqual(s.save, saved);
    assert.deepEqual(log.filter((l) => /exception:|synced.*fail|could not be written/.test(l)), []);
  } finally {
    await stop();
  }
});

test("a finger held on the joystick when the page is hidden is let go of", () => {
  assert.equal(hiddenPageFault, "", hiddenPageFault);
});

test("the first start under a Chinese browser shows the game in Chinese", { timeout: 5 * 60 * 1000 }, async () => {
  const { browser, url, stop } = await start();
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => Object.defineProperty(navigator, "languages", { get: () => ["zh-CN", "en-US"] }));
    await page.goto(url, { waitUntil: "load" });
    const s = await until(page, "start the game", (s) => s.language, 120000);
    assert.equal(s.language, "Chinese");
  } finally {
    await stop();
  }
});

test("a second tab of the game is refused with the store's in-use error and saves nothing", { timeout: 5 * 60 * 1000 }, async () => {
  const { browser, url, stop } = await start();
  const log = [];
  try {
    const first = await open(browser, url, log);
    await first.waitForFunction(() => window.murelPage.events.some((e) => e.what === "interactive" || e.what === "failed") || window.murelPage.locate && window.Module.calledRun, { timeout: 120000 });
    const second = await open(browser, url, log);
    const refused = await waitForEvent(second, "in-use", 60000);
    assert.match(refused.detail, /is in use by another process: .*Nothing was saved\./);
    const firstEvents = await first.evaluate(() => window.murelPage.events.map((e) => e.what));
    assert.ok(!firstEvents.includes("in-use"), "the first tab holds the store");
  } finally {
    await stop();
  }
});
