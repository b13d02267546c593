// What the browser scripts share: the settings browser_test.sh passes in
// SONAVEL_* variables, the demo sound server as pactl sees it, the record of
// the browser's processes, and the checks' "ok" / "not ok" lines.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { chromium } from 'playwright-core';

export const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
};
export const panelUrl = env('SONAVEL_PANEL'); // http://127.0.0.1:PORT/sonavel/sonavel
export const shots = env('SONAVEL_SHOTS');
export const view = (n) => `${panelUrl}?TAB00${n}000`;

export const launchOptions = {
  executablePath: env('SONAVEL_CHROMIUM'),
  args: [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ],
  timeout: 60000,
};

// ---------------------------------------------------------------- the sound server

const demoHome = env('SONAVEL_DEMO_HOME');
function pactl(...args) {
  return execFileSync('pactl', args, {
    env: { HOME: demoHome, PATH: '/usr/bin:/bin', LANG: 'C' },
    timeout: 10000,
    encoding: 'utf8',
  });
}
export const pa = (...args) => JSON.parse(pactl('-f', 'json', ...args));
// Changes the sound server behind the panel's back, to set a scene.
export const paSet = (...args) => void pactl(...args);

export function sinkNamed(description) {
  const sink = pa('list', 'sinks').find((s) => s.description === description);
  assert.ok(sink, `the sound server has no sink "${description}"`);
  return sink;
}
export function streamOf(app) {
  const input = pa('list', 'sink-inputs').find((i) => i.properties['application.name'] === app);
  assert.ok(input, `the sound server has no stream of "${app}"`);
  return input;
}
export const sinkOfStream = (app) =>
  pa('list', 'sinks').find((s) => s.index === streamOf(app).sink)?.description;
export const defaultSink = () =>
  pa('list', 'sinks').find((s) => s.name === pa('info').default_sink_name)?.description;

// ---------------------------------------------------------------- the browser's processes

// "pid starttime comm" of every process of this browser: those below this
// node process, and the crash handlers that detach from it but keep the
// environment (with SONAVEL_MARK) that the browser was started with.
export function recordBrowserProcesses() {
  const mark = env('SONAVEL_MARK');
  const procs = new Map();
  const kids = new Map();
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    } catch {
      continue;
    }
    const comm = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (fields[0] === 'Z') continue;
    let marked = false;
    try {
      marked = fs.readFileSync(`/proc/${pid}/environ`, 'utf8').includes(`SONAVEL_MARK=${mark}\0`);
    } catch {}
    procs.set(pid, { ppid: fields[1], start: fields[19], comm, marked });
    if (!kids.has(fields[1])) kids.set(fields[1], []);
    kids.get(fields[1]).push(pid);
  }
  const todo = [...(kids.get(String(process.pid)) ?? [])];
  for (const [pid, p] of procs) if (p.marked && pid !== String(process.pid)) todo.push(pid);
  const seen = new Set();
  while (todo.length) {
    const pid = todo.pop();
    if (seen.has(pid)) continue;
    seen.add(pid);
    todo.push(...(kids.get(pid) ?? []));
  }
  const lines = [...seen]
    .filter((pid) => procs.has(pid))
    .map((pid) => `${pid} ${procs.get(pid).start} ${procs.get(pid).comm}\n`);
  fs.writeFileSync(env('SONAVEL_PROCS'), lines.join(''));
}

// Starts Chromium (with ARGS added to its usual ones), runs SESSION with it and closes it,
// recording the browser's processes at the start and again at the end. Exits 1 when the
// session broke off (each check has printed its own "ok" or "not ok" line), else 0.
export async function runBrowserSession(session, args = []) {
  const browser = await chromium.launch({ ...launchOptions, args: [...launchOptions.args, ...args] });
  let crashed = false;
  try {
    recordBrowserProcesses();
    await session(browser);
    recordBrowserProcesses();
  } catch (e) {
    crashed = true;
    console.log(`not ok the browser session: ${String(e?.message ?? e).split('\n')[0]}`);
  } finally {
    await browser.close();
  }
  process.exit(crashed ? 1 : 0);
}

// ---------------------------------------------------------------- checks

export async function check(name, body) {
  try {
    await body();
    console.log(`ok ${name}`);
  } catch (e) {
    const why = String(e?.message ?? e).split('\n').filter(Boolean).slice(0, 4).join(' | ');
    console.log(`not ok ${name}: ${why}`);
  }
}

// The row whose first cell names NAME (a stream's application or a sink).
export function row(page, name) {
  const first = page.locator('td:first-child', { hasText: name });
  return page.locator('table.contenttable tr').filter({ has: first });
}

// Clicks LINK as a person does (or taps it, with HOW 'tap') and waits until
// the page it leads to has loaded.
export async function follow(page, link, how = 'click') {
  const target = new URL(await link.getAttribute('href'), page.url()).href;
  assert.notEqual(target, page.url(), 'the link leads to the page already shown');
  await Promise.all([page.waitForURL(target, { waitUntil: 'load' }), link[how]()]);
}
