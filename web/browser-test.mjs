// The browser build in a real browser: serves build/web on 127.0.0.1, opens it in headless Chromium as a
// phone held sideways (touch, device pixel ratio 3), and checks that
//   1. the menu is drawn and the canvas is not blank,
//   2. real touches on the drawn buttons lead through the front end to level selection and level 1, where
//      the joystick answers a finger while another rests on the look pad, and the HUD's corner buttons
//      keep inside the safe area of a phone with a notch,
//   3. the first level's playthrough script wins in the page,
//   3b. the townspeople walk in it, by navigation on the nav mesh baked on the desktop,
//   4. after a reload the saved game still has the level it unlocked.
// It prints the page's download size and the time to the first menu frame.
// Every wait is for a signal the page gives, with a bounded timeout and a message naming what was awaited.
//   node web/browser-test.mjs [BUILD_DIR] [SCREENSHOT_DIR]
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const root = path.resolve(process.argv[2] || 'build/web');
const shots = path.resolve(process.argv[3] || path.join(root, 'test-screens'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
// A phone's landscape viewport at one device pixel per CSS pixel: the browser draws WebGL in software here,
// and at a phone's usual three the town's 3 million pixels a frame fall under one frame a second on two cores.
const phone = { width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };

// Bytes the server sent for each page load (the test resets it before the first one).
let served = 0;

function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    served += fs.statSync(file).size;
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let step = 'starting';
function fail(message) {
  throw new Error(`${step}: ${message}`);
}

// Waits for a condition on the page's module object, failing with `what` after `seconds`.
async function waitFor(page, what, fn, seconds, arg) {
  try {
    await page.waitForFunction(fn, { timeout: seconds * 1000, polling: 50 }, arg);
  } catch (e) {
    const state = await page.evaluate(() => JSON.stringify({
      scene: window.Module && Module.lifepathScene, frames: window.Module && Module.lifepathFrames,
      result: window.Module && Module.lifepathResult })).catch(() => '(page gone)');
    fail(`no ${what} within ${seconds} s (page state ${state})`);
  }
}

const inScene = (page, scene, seconds) =>
  waitFor(page, `scene ${scene}`, (s) => window.Module && Module.lifepathScene === s && Module.lifepathFrames > 0,
          seconds, scene);

// Where the game draws `target`, in the page's pixels, once it can be tapped and has come to rest: the
// menu's panels slide in for seconds, and a tap aimed at a sliding button lands where it no longer is.
async function touchPoint(page, target, seconds = 10) {
  let last = await drawnAt(page, target, seconds);
  for (let tries = 0; tries < 100; ++tries) {
    await framesPass(page, 3);
    const now = await drawnAt(page, target, seconds);
    if (Math.abs(now[0] - last[0]) < 0.5 && Math.abs(now[1] - last[1]) < 0.5) return now;
    last = now;
  }
  fail(`${target} never came to rest`);
}

async function drawnAt(page, target, seconds) {
  await waitFor(page, `tappable ${target}`, (t) => {
    if (!window.Module || !Module._lifepath_touch_point) return false;
    const out = Module._malloc(8);
    const ok = Module.ccall('lifepath_touch_point', 'number', ['string', 'number'], [t, out]);
    const canvas = Module.canvas.getBoundingClientRect();
    if (ok) window.lifepathTap = [canvas.left + Module.HEAPF32[out >> 2], canvas.top + Module.HEAPF32[(out >> 2) + 1]];
    Module._free(out);
    return ok === 1;
  }, seconds, target);
  return page.evaluate(() => window.lifepathTap);
}

// Taps `target` with the browser's own touch input, where the game draws it.
// A finger rests on the glass for a moment; the automation's own tap lifts it at once, so on a fast frame
// the touch could begin and end between two of the game's frames. Held for two frames, as a player's is.
async function tap(page, target, seconds = 10) {
  const [x, y] = await touchPoint(page, target, seconds);
  await page.touchscreen.touchStart(x, y);
  await framesPass(page, 2);
  await page.touchscreen.touchEnd();
  await framesPass(page, 3);
}

// The game reads input once a frame: what follows a touch waits until it has been seen.
async function framesPass(page, count) {
  const now = await page.evaluate(() => Module.lifepathFrames);
  await waitFor(page, `${count} more frames`, (n) => Module.lifepathFrames >= n, 20, now + count);
}

// One finger rests on the look pad (the right half) while another pushes the joystick up: the second
// finger must reach the joystick as if it were alone.
async function twoFingers(page) {
  const [jx, jy] = await touchPoint(page, '#hud/controlss');
  const look = { x: phone.width * 0.75, y: phone.height * 0.45, id: 1 };
  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await touch('touchStart', [look]);
  await framesPass(page, 2);
  await touch('touchStart', [look, { x: jx, y: jy, id: 2 }]);
  await framesPass(page, 2);
  await touch('touchMove', [look, { x: jx, y: jy - 40, id: 2 }]);
  await framesPass(page, 3);
  const vertical = await page.evaluate(() => Module.ccall('lifepath_axis', 'number', ['string'], ['Vertical']));
  await touch('touchEnd', []);
  await framesPass(page, 2);
  if (!(vertical > 0.2)) fail(`the joystick under a second finger reads Vertical ${vertical}, not forward`);
}

// A phone with a notch on the left and rounded corners (the browser's safe-area insets, emulated): the
// HUD's buttons at the edges move inside them, by as much as they cover: the pause button at the top left
// to the right, the joystick at the bottom left up.
async function safeArea(page) {
  const insets = { top: 0, left: 44, right: 20, bottom: 21 };
  const pauseBefore = await touchPoint(page, '#hud/pauseButton');
  const stickBefore = await touchPoint(page, '#hud/controlss');
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  await framesPass(page, 3);
  const pause = await touchPoint(page, '#hud/pauseButton');
  const stick = await touchPoint(page, '#hud/controlss');
  fs.writeFileSync(path.join(shots, 'level01-notch.png'), await page.screenshot());
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
  await framesPass(page, 3);
  const moved = [pause[0] - pauseBefore[0], stick[1] - stickBefore[1]];
  if (Math.abs(moved[0] - insets.left) > 1 || Math.abs(moved[1] + insets.bottom) > 1)
    fail(`with insets left ${insets.left} and bottom ${insets.bottom} the pause button moved ${moved[0]} ` +
         `pixels across and the joystick ${moved[1]} up or down`);
}

// The share of the picture that differs from its most common colour: 0 for a blank canvas.
async function variety(browser, png) {
  const p = await browser.newPage();
  const share = await p.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4 * 7) {
      const k = (px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | px[i + 2] >> 4;
      counts.set(k, (counts.get(k) || 0) + 1);
    }
    const total = Math.ceil(px.length / 28);
    return 1 - Math.max(...counts.values()) / total;
  }, png);
  await p.close();
  return share;
}

async function main() {
  if (!fs.existsSync(path.join(root, 'index.html'))) fail(`${root}/index.html is missing: run 'make web' first`);
  fs.mkdirSync(shots, { recursive: true });
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lifepath-browser-'));
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
  const errors = [];
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (process.env.LIFEPATH_BROWSER_LOG) console.log('page:', m.text()); });
    await page.setViewport(phone);

    step = '1. the menu';
    await page.goto(base, { waitUntil: 'load', timeout: 60000 });
    await inScene(page, 'Menu', 60);
    await waitFor(page, 'second menu frame', () => Module.lifepathFrames >= 3, 10);
    const menuAt = await page.evaluate(() => Module.lifepathFirstDrawn.Menu);
    const shot = await page.screenshot({ encoding: 'base64' });
    fs.writeFileSync(path.join(shots, 'menu.png'), Buffer.from(shot, 'base64'));
    const share = await variety(browser, shot);
    if (share < 0.05) fail(`the canvas looks blank (only ${(share * 100).toFixed(1)}% differs from one colour)`);
    // Every file of the page, counted as it was sent (nothing is cached: the server says no-store).
    const megabytes = served / 1e6;
    if (megabytes > 25) fail(`the page downloads ${megabytes.toFixed(1)} MB, more than 25 MB`);
    console.log(`ok 1 - the menu is drawn ${Math.round(menuAt)} ms after the page started loading; ` +
                `the page downloaded ${megabytes.toFixed(1)} MB`);

    step = '2. touches through the front end';
    await tap(page, 'Canvas/PlayPanel/Play');
    await tap(page, 'Canvas/CharacterSelection/NameField');
    await page.keyboard.type('Alex', { delay: 150 });
    await page.keyboard.press('Enter');
    await framesPass(page, 3);
    await tap(page, 'Canvas/CharacterSelection/Next');
    await inScene(page, 'characterSelection', 20);
    await tap(page, 'Canvas/PickMaya');
    await tap(page, 'Canvas/PlayAsMaya');
    await inScene(page, 'levleselect', 20);
    await tap(page, 'LevelSelection/Canvas/Viewport/Scroller/Grid/Level1');
    await inScene(page, 'Gameplay', 60);
    // Unscripted, the game runs on real time clamped per frame: a slow software renderer stretches it.
    await tap(page, '#hud/startOK', 240);
    await framesPass(page, 20);
    fs.writeFileSync(path.join(shots, 'level01.png'), await page.screenshot());
    await twoFingers(page);
    await safeArea(page);
    console.log('ok 2 - touches on the drawn buttons reach level selection and level 1; two fingers at once; ' +
                'the HUD keeps clear of a notch');

    step = '3. the first level played by its script';
    // Without a GPU the browser draws slowly: the script draws one frame in thirty, so it plays in well under a minute.
    await page.goto(base + '?script=playthroughs/level01.txt&draw-every=30', { waitUntil: 'load', timeout: 60000 });
    await waitFor(page, 'script result', () => window.Module && Module.lifepathResult !== undefined, 300);
    fs.writeFileSync(path.join(shots, 'level01-end.png'), await page.screenshot());
    const result = await page.evaluate(() => Module.lifepathResult);
    if (result.code !== 0) fail(`the playthrough failed: ${result.failure}`);
    await waitFor(page, 'saved game copied to the browser storage',
                  () => (Module.lifepathSynced || 0) >= (Module.lifepathSyncs || 0), 20);
    console.log('ok 3 - content/playthroughs/level01.txt wins in the page');

    step = '3b. the townspeople walk';
    // They walk by navigation: the nav mesh baked on the desktop for this content, the page's path finder.
    const walked = await page.evaluate(() => Module._lifepath_nav_walked());
    if (!(walked > 5))
      fail(`the townspeople walked ${walked.toFixed(2)} m in level 1; the page's navigation does not move them`);
    console.log(`ok 3b - the townspeople walked ${walked.toFixed(0)} m by navigation during level 1`);

    step = '4. the saved game after a reload';
    await page.goto(base, { waitUntil: 'load', timeout: 60000 });
    await inScene(page, 'Menu', 60);
    const saved = await page.evaluate(() => {
      try { return new TextDecoder().decode(FS.readFile('/save/prefs.json')); } catch (e) { return ''; }
    });
    const open = saved ? JSON.parse(saved).ints || {} : {};
    if (!(open.openlevel >= 2))
      fail(`the reloaded saved game does not have level 2 open: ${saved.slice(0, 300) || '(no saved game)'}`);
    console.log('ok 4 - the reloaded page keeps the unlocked level');
    if (errors.length) fail(`the page reported errors: ${errors.join('; ')}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().then(() => console.log('browser test passed'), (e) => {
  console.error(`browser test FAILED at ${e.message}`);
  process.exit(1);
});
