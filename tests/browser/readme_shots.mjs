// The README's two pictures of the panel, taken by scripts/screenshots from
// its demo server: the streams on a desktop (light) and on a phone (dark).
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { chromium } from 'playwright-core';

const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
};
const panel = env('SONAVEL_PANEL');
const out = env('SONAVEL_OUT');

// A scene worth showing: two streams at different levels.
const pactl = (...args) =>
  execFileSync('pactl', args, {
    env: { HOME: env('SONAVEL_DEMO_HOME'), PATH: '/usr/bin:/bin', LANG: 'C' },
    timeout: 10000,
    encoding: 'utf8',
  });
const streams = JSON.parse(pactl('-f', 'json', 'list', 'sink-inputs'));
for (const [app, level] of [['Demo Radio', '64%'], ['Demo Game', '35%']]) {
  const stream = streams.find((s) => s.properties['application.name'] === app);
  if (stream) pactl('set-sink-input-volume', String(stream.index), level);
}

const browser = await chromium.launch({ executablePath: env('SONAVEL_CHROMIUM'), args: ['--disable-gpu'] });
try {
  const shots = [
    // A short window: the shot grows to the page's height.
    { file: 'desktop.png', theme: 'light', options: { viewport: { width: 1120, height: 300 } }, fullPage: true },
    {
      file: 'phone.png',
      theme: 'dark',
      options: { viewport: { width: 390, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
      fullPage: false, // a full-page shot lays an emulated phone out as a desktop
    },
  ];
  for (const shot of shots) {
    const context = await browser.newContext({ ...shot.options, colorScheme: shot.theme });
    const page = await context.newPage();
    await page.goto(`${panel}?TAB001000`);
    await page.screenshot({ path: path.join(out, shot.file), fullPage: shot.fullPage });
    await context.close();
  }
} finally {
  await browser.close();
}
