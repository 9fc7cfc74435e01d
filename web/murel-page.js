// The page around the game: its options from the address, the canvas, the safe area, fullscreen,
// pointer lock and sound from the first tap or click, pausing when hidden, the storage's reports,
// and the host the game calls (murelHost).
(function () {
  "use strict";
  var params = new URLSearchParams(location.search);
  var canvas = document.getElementById("canvas");
  var status = document.getElementById("status");
  var touchScreen = params.has("touch") || navigator.maxTouchPoints > 0 || "ontouchstart" in window;

  // Everything the game reported, in order, for the browser tests and the console.
  var events = [];
  window.murelPage = {
    events: events,
    touchScreen: touchScreen,
    event: function (what, detail) {
      events.push({ what: what, detail: detail, at: performance.now() });
      if (what === "interactive") status.textContent = "";
      else if (what === "in-use") status.textContent = detail;
      else if (what === "failed") status.textContent = "Murel 无法启动: " + detail;
      else if (what === "synced") { if (detail !== "ok") status.textContent = "存档无法写入浏览器存储: " + detail; }
      else if (what === "story") status.textContent = detail;
    },
    started: function () { reportSafeArea(); },
    // Where a thing of the game is, in CSS pixels ({x, y, width, height}), or null: "key:Move" is
    // the on-screen control posting that input, anything else an object path ("Pause Main/Resume").
    locate: function (what) {
      if (!Module.calledRun) return null;
      var s = Module.ccall("murel_page_locate", "string", ["string"], [what]);
      if (!s) return null;
      var v = s.split(" ").map(Number);
      return { x: v[0], y: v[1], width: v[2], height: v[3] };
    },
    // The scene, the player's feet and view, the pause and the saved record.
    state: function () {
      return Module.calledRun ? JSON.parse(Module.ccall("murel_page_state", "string", [], [])) : {};
    },
  };

  // The host application the game calls: the Java side's calls, each logged and answered as the
  // desktop's null host does. send() gives the game a host command ("Reward true").
  var calls = [];
  window.murelHost = {
    calls: calls,
    call: function (method, args, isStatic) {
      calls.push({ method: method, args: args, isStatic: isStatic });
      console.log("host: " + method + "(" + args.map(function (a) { return JSON.stringify(a); }).join(", ") + ")");
      if (method === "QuitGame" || method === "Quit") console.log("host: the page stays open; close the tab to quit");
    },
    send: function (text) {
      if (!window.Module || !Module.calledRun) throw new Error("the game has not started yet");
      Module.ccall("murel_host_send", null, ["string"], [String(text)]);
    },
  };

  var args = [];
  if (params.get("autoplay")) args.push("--autoplay", params.get("autoplay"));
  if (touchScreen) args.push("--touch");
  if (params.get("quality")) args.push("--quality", params.get("quality"));
  if (params.get("steps")) args.push("--steps", params.get("steps"));
  if (params.get("scene")) args.push("--scene", params.get("scene"));

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { if (text) status.textContent = text; },
    onAbort: function (what) { window.murelPage.event("failed", String(what)); },
  };
  canvas.addEventListener("webglcontextlost", function (e) {
    e.preventDefault();
    window.murelPage.event("failed", "the WebGL context was lost; reload the page");
  });

  // The safe area in the canvas's pixels (the drawable is CSS pixels times the device ratio).
  function reportSafeArea() {
    if (!Module.calledRun && !Module._murel_page_safe_area) return;
    var s = getComputedStyle(document.getElementById("safe-area"));
    var r = window.devicePixelRatio || 1;
    var px = function (v) { return (parseFloat(v) || 0) * r; };
    Module.ccall("murel_page_safe_area", null, ["number", "number", "number", "number"],
                 [px(s.paddingLeft), px(s.paddingRight), px(s.paddingTop), px(s.paddingBottom)]);
  }
  window.addEventListener("resize", function () { if (Module._murel_page_safe_area) reportSafeArea(); });
  window.addEventListener("orientationchange", function () { if (Module._murel_page_safe_area) reportSafeArea(); });

  // The first tap or click asks for fullscreen, and on a desktop browser for the pointer lock;
  // the game's sound starts on it too (the browser keeps Web Audio silent until a gesture, and
  // emscripten's OpenAL resumes its context on the first key, click or touch).
  var asked = false;
  function firstGesture(e) {
    if (asked) return;
    asked = true;
    var full = document.documentElement.requestFullscreen;
    if (full && !params.has("windowed")) full.call(document.documentElement).catch(function () {});
    if (!touchScreen && e.type === "mousedown" && canvas.requestPointerLock) canvas.requestPointerLock();
    // emscripten's OpenAL resumes its audio context on this same gesture by itself.
  }
  canvas.addEventListener("touchend", firstGesture, true);
  canvas.addEventListener("mousedown", firstGesture, true);

  // A hidden page pauses the game and lets go of every finger; the saves are written out too.
  document.addEventListener("visibilitychange", function () {
    if (Module._murel_page_visible) Module.ccall("murel_page_visible", null, ["number"], [document.hidden ? 0 : 1]);
  });
})();
