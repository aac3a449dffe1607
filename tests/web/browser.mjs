// Shared by the browser tests and the benchmark: serves a built site with web/serve.mjs,
// starts Debian's Chromium as a phone, and drives the game through window.brimvault.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const siteDir = path.resolve(process.env.BV_WEB_SITE || path.join(repoRoot, 'build', 'web', 'site'));
export const phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

// The game's boot in software GL is slow on a small machine.
export const BOOT_MS = Number(process.env.BV_WEB_BOOT_MS || 90000);

const wasm = path.join(siteDir, 'brimvault.wasm');
const optional = process.env.BV_WEB_OPTIONAL === '1';

/** Options for test(): skipped without a built site only when that is allowed. */
export const needsSite =
  existsSync(wasm) || !optional ? {} : { skip: `no built game at ${wasm} (BV_WEB_OPTIONAL=1; build it with scripts/web.sh --build)` };

function assertSite() {
  if (!existsSync(wasm))
    throw new Error(`no built game at ${wasm}: build it with scripts/web.sh --build (or set BV_WEB_OPTIONAL=1 to skip these tests)`);
}

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const p = path.join(dir, name);
      if (dir && existsSync(p)) return p;
    }
  }
  throw new Error('chromium not found on PATH (install Debian\'s chromium or set CHROMIUM)');
}

export function chromiumArgs() {
  const args = [
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-quic',
    '--no-first-run',
    '--no-default-browser-check',
    '--use-gl=swiftshader',
    '--enable-unsafe-swiftshader',
    // As on a phone: sound waits for a tap.
    '--autoplay-policy=user-gesture-required',
    // Background tabs must keep their timers, or a hidden tab's storage flush would stall.
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return args;
}

/** Starts web/serve.mjs on a free port; resolves to {url, stop}. */
export async function serveSite(root = siteDir) {
  const child = spawn(process.execPath, [path.join(repoRoot, 'web', 'serve.mjs'), '--root', root, '--port', '0'], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  const line = await new Promise((resolve, reject) => {
    const rl = createInterface({ input: child.stdout });
    rl.once('line', resolve);
    child.once('exit', (code) => reject(new Error(`serve.mjs exited (${code}): ${stderr}`)));
  });
  const m = /^Serving (.+) at (http:\/\/127\.0\.0\.1:\d+\/)$/.exec(line);
  if (!m) throw new Error(`unexpected line from serve.mjs: ${line}`);
  const exited = new Promise((resolve) => child.once('exit', resolve));
  return {
    url: m[2],
    child,
    stop: async () => {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      await exited;
    },
  };
}

// Headless Chromium lets any page play sound at once, whatever --autoplay-policy says. A phone
// does not: a context made before the first tap starts suspended, and only a tap resumes it.
function phoneAudioPolicy() {
  const Real = window.AudioContext || window.webkitAudioContext;
  if (!Real) return;
  const realResume = Real.prototype.resume;
  class PhoneAudioContext extends Real {
    constructor(...args) {
      super(...args);
      if (!navigator.userActivation.hasBeenActive) this.suspend();
    }
    resume() {
      // As Chromium does: asked too early, the promise just waits (for ever, here).
      if (!navigator.userActivation.isActive) return new Promise(() => {});
      return realResume.call(this);
    }
  }
  window.AudioContext = PhoneAudioContext;
  if (window.webkitAudioContext) window.webkitAudioContext = PhoneAudioContext;
}

/** One test's browsers, pages and server, with their logs printed when the test fails. */
export class Session {
  constructor(name) {
    this.name = name;
    this.logs = [];
    this.closers = [];
  }

  log(line) {
    this.logs.push(line);
  }

  async serve(root) {
    const server = await serveSite(root);
    this.closers.push(() => server.stop());
    return server;
  }

  /** A temp folder removed at the end of the test. */
  tempDir(prefix = 'bv-web-') {
    const dir = mkdtempSync(path.join(os.tmpdir(), prefix));
    this.closers.push(() => rmSync(dir, { recursive: true, force: true }));
    return dir;
  }

  /** Chromium on a fresh profile unless one is given (to reopen the same profile). */
  async launch({ profile, args = [] } = {}) {
    const userDataDir = profile || this.tempDir('bv-profile-');
    const browser = await puppeteer.launch({
      executablePath: findChromium(),
      headless: true,
      userDataDir,
      args: [...chromiumArgs(), ...args],
      defaultViewport: phone,
      protocolTimeout: 180000,
    });
    this.closers.push(() => browser.close().catch(() => {}));
    return browser;
  }

  /** A phone-sized tab whose console and errors go to this session's log. */
  async page(browserOrContext, label = 'page') {
    const page = await browserOrContext.newPage();
    await page.setViewport(phone);
    page.setDefaultTimeout(BOOT_MS);
    await page.evaluateOnNewDocument(phoneAudioPolicy);
    page.on('console', (m) => this.log(`[${label} console.${m.type()}] ${m.text()}`));
    page.on('pageerror', (e) => this.log(`[${label} pageerror] ${e.stack || e.message || e}`));
    page.on('requestfailed', (r) => this.log(`[${label} requestfailed] ${r.url()} ${r.failure()?.errorText}`));
    page.on('response', (r) => {
      if (r.status() >= 400) this.log(`[${label} http ${r.status()}] ${r.url()}`);
    });
    return page;
  }

  async close() {
    for (const close of this.closers.reverse()) await close();
    this.closers = [];
  }
}

/** A test that gets a Session, prints the browser's log if it fails, and always cleans up. */
export function browserTest(name, options, fn) {
  if (typeof options === 'function') [options, fn] = [{}, options];
  return test(name, { timeout: 600000, ...options }, async (t) => {
    const session = new Session(name);
    try {
      if (!options.noSite) assertSite();
      await fn(t, session);
    } catch (e) {
      const tail = session.logs.slice(-200);
      console.error(`\n---- browser log for "${name}" (${session.logs.length} lines, last ${tail.length}) ----`);
      for (const line of tail) console.error(line);
      console.error('---- end of browser log ----\n');
      throw e;
    } finally {
      await session.close();
    }
  });
}

// ---- looking into the page ----

// Puppeteer's evaluate() counts as a user gesture, which would let sound start without any
// tap and hide a broken unlock. Everything here asks through plain CDP instead.
const sessions = new WeakMap();
export async function pageEval(page, fn, ...args) {
  let cdp = sessions.get(page);
  if (!cdp) {
    cdp = await page.createCDPSession();
    sessions.set(page, cdp);
  }
  const r = await cdp.send('Runtime.evaluate', {
    expression: `(${fn})(...${JSON.stringify(args)})`,
    awaitPromise: true,
    returnByValue: true,
    userGesture: false,
  });
  if (r.exceptionDetails) {
    const d = r.exceptionDetails;
    throw new Error(`in the page: ${d.exception?.description || d.text}`);
  }
  return r.result.value;
}

/** Polls `fn(...args)` in the page until it returns something truthy; resolves to it. */
export async function waitFor(page, fn, { timeout = 30000, what = 'the page' } = {}, ...args) {
  const deadline = Date.now() + timeout;
  for (;;) {
    let v;
    try {
      v = await pageEval(page, fn, ...args);
    } catch (e) {
      // A reload in progress has no page to ask for a moment.
      if (!/context|destroyed|navigat|Cannot find/i.test(String(e.message))) throw e;
    }
    if (v) return v;
    if (Date.now() > deadline) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
    await sleep(100);
  }
}

// ---- driving the game ----

export async function openGame(page, url) {
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await waitFirstFrame(page);
}

export async function waitFirstFrame(page) {
  // An error screen is as final as a first frame: fail at once with what it says.
  const r = await waitFor(
    page,
    () => {
      const msg = document.getElementById('message');
      if (msg && !msg.hidden) return { error: msg.innerText };
      return window.brimvault && window.brimvault.firstFrameAt !== null ? { ok: true } : false;
    },
    { timeout: BOOT_MS, what: 'the first frame' },
  );
  if (r.error) throw new Error(`the page shows a message instead of the game: ${r.error}`);
}

export function gameState(page) {
  return pageEval(page, () => window.brimvault.state());
}

export function locate(page, name) {
  return pageEval(page, (n) => window.brimvault.locate(n), name);
}

/**
 * Taps `name` until `done(state)` holds: a screen that is still fading in shows its buttons
 * but ignores them, as on the desktop, so a tap may need repeating.
 */
export async function tapUntil(page, name, done, { timeout = 30000, what = `${name} to take` } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const at = await locate(page, name);
    if (at) await page.touchscreen.tap(at.x, at.y);
    const settle = Date.now() + 1000;
    do {
      const s = await gameState(page);
      if (s && done(s)) return s;
      await sleep(100);
    } while (Date.now() < settle);
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(summary(await gameState(page)))}`);
  }
}

/** Polls the state dump until `pick(state)` is truthy; resolves to that value. */
export async function waitState(page, pick, { timeout = 30000, what = 'the game state' } = {}) {
  const deadline = Date.now() + timeout;
  let last;
  for (;;) {
    last = await gameState(page);
    const v = last && pick(last);
    if (v) return v;
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(summary(last))}`);
    }
    await sleep(100);
  }
}

// The parts of the dump that say where the game stands.
export function summary(s) {
  if (!s) return s;
  const gm = s.GameManager || {};
  return {
    CurFloor: gm.CurFloor,
    GameState: gm.GameState,
    DoubleDice: gm.DoubleDice,
    TripleDice: gm.TripleDice,
    PlayState: s.GameLayer?.PlayState,
    RemainRollCount: s.GameLayer?.RemainRollCount,
    HP: s.Monster?.HP,
  };
}

// The play screen's fight state: PlayStateType in game/state/PlayStateType.h (dumped as a
// number or as its name).
export const PlayState = { IDLE: 1, ROLL: 2, FINALROLL: 3, END: 5 };
export function playState(s) {
  const v = s?.GameLayer?.PlayState;
  if (typeof v === 'string') return { NONE: 0, IDLE: 1, ROLL: 2, FINALROLL: 3, ROLLEND: 4, END: 5 }[v] ?? -1;
  return typeof v === 'number' ? v : -1;
}

/** The game manager once it has read the saved progress and shows a screen. */
export function mainScene(page) {
  return waitState(page, (s) => s.GameManager && ![0, 'NONE'].includes(s.GameManager.GameState) && s.GameManager, {
    what: 'the main scene with the saved progress read',
  });
}

/** From the home screen into a rolling floor. */
export async function startFloor(page) {
  await tapUntil(page, 'PlayBtn', (s) => !!s.GameLayer, { what: 'Play to open the play screen' });
  await waitState(page, (s) => playState(s) === PlayState.ROLL, { what: 'the play screen with the dice rolling' });
}

/**
 * Stops the dice roll after roll until the floor falls and its popup shows (the game moves
 * the climb on as the popup opens). Resolves to the number of stops; throws if the floor is
 * lost instead. Judged by the state: the popups' buttons are located even while the popups
 * are still shrunk to nothing.
 */
export async function clearFloor(page, { timeout = 120000 } = {}) {
  const deadline = Date.now() + timeout;
  const floor = (await gameState(page)).GameManager.CurFloor;
  let stops = 0;
  for (;;) {
    const s = await gameState(page);
    if (s.GameManager.CurFloor > floor || (s.GameLayer?.TowerConquered && playState(s) === PlayState.END)) return stops;
    if (playState(s) === PlayState.END && s.GameLayer.RemainRollCount === 0 && s.Monster?.HP > 0)
      throw new Error(`the floor was lost: ${JSON.stringify(summary(s))}`);
    if (playState(s) === PlayState.ROLL) {
      const at = await locate(page, 'DicePan');
      if (at) {
        await page.touchscreen.tap(at.x, at.y);
        stops += 1;
        // Let the flying dice land before the next stop.
        await waitState(page, (t) => playState(t) !== PlayState.ROLL || !t.GameLayer, { timeout: 10000, what: 'the dice to stop' });
      }
    }
    if (Date.now() > deadline) throw new Error(`floor not cleared within ${timeout} ms: ${JSON.stringify(summary(s))}`);
    await sleep(150);
  }
}

/** From the floor-cleared popup into the next floor's roll, past the interstitial if one shows. */
export async function nextFloor(page, { timeout = 60000 } = {}) {
  const floor = (await gameState(page)).GameManager.CurFloor;
  const deadline = Date.now() + timeout;
  for (;;) {
    const s = await gameState(page);
    if (playState(s) === PlayState.ROLL && s.GameManager.CurFloor === floor) return;
    // The popup's button, then the interstitial's close button once it shows.
    for (const name of ['NextFloorBtn', 'AdClose']) {
      const at = await locate(page, name);
      if (at) await page.touchscreen.tap(at.x, at.y);
    }
    if (Date.now() > deadline) throw new Error(`floor ${floor} did not start: ${JSON.stringify(summary(s))}`);
    await sleep(200);
  }
}

/** Whether the page's own message screen is up, and what it says. */
export function pageMessage(page) {
  return pageEval(page, () => {
    const m = document.getElementById('message');
    if (!m || m.hidden) return null;
    const r = m.getBoundingClientRect();
    const b = document.getElementById('message-button');
    const br = b.getBoundingClientRect();
    return {
      kind: m.dataset.kind,
      title: document.getElementById('message-title').textContent,
      text: m.innerText,
      covers: r.width >= innerWidth - 1 && r.height >= innerHeight - 1,
      button: b.textContent,
      buttonShown: br.width > 0 && br.height > 0 && br.bottom <= innerHeight && br.top >= 0,
    };
  });
}

export async function waitMessage(page, kind, timeout = BOOT_MS) {
  await waitFor(
    page,
    (k) => {
      const m = document.getElementById('message');
      return m && !m.hidden && m.dataset.kind === k;
    },
    { timeout, what: `the page's ${kind} message` },
    kind,
  );
  return pageMessage(page);
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
