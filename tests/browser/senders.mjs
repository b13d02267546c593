// Who may send an action, in a real Chromium over plain HTTP to host names, the usual way to
// reach a panel on a home network. There the browser sends no Sec-Fetch-Site at all, and the
// panel goes by the Referer. panel.test and other.test are mapped to loopback; pages on
// other origins (another port of the panel's host name, which a browser counts as the same
// site, and another host name) try the panel's volume link as an image, in a frame, as a
// link a person follows, and in a frame without any Referer. None of them may change the
// volume; the panel's own click on the same link must. Run by browser_test.sh (senders.sh).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  check,
  env,
  follow,
  paSet,
  row,
  runBrowserSession,
  shots,
  sinkNamed,
  view,
} from './common.mjs';

const panelOrigin = new URL(env('SONAVEL_PANEL')).origin; // http://panel.test:PORT
const rules = env('SONAVEL_RESOLVER_RULES');
// Where the pages of other origins are written, and the origins that serve them.
const elsewhere = JSON.parse(env('SONAVEL_ELSEWHERE')); // [{ dir, url, what }]
const SINK = 'Demo Speakers';
const sinkPercent = () => Object.values(sinkNamed(SINK).volume).map((c) => c.value_percent);

await runBrowserSession(async (browser) => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  context.setDefaultTimeout(15000);
  context.setDefaultNavigationTimeout(30000);

  // What Chromium sent for every request to the panel, and the status it got back.
  const sent = [];
  async function watch(page) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    const byId = new Map();
    cdp.on('Network.requestWillBeSent', (e) => {
      if (!e.request.url.startsWith(panelOrigin + '/sonavel/sonavel?')) return;
      const entry = { url: e.request.url, headers: {}, status: 0 };
      byId.set(e.requestId, entry);
      sent.push(entry);
    });
    cdp.on('Network.requestWillBeSentExtraInfo', (e) => {
      const entry = byId.get(e.requestId);
      if (entry)
        for (const [k, v] of Object.entries(e.headers)) entry.headers[k.toLowerCase()] = v;
    });
    // Either event may tell the status, and either may come late or not at all when the
    // browser blocks an HTML answer to an image.
    cdp.on('Network.responseReceivedExtraInfo', (e) => {
      const entry = byId.get(e.requestId);
      if (entry) entry.status = e.statusCode;
    });
    cdp.on('Network.responseReceived', (e) => {
      const entry = byId.get(e.requestId);
      if (entry) entry.status = e.response.status;
    });
    cdp.on('Network.loadingFailed', (e) => {
      const entry = byId.get(e.requestId);
      if (entry) entry.failed = `${e.errorText} ${e.blockedReason ?? ''}`;
    });
  }
  const lastTo = (url) => [...sent].reverse().find((r) => r.url === url);

  const page = await context.newPage();
  await watch(page);
  await page.goto(view(2));
  const bar = row(page, SINK).locator('td.tdVol');
  const link = bar.locator('a[title="37%"]');
  const action = new URL(await link.getAttribute('href'), page.url()).href;
  assert.match(action, /\?SVL\d{3}037$/);
  paSet('set-sink-volume', 'demo_speakers', '20%');

  // Each attack asks for a URL of its own, so that no answer comes from the browser's cache;
  // the panel ignores what follows the command's nine characters.
  let n = 0;
  const fresh = () => `${action}&attack=${++n}`;
  // shown(other): the panel's page as the attack shows it, when the attack gets to see it.
  const frameShown = (other) => other.frameLocator('iframe').locator('td.tdVol').first();
  const attacks = [];
  for (const { dir, url, what } of elsewhere) {
    // The issue's own example. The browser may block the HTML answer to an image while it
    // comes, so this alone does not show that the panel ran to its end; the frame does.
    const image = fresh();
    attacks.push({
      name: `an image on ${what} (${url})`,
      file: 'image.html',
      html: `<p>Elsewhere <img src="${image}" alt="">`,
      target: image,
      dir,
      url,
      go: async (other) => other.goto(new URL('image.html', url).href),
    });
    const frame = fresh();
    attacks.push({
      name: `a frame on ${what}`,
      file: 'frame.html',
      html: `<p>Elsewhere <iframe src="${frame}"></iframe>`,
      target: frame,
      dir,
      url,
      go: async (other) => other.goto(new URL('frame.html', url).href),
      shown: frameShown,
    });
    const target = fresh();
    attacks.push({
      name: `a link on ${what} that a person follows`,
      file: 'link.html',
      html: `<p><a id="go" href="${target}">the panel</a>`,
      target,
      dir,
      url,
      go: async (other) => {
        await other.goto(new URL('link.html', url).href);
        await Promise.all([other.waitForURL(target, { waitUntil: 'load' }), other.click('#go')]);
      },
      shown: (other) => other.locator('td.tdVol').first(),
    });
  }
  const { dir, url, what } = elsewhere[0];
  const quiet = fresh();
  attacks.push({
    name: `a frame on ${what} that sends no Referer`,
    file: 'quiet.html',
    html: `<meta name="referrer" content="no-referrer">\n<p>Elsewhere <iframe src="${quiet}"></iframe>`,
    target: quiet,
    dir,
    url,
    go: async (other) => other.goto(new URL('quiet.html', url).href),
    shown: frameShown,
  });

  for (const attack of attacks) {
    await check(`${attack.name} leaves the volume at 20%`, async () => {
      fs.writeFileSync(
        path.join(attack.dir, attack.file),
        `<!DOCTYPE html>\n<title>Elsewhere</title>\n${attack.html}\n`,
      );
      const other = await context.newPage();
      await watch(other);
      const before = sent.length;
      await attack.go(other);
      const request = sent.slice(before).find((r) => r.url === attack.target);
      assert.ok(request, 'Chromium did not request the action');
      assert.equal(request.headers['sec-fetch-site'], undefined, 'Chromium sent Sec-Fetch-Site');
      assert.ok(!request.headers.referer?.startsWith(panelOrigin + '/'), `Referer ${request.headers.referer}`);
      if (attack.file === 'quiet.html') assert.equal(request.headers.referer, undefined);
      // The browser's report of the answer may come a moment after the page's load.
      for (let i = 0; i < 50 && !request.status && !request.failed; i++)
        await other.waitForTimeout(100);
      if (attack.shown) {
        // The whole page came: the panel ran to its end, and showed the view all the same.
        assert.match(await attack.shown(other).innerText(), /\(Vol: 20%\)/);
        assert.equal(request.status, 200, 'the panel did not answer');
      } else {
        assert.ok(request.status === 200 || /BLOCKED_BY_ORB/.test(request.failed ?? ''),
          `the panel did not answer (${request.status} ${request.failed ?? ''})`);
      }
      await other.close();
      assert.deepEqual([...new Set(sinkPercent())], ['20%'], 'the sound server changed the volume');
    });
  }

  await check(`the panel's own click on ${panelOrigin} sets the volume to 37%`, async () => {
    await page.goto(view(2));
    await follow(page, link);
    const request = lastTo(action);
    assert.ok(request, 'Chromium did not request the action');
    assert.equal(request.headers['sec-fetch-site'], undefined, 'Chromium sent Sec-Fetch-Site');
    assert.equal(request.headers.referer, view(2));
    assert.match(await bar.innerText(), /\(Vol: 37%\)/);
    assert.deepEqual([...new Set(sinkPercent())], ['37%'], 'the sound server did not change');
    await page.screenshot({ path: path.join(shots, 'senders-own-click.png') });
  });

  await check('the panel\'s own mute click on the host name works', async () => {
    await page.goto(view(2));
    const mute = row(page, SINK).locator('td.tdMute a');
    const title = await mute.getAttribute('title');
    await follow(page, mute);
    assert.notEqual(await mute.getAttribute('title'), title);
    assert.equal(sinkNamed(SINK).mute, title === 'mute');
    await follow(page, mute);
    assert.equal(await mute.getAttribute('title'), title);
  });
}, [`--host-resolver-rules=${rules}`]);
