// What the browser test and the frame-rate measurement share: the build served from Node,
// Debian's Chromium on one of its GL paths, and the page's cuelessDump() polled.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join } from 'node:path';
import { chromium } from 'playwright-core';

const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// How Chromium draws WebGL here: ANGLE over Mesa's OpenGL (llvmpipe without a GPU, the
// GPU's driver with one), or over the SwiftShader it ships. Over Vulkan with Mesa's lavapipe
// it offers WebGL 1 only, which the game cannot use.
export const glPaths = {
  'mesa-gl': ['--use-angle=gl-egl'],
  swiftshader: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
};

export function fail(why) {
  console.error(`browser test: ${why}`);
  process.exitCode = 1;
  throw new Error(why);
}

export function serve(folder) {
  const server = createServer(async (request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname.replace(/^\/$/, '/index.html');
    try {
      const body = await readFile(join(folder, name.replace(/\.\.+/g, '')));
      response.writeHead(200, { 'Content-Type': types[extname(name)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

export function launch(glPath) {
  const args = glPaths[glPath];
  if (!args) fail(`no GL path named ${glPath} (${Object.keys(glPaths).join(', ')})`);
  return chromium.launch({ executablePath: chromiumPath, args: [...args, '--ignore-gpu-blocklist'] });
}

// Polls the dump until `test` holds for it; fails after `seconds`.
export async function waitForState(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const state = await page.evaluate(() => window.cuelessDump && window.cuelessDump());
    if (state && test(state)) return state;
    if (Date.now() > end) fail(`timed out waiting for ${what}`);
    await page.waitForTimeout(250);
  }
}

export const shown = (name) => (s) => s.ui[name]?.shown === true && name in s.page.rects;
export const onMenu = (s) => s.scene === 'MainMenu' && shown('playButton')(s);

// The middle of a UI element on the page, where a finger taps it.
export function centre(state, name) {
  const box = state.page.rects[name];
  if (!box) fail(`${name} is not on the page`);
  return { x: box[0] + box[2] / 2, y: box[1] + box[3] / 2 };
}

// Taps a UI element where the page shows it now.
export async function tap(page, name) {
  const state = await waitForState(page, name, shown(name), 10);
  const at = centre(state, name);
  await page.touchscreen.tap(at.x, at.y);
}
