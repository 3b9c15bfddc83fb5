// Frames per second of the browser build in headless Chromium, on each of its GL paths, for a
// phone held upright, a tablet and a 1280x720 desktop page (touch emulated on all three): on
// the main menu and in the UK 8 ball level after its countdown. A measurement, not a test.
// usage: node frame_rate.mjs BUILD_DIR [GL_PATH...]   (paths: see glPaths in page.mjs)
import { resolve } from 'node:path';
import { devices } from 'playwright-core';
import { glPaths, launch, onMenu, serve, tap, waitForState } from './page.mjs';

const buildDir = resolve(process.argv[2] ?? 'build-web');
const paths = process.argv.length > 3 ? process.argv.slice(3) : Object.keys(glPaths);
const seconds = Number(process.env.SECONDS_MEASURED ?? 6);
const pages = {
  'phone (Pixel 7)': devices['Pixel 7'],
  'tablet (Galaxy Tab S4)': devices['Galaxy Tab S4'],
  desktop: { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, hasTouch: true },
};

const frame = (page) => page.evaluate(() => window.cuelessDump().frame);

// Frames drawn over `seconds` of the page's own clock.
async function measure(page) {
  const [f0, t0] = [await frame(page), Date.now()];
  await page.waitForTimeout(seconds * 1000);
  const [f1, t1] = [await frame(page), Date.now()];
  return ((f1 - f0) * 1000) / (t1 - t0);
}

const server = await serve(buildDir);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
console.log('GL path | page | renderer | canvas | menu fps | level fps');
for (const glPath of paths) {
  const browser = await launch(glPath);
  try {
    for (const [name, device] of Object.entries(pages)) {
      const context = await browser.newContext(device);
      const page = await context.newPage();
      await page.goto(url);
      const menu = await waitForState(page, 'the main menu', onMenu, 120);
      await page.waitForTimeout(2000);
      const menuFps = await measure(page);
      await tap(page, 'playButton');
      await tap(page, 'eightBallUKButton');
      await waitForState(page, 'the countdown', (s) => s.state.LevelManager?.countdownDone, 300);
      const levelFps = await measure(page);
      const info = menu.page ?? {};
      const canvas = info.pixels ? info.pixels.join('x') : '?';
      console.log(`${glPath} | ${name} | ${info.renderer ?? '?'} | ${canvas} | ${menuFps.toFixed(1)} | ${levelFps.toFixed(1)}`);
      await context.close();
    }
  } finally {
    await browser.close();
  }
}
server.close();
