// The story in the browser: the page's scripted player (murel autoplay's, inside the game) plays
// from the main menu to each ending with fingers only, in headless Chromium.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { start, open, waitForEvent, shotsDir } from "./browser.mjs";

// SwiftShader draws in software: a small page and 30 game frames per drawn one keep an ending to a
// minute or two, as the desktop's autoplay plays it at 60 frames a game second.
const steps = process.env.MUREL_WEB_STEPS || "30";
const size = { width: 640, height: 360 };

for (const ending of ["disrupt", "restore"]) {
  test(`plays the story to the ${ending} ending by touch`, { timeout: 20 * 60 * 1000 }, async () => {
    const { browser, url, stop } = await start(size);
    const log = [];
    try {
      const page = await open(browser, `${url}?autoplay=${ending}&touch&steps=${steps}`, log);
      // The ending's picture is taken once its credits have rolled down into the page, whole.
      fs.mkdirSync(shotsDir, { recursive: true });
      let credits = null;
      const end = Date.now() + 19 * 60 * 1000;
      while (Date.now() < end && !(await page.evaluate(() => window.murelPage.events.some((e) => e.what === "story" || e.what === "failed")))) {
        const r = await page.evaluate(() => window.murelPage.locate("Credits/Credits Roll"));
        if (!credits && r && r.y >= 0 && r.y + r.height <= size.height) {
          credits = r;
          await page.screenshot({ path: path.join(shotsDir, `ending-${ending}.png`) });
        }
        await new Promise((r) => setTimeout(r, 100));
      }
      const story = await waitForEvent(page, "story", 1000);
      const tail = log.slice(-40).join("\n");
      assert.equal(story.detail, `finished to the ${ending} ending`, tail);
      assert.ok(credits, "the ending's credits never stood whole inside the page");
      // Every control was used by a finger: the joystick, the Look pad, the buttons and the menus.
      const touches = log.find((l) => l.startsWith("murel: touches:"));
      assert.match(touches || "", /Move [1-9].*Look [1-9].*Jump [1-9].*Interact [1-9].*Pause [1-9].*menu [1-9]/, tail);
      // The translator found every text it translates (it did not on WebAssembly once).
      assert.deepEqual(log.filter((l) => l.includes("找不到")), []);
    } finally {
      await stop();
    }
  });
}
