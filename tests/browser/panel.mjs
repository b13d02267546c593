// Uses the panel in a real Chromium as a person would: clicks its links, then
// reads both the page and the sound server. Run by browser_test.sh, which
// starts scripts/serve and passes everything through SONAVEL_* variables.
// Prints "ok NAME" or "not ok NAME: WHY" per check; exits 0 unless it crashed.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  check, env, follow, row, runBrowserSession, shots, sinkNamed, sinkOfStream, view,
} from './common.mjs';
import { checkDevices } from './devices.mjs';

const siteDir = env('SONAVEL_SITE_DIR'); // served on another site
const siteUrl = env('SONAVEL_SITE_URL');

await runBrowserSession(async (browser) => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, colorScheme: 'light' });
  context.setDefaultTimeout(15000);
  context.setDefaultNavigationTimeout(30000);
  const page = await context.newPage();

  await check('clicking mute on Demo Speakers mutes it, and the page then offers to unmute', async () => {
    await page.goto(view(2));
    const mute = row(page, 'Demo Speakers').locator('td.tdMute a');
    assert.equal(await mute.getAttribute('title'), 'mute');
    await follow(page, mute);
    assert.equal(await mute.getAttribute('title'), 'unmute');
    assert.equal(await mute.locator('img').getAttribute('class'), 'muted');
    assert.equal(sinkNamed('Demo Speakers').mute, true, 'the sound server has it unmuted');
  });

  await check('clicking the 50% step of Demo Headphones sets 50%, shown as 50 filled steps', async () => {
    const bar = row(page, 'Demo Headphones').locator('td.tdVol');
    await follow(page, bar.locator('a[title="50%"]'));
    assert.match(await bar.innerText(), /\(Vol: 50%\)/);
    assert.equal(await bar.locator('img.vol1').count(), 50);
    assert.equal(await bar.locator('img.vol2').count(), 50);
    const volume = sinkNamed('Demo Headphones').volume;
    for (const channel of Object.values(volume)) assert.equal(channel.value_percent, '50%');
  });

  await check('an image on another site that points at the unmute link leaves Demo Speakers muted', async () => {
    await page.goto(view(2));
    const mute = row(page, 'Demo Speakers').locator('td.tdMute a');
    assert.equal(await mute.getAttribute('title'), 'unmute', 'Demo Speakers is not muted to begin with');
    const unmute = new URL(await mute.getAttribute('href'), page.url()).href;
    assert.match(unmute, /\?SMT\d{3}000$/);
    fs.writeFileSync(
      path.join(siteDir, 'embed.html'),
      `<!DOCTYPE html>\n<title>Elsewhere</title>\n<p>Another site <img src="${unmute}" alt="">\n`,
    );
    const other = await context.newPage();
    // Playwright reports only the headers it knew before sending, and no
    // response once the browser blocks an HTML reply to an image; the
    // browser's own network events tell what was sent and what came back.
    const cdp = await context.newCDPSession(other);
    await cdp.send('Network.enable');
    const ids = [];
    const sentHeaders = new Map();
    const status = new Map();
    cdp.on('Network.requestWillBeSent', (e) => e.request.url === unmute && ids.push(e.requestId));
    cdp.on('Network.requestWillBeSentExtraInfo', (e) => sentHeaders.set(e.requestId, e.headers));
    cdp.on('Network.responseReceivedExtraInfo', (e) => status.set(e.requestId, e.statusCode));
    // "load" waits for the image, so the panel has answered it by then.
    await other.goto(new URL('embed.html', siteUrl).href);
    assert.equal(ids.length, 1, 'Chromium did not request the image');
    const headers = Object.entries(sentHeaders.get(ids[0]) ?? {});
    const site = headers.find(([k]) => k.toLowerCase() === 'sec-fetch-site')?.[1];
    assert.equal(site, 'cross-site');
    assert.equal(status.get(ids[0]), 200, 'the panel did not answer the image request');
    await other.screenshot({ path: path.join(shots, 'other-site.png') });
    await other.close();
    assert.equal(sinkNamed('Demo Speakers').mute, true, 'the sound server has it unmuted');
    await page.goto(view(2));
    assert.equal(await mute.getAttribute('title'), 'unmute');
    // The same link, clicked on the panel's own page, must still work.
    await follow(page, mute);
    assert.equal(await mute.getAttribute('title'), 'mute');
    assert.equal(sinkNamed('Demo Speakers').mute, false, 'the panel\'s own unmute link did not unmute');
  });

  await check('opening a stream\'s output list and clicking the other device moves the stream there', async () => {
    await page.goto(view(1));
    const radio = row(page, 'Demo Radio');
    const active = radio.locator('a.OutSinkActiveItem');
    const before = (await active.innerText()).trim();
    assert.equal(sinkOfStream('Demo Radio'), before, 'the page and the sound server disagree');
    assert.equal(await radio.locator('a.OutSinkItem').count(), 0, 'the list is open before the click');
    await follow(page, active);
    const others = radio.locator('a.OutSinkItem');
    assert.equal(await others.count(), 1, 'the open list does not offer the one other device');
    const target = (await others.innerText()).trim();
    assert.notEqual(target, before);
    await page.screenshot({ path: path.join(shots, 'view1-output-list.png'), fullPage: true });
    await follow(page, others);
    assert.equal((await active.innerText()).trim(), target);
    assert.equal(await radio.locator('a.OutSinkItem').count(), 0, 'the list stays open after the move');
    assert.equal(sinkOfStream('Demo Radio'), target, 'the sound server did not move the stream');
    // The page's timed reload goes back to the plain view, not to the move.
    await page.waitForURL(view(1), { timeout: 30000 });
    assert.equal((await active.innerText()).trim(), target);
  });

  await check('style.css is applied: the tabs are laid out by it and the volume steps painted', async () => {
    await page.goto(view(2));
    const styles = await page.evaluate(() => {
      const css = (selector, prop) => getComputedStyle(document.querySelector(selector))[prop];
      return {
        tabs: css('table.tabtable', 'display'),
        active: css('table.tabtable td.activetab a', 'boxShadow'),
        filled: css('td.tdVol img.vol1', 'backgroundColor'),
        sheets: document.styleSheets.length,
      };
    });
    assert.equal(styles.sheets, 1);
    assert.equal(styles.tabs, 'flex');
    assert.notEqual(styles.active, 'none');
    assert.notEqual(styles.filled, 'rgba(0, 0, 0, 0)');
  });

  for (const n of [1, 2, 3]) {
    await check(`view ${n}: every image loads`, async () => {
      await page.goto(view(n));
      const images = await page.$$eval('img', (imgs) =>
        imgs.map((i) => ({ src: i.src, ok: i.complete && i.naturalWidth > 0 })),
      );
      assert.ok(images.length > 0 || n === 3, 'no images');
      assert.deepEqual(images.filter((i) => !i.ok).map((i) => i.src), []);
      await page.screenshot({ path: path.join(shots, `view${n}-wide.png`), fullPage: true });
    });
  }

  await page.setViewportSize({ width: 360, height: 740 });
  for (const n of [1, 2, 3]) {
    await check(`view ${n} fits a 360 px wide screen`, async () => {
      await page.goto(view(n));
      const width = await page.evaluate(() => document.documentElement.scrollWidth);
      await page.screenshot({ path: path.join(shots, `view${n}-narrow.png`), fullPage: true });
      assert.ok(width <= 360, `the page is ${width} px wide`);
    });
  }

  await checkDevices(browser);
});
