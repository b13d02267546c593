// The panel on emulated phones, a tablet and desktops, measured as a person
// meets it: sizes are bounding boxes times the visual viewport's scale, since
// a page without a viewport tag is laid out 980 px wide and shrunk to fit a
// phone. On touch screens it taps the volume, the make-default control and
// the mute button and reads the sound server's state back.
import assert from 'node:assert/strict';
import path from 'node:path';
import { check, defaultSink, follow, paSet, row, shots, streamOf, view } from './common.mjs';

const touch = { isMobile: true, hasTouch: true };
const monitor = { width: 1920, height: 1080 };
const DEVICES = [
  { name: 'phone 360', kind: 'phone', options: { viewport: { width: 360, height: 740 }, deviceScaleFactor: 3, ...touch } },
  { name: 'phone 390', kind: 'phone', options: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, ...touch } },
  { name: 'phone 430', kind: 'phone', options: { viewport: { width: 430, height: 932 }, deviceScaleFactor: 3, ...touch } },
  { name: 'phone 844 sideways', kind: 'touch', options: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, ...touch } },
  { name: 'tablet 820', kind: 'touch', options: { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, ...touch } },
  // A desktop's window on a monitor wider than itself.
  { name: 'desktop 1280', kind: 'desktop', options: { viewport: { width: 1280, height: 800 }, screen: monitor } },
  { name: 'desktop window 360', kind: 'desktop', options: { viewport: { width: 360, height: 740 }, screen: monitor } },
];
const THEMES = ['light', 'dark'];
const STREAM = 'Demo Game'; // the demo stream these checks change
const NEED = {
  text: { phone: 14, touch: 14, desktop: 13 }, // smallest text, px on the screen
  target: 40, // smallest side of a tap target, px on the screen
  segment: { w: 32, h: 40 }, // a volume segment on a touch screen
};

// ---------------------------------------------------------------- measuring (in the page)

function measure() {
  const scale = visualViewport.scale;
  const shown = (r) => r.width > 0 && r.height > 0;
  const onScreen = (r) => ({ w: r.width * scale, h: r.height * scale });
  const texts = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node; (node = walker.nextNode()); ) {
    if (!node.data.trim()) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    const style = getComputedStyle(node.parentElement);
    if (!shown(range.getBoundingClientRect()) || style.visibility !== 'visible') continue;
    texts.push({ text: node.data.trim().slice(0, 40), px: parseFloat(style.fontSize) * scale });
  }
  // Labels that the style sheet writes are text a person reads too.
  for (const element of document.body.querySelectorAll('*')) {
    if (!shown(element.getBoundingClientRect())) continue;
    for (const pseudo of ['::before', '::after']) {
      const style = getComputedStyle(element, pseudo);
      if (/^".+"$/.test(style.content) && style.display !== 'none') {
        texts.push({ text: style.content, px: parseFloat(style.fontSize) * scale });
      }
    }
  }
  const kind = (a) =>
    a.closest('table.tabtable') ? 'tab' : (a.closest('td')?.className ?? 'link');
  const targets = [...document.querySelectorAll('a')]
    .filter((a) => !a.closest('td.tdVol') && shown(a.getBoundingClientRect()))
    .map((a) => ({ what: `${kind(a)} "${a.title || a.textContent.trim()}"`, ...onScreen(a.getBoundingClientRect()) }));
  const bars = [...document.querySelectorAll('td.tdVol')].map((td) =>
    [...td.querySelectorAll('a')]
      .map((a) => ({ title: a.title, r: a.getBoundingClientRect() }))
      .filter(({ r }) => shown(r))
      .sort((p, q) => p.r.left - q.r.left)
      .map(({ title, r }) => ({ title, ...onScreen(r) })),
  );
  const html = document.documentElement;
  return {
    texts,
    targets,
    bars,
    scrollWidth: html.scrollWidth,
    clientWidth: html.clientWidth,
    visualWidth: visualViewport.width,
    bodyPx: parseFloat(getComputedStyle(document.body).fontSize) * scale,
  };
}

// Colours that must stand out from what is next to them, as [what, colour,
// colour] pairs. A transparent background is the nearest painted one below.
function colourPairs() {
  const painted = (element) => {
    for (let e = element; e; e = e.parentElement) {
      const bg = getComputedStyle(e).backgroundColor;
      if (!/^rgba\(.*, 0\)$|^transparent$/.test(bg)) return bg;
    }
    return 'rgb(255, 255, 255)';
  };
  const css = (element, prop, pseudo) => getComputedStyle(element, pseudo)[prop];
  const visible = (element) => element.getBoundingClientRect().width > 0;
  const pairs = [];
  for (const tr of document.querySelectorAll('table.contenttable tr')) {
    const name = tr.querySelector('td')?.innerText.trim().split('\n')[0];
    const back = painted(tr);
    const empty = [...tr.querySelectorAll('td.tdVol img.vol2')].find(visible);
    const full = [...tr.querySelectorAll('td.tdVol img.vol1')].find(visible);
    if (empty) pairs.push([`${name}: an empty volume step's outline against its row`, css(empty, 'borderTopColor'), back]);
    if (full) pairs.push([`${name}: the volume fill against its row`, css(full, 'backgroundColor'), back]);
    if (empty && full) {
      pairs.push([`${name}: the volume fill against an empty step`, css(full, 'backgroundColor'), css(empty, 'backgroundColor')]);
    }
    const mute = tr.querySelector('td.tdMute img');
    if (mute) pairs.push([`${name}: the mute button's outline against its row`, css(mute, 'borderTopColor'), back]);
    const output = tr.querySelector('a.OutSinkActiveItem');
    if (output) pairs.push([`${name}: the output button's outline against its row`, css(output, 'borderTopColor'), back]);
    const makeDefault = tr.querySelector('td.tdSink a');
    if (makeDefault) {
      pairs.push([`${name}: the make-default button's outline against its row`, css(makeDefault, 'borderTopColor', '::after'), back]);
    }
  }
  return pairs;
}

// ---------------------------------------------------------------- judging (in node)

function contrast(a, b) {
  const luminance = (colour) => {
    const [r, g, b, alpha = 1] = colour.match(/[\d.]+/g).map(Number);
    assert.equal(alpha, 1, `${colour} is not opaque`);
    const lin = (c) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
  };
  const [dark, light] = [luminance(a), luminance(b)].sort((x, y) => x - y);
  return (light + 0.05) / (dark + 0.05);
}

function assertContrast(pairs) {
  assert.ok(pairs.length > 0, 'nothing to compare');
  const low = pairs
    .map(([what, a, b]) => [what, contrast(a, b)])
    .filter(([, ratio]) => ratio < 3)
    .map(([what, ratio]) => `${what}: ${ratio.toFixed(2)}:1`);
  assert.deepEqual(low, [], 'below 3:1');
}

const px = (n) => n.toFixed(1);

function assertMeasures(device, m) {
  const isTouch = device.kind !== 'desktop';
  const smallest = m.texts.reduce((a, b) => (b.px < a.px ? b : a));
  assert.ok(smallest.px >= NEED.text[device.kind] - 0.01, `text "${smallest.text}" is ${px(smallest.px)} px`);
  const small = m.targets.filter((t) => t.w < NEED.target || t.h < NEED.target);
  assert.deepEqual(small.map((t) => `${t.what} ${px(t.w)} × ${px(t.h)} px`), [], 'tap targets below 40 × 40 px');
  assert.ok(m.scrollWidth <= m.clientWidth, `the page scrolls sideways: ${m.scrollWidth} px in ${m.clientWidth} px`);
  assert.ok(m.visualWidth >= m.scrollWidth - 1, `the screen shows ${px(m.visualWidth)} of ${m.scrollWidth} px`);
  const steps = isTouch ? 10 : 100;
  const titles = Array.from({ length: steps }, (_, i) => `${(i + 1) * (100 / steps)}%`);
  for (const bar of m.bars) {
    assert.deepEqual(bar.map((s) => s.title), titles, `a bar shows other steps than ${titles[0]} to 100%`);
    if (!isTouch) continue;
    const thin = bar.filter((s) => s.w < NEED.segment.w || s.h < NEED.segment.h);
    assert.deepEqual(thin.map((s) => `${s.title} ${px(s.w)} × ${px(s.h)} px`), [], 'segments below 32 × 40 px');
  }
  // Not the phone's layout, whose text grows with the screen's width.
  if (device.kind === 'touch') assert.ok(m.bodyPx <= 17, `the text is ${px(m.bodyPx)} px, as on a phone`);
}

// The links of BAR in the order a person sees them, left to right.
async function shownSteps(bar) {
  const order = await bar.locator('a').evaluateAll((links) =>
    links
      .map((a, i) => ({ i, r: a.getBoundingClientRect() }))
      .filter(({ r }) => r.width > 0)
      .sort((p, q) => p.r.left - q.r.left)
      .map(({ i }) => i),
  );
  return order.map((i) => bar.locator('a').nth(i));
}

// ---------------------------------------------------------------- the checks

async function checkViews(device, page) {
  const need = device.kind === 'desktop' ? '100 steps per bar' : 'ten segments of 32 × 40 px';
  for (const n of [1, 2, 3]) {
    await check(`${device.name}, view ${n}: text ${NEED.text[device.kind]} px or more, targets 40 × 40 px, ${need}, no sideways scrolling`, async () => {
      await page.goto(view(n));
      assertMeasures(device, await page.evaluate(measure));
      for (const theme of THEMES) {
        await page.emulateMedia({ colorScheme: theme });
        // A full-page shot re-lays an emulated phone out as a desktop: the
        // touch screens get the screen they show.
        const file = `${device.name.replace(/ /g, '-')}-view${n}-${theme}.png`;
        await page.screenshot({ path: path.join(shots, file), fullPage: device.kind === 'desktop' });
      }
      await page.emulateMedia({ colorScheme: 'light' });
    });
  }
  await check(`${device.name}: controls stand out 3:1 from what is next to them, in both themes`, async () => {
    for (const theme of THEMES) {
      await page.emulateMedia({ colorScheme: theme });
      for (const n of [1, 2]) {
        await page.goto(view(n));
        assertContrast((await page.evaluate(colourPairs)).map(([what, a, b]) => [`${theme}, ${what}`, a, b]));
      }
    }
    await page.emulateMedia({ colorScheme: 'light' });
  });
}

async function checkTaps(device, page) {
  await check(`${device.name}: tapping the fourth volume segment of ${STREAM} sets 40% on the sound server`, async () => {
    paSet('set-sink-input-volume', String(streamOf(STREAM).index), '73%');
    await page.goto(view(1));
    const bar = row(page, STREAM).locator('td.tdVol');
    const segments = await shownSteps(bar);
    assert.equal(segments.length, 10);
    await follow(page, segments[3], 'tap');
    for (const channel of Object.values(streamOf(STREAM).volume)) {
      assert.equal(channel.value, Math.floor((40 * 65535) / 100));
    }
    assert.match(await bar.innerText(), /\(Vol: 40%\)/);
  });

  if (device.kind !== 'phone') return;
  await check(`${device.name}: tapping mute on ${STREAM} mutes it, greys its bar at 3:1, and tapping again unmutes`, async () => {
    paSet('set-sink-input-mute', String(streamOf(STREAM).index), '0');
    await page.goto(view(1));
    const mute = row(page, STREAM).locator('td.tdMute a');
    await follow(page, mute, 'tap');
    assert.equal(streamOf(STREAM).mute, true, 'the sound server has it unmuted');
    for (const theme of THEMES) {
      await page.emulateMedia({ colorScheme: theme });
      const pairs = (await page.evaluate(colourPairs)).filter(([what]) => what.startsWith(STREAM));
      assertContrast(pairs.map(([what, a, b]) => [`${theme}, muted ${what}`, a, b]));
    }
    await page.emulateMedia({ colorScheme: 'light' });
    await follow(page, mute, 'tap');
    assert.equal(streamOf(STREAM).mute, false, 'the sound server has it muted');
  });
}

async function checkMakeDefault(device, page, how) {
  await check(`${device.name}: ${how === 'tap' ? 'tapping' : 'clicking'} the make-default button of a device makes it the server's default`, async () => {
    await page.goto(view(2));
    const link = page.locator('td.tdSink a').first();
    const name = (await link.innerText()).trim();
    assert.notEqual(defaultSink(), name);
    // The button is drawn after the name: beside it, or below it when the
    // two do not fit on one line. Aim at its middle, not at the name.
    const { label, room, spot } = await link.evaluate((a) => {
      const box = a.getBoundingClientRect();
      const range = document.createRange();
      range.selectNodeContents(a);
      const text = range.getBoundingClientRect();
      const label = getComputedStyle(a, '::after').content;
      const below = box.bottom - text.bottom;
      const beside = box.right - text.right;
      if (below > beside) {
        return { label, room: below * visualViewport.scale, spot: { x: Math.min(20, box.width / 2), y: (text.bottom + box.bottom) / 2 - box.top } };
      }
      return { label, room: beside * visualViewport.scale, spot: { x: (text.right + box.right) / 2 - box.left, y: box.height / 2 } };
    });
    assert.match(label, /^".+"$/, 'the link draws no button');
    assert.ok(room >= 24, `the button takes ${px(room)} px beside or below the name`);
    const target = new URL(await link.getAttribute('href'), page.url()).href;
    await Promise.all([page.waitForURL(target, { waitUntil: 'load' }), link[how]({ position: spot })]);
    assert.equal(defaultSink(), name, 'the sound server has another default');
    assert.match(await page.locator('td.tdDefSink').innerText(), new RegExp(`^${name} \\(default\\)`));
  });
}

async function checkHoverPreview(device, page) {
  await check(`${device.name}: hovering a step previews the level a click would set`, async () => {
    paSet('set-sink-input-volume', String(streamOf(STREAM).index), '73%');
    await page.goto(view(1));
    const bar = row(page, STREAM).locator('td.tdVol');
    const colour = (title) => bar.locator(`a[title="${title}"] img`).evaluate((i) => getComputedStyle(i).backgroundColor);
    assert.equal(await colour('50%'), await colour('20%'), 'steps 20 and 50 differ before hovering');
    await bar.locator('a[title="30%"]').hover();
    assert.notEqual(await colour('50%'), await colour('20%'), 'steps after the pointer look as before');
    await page.mouse.move(0, 0);
  });
}

// The same start for every device, whatever the checks before it left.
function setScene() {
  const index = String(streamOf(STREAM).index);
  paSet('set-sink-input-mute', index, '0');
  paSet('set-sink-input-volume', index, '73%');
}

export async function checkDevices(browser) {
  for (const device of DEVICES) {
    setScene();
    const context = await browser.newContext({ ...device.options, colorScheme: 'light' });
    context.setDefaultTimeout(15000);
    context.setDefaultNavigationTimeout(30000);
    try {
      const page = await context.newPage();
      await checkViews(device, page);
      if (device.kind === 'desktop') {
        await checkHoverPreview(device, page);
        await checkMakeDefault(device, page, 'click');
      } else {
        await checkTaps(device, page);
        await checkMakeDefault(device, page, 'tap');
      }
    } finally {
      await context.close();
    }
  }
}
