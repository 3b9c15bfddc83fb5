// The browser build in headless Chromium, as a player meets it on a 1280x720 page and on a
// phone held upright: the page loads, taps go through the menu into a level, the countdown
// runs out, a drag on the joystick moves the player's ball, and the level is saved as a
// screenshot; on the way, a setting changed in the menu must survive a reload of the page; then
// the page is hidden and shown again, and its full screen switched by the keys.
// Given the desktop program too, a level started from the page's address must be the picture
// `cueless --screenshot` takes of the same scene, seed, size and game time.
// The page's cuelessDump() is the state `cueless sim` dumps, with the page's own beside it.
// usage: [CUELESS_GL=mesa-gl|swiftshader] node browser_test.mjs BUILD_DIR [CUELESS [SCREENSHOT]]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { devices } from 'playwright-core';
import { centre, fail, launch, onMenu, serve, tap, waitForState } from './page.mjs';

const buildDir = resolve(process.argv[2] ?? 'build-web');
const desktopGame = process.argv[3] ? resolve(process.argv[3]) : null;
const shotPath = resolve(process.argv[4] ?? join(buildDir, 'browser-level.png'));
const glPath = process.env.CUELESS_GL ?? 'mesa-gl';  // the fastest here (docs/PERFORMANCE.md)
const viewport = { width: 1280, height: 720 };
const displayScript = join(dirname(fileURLToPath(import.meta.url)), '../visual/display.bash');
const player = (s) => s.objects.find((o) => o.name === 'PlayerBall');

// The page as the browser leaves it when its tab is hidden or shown again, and the game's state
// at once, before another frame: a hidden tab draws none.
function setHidden(page, hidden) {
  return page.evaluate((hidden) => {
    const said = { hidden, visibilityState: hidden ? 'hidden' : 'visible' };
    for (const name of Object.keys(said)) Object.defineProperty(document, name, { configurable: true, get: () => said[name] });
    document.dispatchEvent(new Event('visibilitychange'));
    return window.cuelessDump();
  }, hidden);
}

const paused = (s) => s.timeScale === 0 && s.ui.pauseMenuCanvas?.shown === true;

// A level in play pauses, mute, while its page is hidden, and is still paused, with its sound,
// when the page is shown again; F11 and Alt+Enter then switch the page's full screen without
// the Enter reaching the pause menu's buttons.
async function lookAway(page, screen) {
  const { volume } = await waitForState(page, 'the dump', () => true, 5);
  const away = await setHidden(page, true);
  if (!paused(away)) fail('a hidden page did not pause the level');
  if (away.volume !== 0) fail(`a hidden page still sounds (volume ${away.volume})`);
  const back = await setHidden(page, false);
  if (back.volume !== volume) fail(`the sound did not come back with the page (volume ${back.volume})`);
  await page.waitForTimeout(500);
  if (!paused(await waitForState(page, 'the dump', () => true, 5)))
    fail('the level did not stay paused when its page came back');
  // Tab gives the pause menu's first button the keyboard's focus, where an Enter would press it.
  await page.keyboard.press('Tab');
  // The first tap of a finger may have asked for full screen already.
  const wasFull = await page.evaluate(() => document.fullscreenElement !== null);
  for (const [key, full] of [['F11', !wasFull], ['Alt+Enter', wasFull]]) {
    await page.keyboard.press(key);
    await page.waitForFunction((full) => (document.fullscreenElement !== null) === full, full, { timeout: 5000 })
      .catch(() => fail(`${key} did not ${full ? 'ask for' : 'leave'} the page's full screen`));
  }
  await page.waitForTimeout(500);
  if (!paused(await waitForState(page, 'the dump', () => true, 5))) fail('Alt+Enter reached the pause menu');
  console.log(`browser test (${screen.name}): a hidden page paused the level, muted; F11 and Alt+Enter switched full screen`);
}

// A finger's drag from `from` to `to` (viewport pixels), held at the end for `holdMs`.
async function drag(page, touch, from, to, holdMs) {
  const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= 10; ++i) {
    const at = { x: from.x + ((to.x - from.x) * i) / 10, y: from.y + ((to.y - from.y) * i) / 10 };
    await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(at) });
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(holdMs);
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The player's two screens: a 1280x720 page and a phone held upright at its own density, where
// the layout and the canvas's pixels differ.
const screens = [
  { name: '1280x720', options: { viewport, hasTouch: true, isMobile: false }, shot: shotPath },
  { name: 'phone', options: devices['Pixel 7'], shot: shotPath.replace(/\.png$/, '-phone.png') },
];

async function play(browser, url, screen) {
  const errors = [];
  const context = await browser.newContext(screen.options);
  const page = await context.newPage();
  try {
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    await page.goto(url);
    const touch = await context.newCDPSession(page);

    const menu = await waitForState(page, 'the main menu', onMenu, 60);
    // A tab cannot be closed by its page: the menu offers no Quit that would do nothing.
    if ('quitGameButton' in menu.ui) fail('the browser\'s menu offers Quit');

    // A setting saved in one visit is there in the next: the store lives on IndexedDB.
    await tap(page, 'musicToggle');
    await waitForState(page, 'the music switched off', (s) => s.ui.musicToggle.on === false, 10);
    await page.waitForTimeout(1000);  // IndexedDB's copy is written in the background
    await page.reload();
    const again = await waitForState(page, 'the main menu after a reload', onMenu, 60);
    if (again.ui.musicToggle.on !== false) fail('the music setting did not survive a reload');

    await tap(page, 'playButton');
    await tap(page, 'eightBallUKButton');
    await waitForState(page, 'the UK 8 ball level', (s) => s.scene === 'UK8Ball', 60);
    const started = await waitForState(page, 'the countdown', (s) => s.state.LevelManager?.countdownDone, 90);
    const before = player(started);
    if (!before) fail('the level has no player ball');

    const stick = centre(started, 'joystickBackground');
    await drag(page, touch, stick, { x: stick.x, y: stick.y - 90 }, 1500);
    const after = player(await waitForState(page, 'the dump', () => true, 5));
    const moved = Math.hypot(after.pos[0] - before.pos[0], after.pos[2] - before.pos[2]);
    console.log(`browser test (${screen.name}): the player's ball moved ${moved.toFixed(3)} units`);
    if (!(moved > 0.05)) fail(`the player's ball did not move (${moved})`);

    const frames = await page.evaluate(() => window.cuelessDump().frame);
    await page.screenshot({ path: screen.shot });
    console.log(`browser test (${screen.name}): ${frames} frames, screenshot ${screen.shot}`);
    await lookAway(page, screen);
    if (errors.length) fail(`the page reported errors:\n${errors.join('\n')}`);
  } finally {
    if (process.exitCode) await page.screenshot({ path: screen.shot.replace(/\.png$/, '-failed.png') });
    await context.close();
  }
}

// Pixels of two PNGs (as bytes) of one size whose channels differ by more than `step` of 255,
// counted where the browser decodes them.
function differingPixels(page, a, b, step) {
  return page.evaluate(
    async ({ a, b, step }) => {
      const pixels = async (base64) => {
        const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return { size: [bitmap.width, bitmap.height], data: context.getImageData(0, 0, bitmap.width, bitmap.height).data };
      };
      const [pa, pb] = [await pixels(a), await pixels(b)];
      if (pa.size.join('x') !== pb.size.join('x')) return { sizes: [pa.size, pb.size], count: -1 };
      let count = 0;
      for (let i = 0; i < pa.data.length; i += 4)
        for (let c = 0; c < 3; ++c)
          if (Math.abs(pa.data[i + c] - pb.data[i + c]) > step) {
            ++count;
            break;
          }
      return { count, of: pa.data.length / 4 };
    },
    { a: a.toString('base64'), b: b.toString('base64'), step },
  );
}

// The same level in the page and on the desktop: UK 8 ball, seed 7, 1280x720, shot once the
// countdown is over (the balls at rest) at the page's game time.
async function matchDesktop(browser, base) {
  const context = await browser.newContext({ viewport, hasTouch: true, isMobile: false });
  const folder = mkdtempSync(join(tmpdir(), 'cueless-match-'));
  try {
    const page = await context.newPage();
    await page.goto(`${base}?scene=UK8Ball&seed=7`);
    await waitForState(page, 'the countdown', (s) => s.state.LevelManager?.countdownDone, 90);
    const inBrowser = await page.screenshot();
    const time = await page.evaluate(() => window.cuelessDump().time);
    const frames = String(Math.max(1, Math.round(time * 60)));
    const shot = join(folder, 'desktop.png');
    const game = [desktopGame, '--size', '1280x720', '--seed', '7', '--scene', 'UK8Ball', '--frames', frames,
      '--screenshot', shot, '--mute', '--prefs', join(folder, 'prefs.json')];
    // On a virtual screen as the window tests put the game on one.
    const onScreen = ['-c', 'source "$0"; onScreen "$@"', displayScript, folder, '1280x720', ...game];
    const env = { ...process.env, DBUS_SESSION_BUS_ADDRESS: 'disabled:' };
    execFileSync('bash', onScreen, { stdio: 'pipe', timeout: 120000, env });
    const { count, of, sizes } = await differingPixels(page, inBrowser, readFileSync(shot), 16);
    if (count < 0) fail(`the browser's picture is ${sizes[0]}, the desktop's ${sizes[1]}`);
    console.log(`browser test: the level at ${time.toFixed(2)} s against the desktop's: ${count} of ${of} pixels differ`);
    // Another rack's colours alone differ in 0.2 % of the pixels; a rounding apart, hardly any.
    if (count > of / 10000) fail(`the browser's level differs from the desktop's in ${count} pixels`);
  } finally {
    await context.close();
    rmSync(folder, { recursive: true, force: true });
  }
}

// A browser without WebGL 2 is told so on the page, and the game is not started on a black canvas.
async function withoutWebGl2(browser, url) {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  try {
    await page.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    const asked = [];
    page.on('request', (r) => asked.push(new URL(r.url()).pathname));
    await page.goto(url);
    await page.waitForTimeout(1000);
    const said = page.locator('#nowebgl');
    if (!(await said.isVisible()) || !/WebGL 2/.test(await said.textContent())) {
      fail('without WebGL 2 the page does not say what is missing');
    }
    if (asked.includes('/cueless.js')) fail('without WebGL 2 the page still loads the game');
    console.log(`browser test: without WebGL 2 the page says "${await said.textContent()}"`);
  } finally {
    await context.close();
  }
}

const server = await serve(buildDir);
const browser = await launch(glPath);
try {
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  await withoutWebGl2(browser, base);
  for (const screen of screens) await play(browser, base, screen);
  if (desktopGame && glPath === 'mesa-gl') await matchDesktop(browser, base);
  else if (desktopGame) console.log(`browser test: not set beside the desktop on ${glPath}, whose sky's maths differ`);
} finally {
  await browser.close();
  server.close();
}
