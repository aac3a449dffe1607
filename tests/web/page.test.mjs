// What the page around the game does when things are not as they should be: a second copy,
// files that don't arrive, storage that is refused, the game ending.
import assert from 'node:assert/strict';
import { readdirSync, symlinkSync } from 'node:fs';
import path from 'node:path';

import {
  browserTest,
  needsSite,
  openGame,
  pageEval,
  pageMessage,
  siteDir,
  sleep,
  tapUntil,
  waitFirstFrame,
  waitFor,
  waitMessage,
  mainScene,
  startFloor,
} from './browser.mjs';
import { decodePng } from './png.mjs';

const ALREADY_OPEN = 'Brimvault is already open in another tab or window. Close it there to play here.';
const NOT_KEPT = "Progress can't be kept in this browser. You can still play.";

browserTest('a second tab on the same profile says the game is open elsewhere and starts nothing', needsSite, async (t, s) => {
  const server = await s.serve();
  const browser = await s.launch();
  const first = await s.page(browser, 'first');
  await openGame(first, server.url);

  const second = await s.page(browser, 'second');
  await second.goto(server.url, { waitUntil: 'domcontentloaded' });
  const msg = await waitMessage(second, 'busy');
  assert.ok(msg.text.includes(ALREADY_OPEN), msg.text);
  assert.equal(msg.button, 'Try again');
  assert.ok(msg.covers && msg.buttonShown, JSON.stringify(msg));
  await sleep(1500);
  const started = await pageEval(second, () => ({
    started: window.brimvault.started,
    script: !!document.querySelector('script[src$="brimvault.js"]'),
    fs: !!window.Module.FS,
  }));
  assert.deepEqual(started, { started: false, script: false, fs: false }, 'the game was never loaded in the second tab');

  // Once the first copy is closed, trying again plays here.
  await first.close();
  await second.bringToFront();
  await second.click('#message-button');
  await waitFirstFrame(second);
});

// Each entry: what goes wrong, and the file the error screen should name.
const downloadFaults = [
  { name: 'the game data is missing on the server', missing: 'brimvault.data', says: /brimvault\.data.*404/ },
  { name: 'the wasm is missing on the server', missing: 'brimvault.wasm', says: /brimvault\.wasm.*404/ },
  { name: 'the game script is missing on the server', missing: 'brimvault.js', says: /brimvault\.js.*404/ },
  { name: 'the connection drops on the game data', abort: 'brimvault.data', says: /brimvault\.data/ },
];

browserTest('a file that does not arrive shows an error screen with the reason and Try again', needsSite, async (t, s) => {
  const browser = await s.launch();
  for (const fault of downloadFaults) {
    await t.test(fault.name, async () => {
      let root = siteDir;
      if (fault.missing) {
        root = s.tempDir('bv-site-');
        for (const f of readdirSync(siteDir)) if (f !== fault.missing) symlinkSync(path.join(siteDir, f), path.join(root, f));
      }
      const server = await s.serve(root);
      const context = await browser.createBrowserContext();
      const page = await s.page(context, fault.name);
      if (fault.abort) {
        await page.setRequestInterception(true);
        page.on('request', (r) => (r.url().endsWith('/' + fault.abort) ? r.abort('connectionreset') : r.continue()));
      }
      await page.goto(server.url, { waitUntil: 'domcontentloaded' });
      const msg = await waitMessage(page, 'error');
      assert.match(msg.title, /couldn't be downloaded/i);
      assert.equal(msg.button, 'Try again');
      assert.ok(msg.covers && msg.buttonShown, JSON.stringify(msg));
      await waitFor(page, (re) => new RegExp(re).test(document.getElementById('message-detail').textContent), {}, fault.says.source);
      assert.equal(await pageEval(page, () => window.brimvault.firstFrameAt), null);
      await context.close();
      await server.stop();
    });
  }
});

// IndexedDB refused when the game starts, as in some private windows; later opens go
// through, so a page that wrote its empty folder back afterwards would wipe the old save.
const refuseIndexedDBOnce = () => {
  const open = IDBFactory.prototype.open;
  let refused = false;
  IDBFactory.prototype.open = function (...args) {
    if (!refused) {
      refused = true;
      throw new DOMException('IndexedDB is off in this window', 'InvalidStateError');
    }
    return open.apply(this, args);
  };
};

browserTest('refused storage still plays, says so once, and leaves what was saved before alone', needsSite, async (t, s) => {
  const server = await s.serve();
  const profile = s.tempDir('bv-profile-');
  const soundOn = async (page) => (await mainScene(page)).SoundOn;
  const flipSound = async (page) => {
    const was = await soundOn(page);
    await tapUntil(page, 'SoundBtn', (st) => st.GameManager && st.GameManager.SoundOn === !was, { what: 'the sound switch to flip' });
    return !was;
  };

  // A normal visit saves a choice.
  let browser = await s.launch({ profile });
  let page = await s.page(browser, 'saving');
  await openGame(page, server.url);
  const saved = await flipSound(page);
  await waitFor(page, () => window.brimvault.syncs > 0, { timeout: 5000 });
  await browser.close();

  // Storage refused: the game starts all the same on defaults, and one notice says why.
  browser = await s.launch({ profile });
  page = await s.page(browser, 'refused');
  await page.evaluateOnNewDocument(refuseIndexedDBOnce);
  await openGame(page, server.url);
  assert.equal(await pageEval(page, () => window.brimvault.storage), 'memory');
  const toast = await pageEval(page, () => ({ hidden: document.getElementById('toast').hidden, text: document.getElementById('toast').textContent }));
  assert.deepEqual(toast, { hidden: false, text: NOT_KEPT });
  assert.equal(await pageMessage(page), null, 'the notice does not block play');
  assert.equal(await soundOn(page), !saved, 'nothing was read back, so the default holds');
  // Saving here must not write the empty folder over the stored one.
  await flipSound(page);
  await sleep(1500);
  assert.equal(await pageEval(page, () => window.brimvault.syncs), 0);
  await waitFor(page, () => document.getElementById('toast').hidden, { timeout: 15000 });
  await browser.close();

  browser = await s.launch({ profile });
  page = await s.page(browser, 'back');
  await openGame(page, server.url);
  assert.equal(await soundOn(page), saved, 'the earlier save survived the refused visit');
  assert.equal(await pageEval(page, () => document.getElementById('toast').hidden), true, 'no notice when storage works');
});

browserTest('the back key on the home screen ends the game with thanks, and Play again starts it anew', needsSite, async (t, s) => {
  const server = await s.serve();
  const browser = await s.launch();
  const page = await s.page(browser);
  await openGame(page, server.url);
  await mainScene(page);
  // The back key waits out the home screen's fade-in, as a tap does: press until it lands.
  let msg = null;
  for (let i = 0; i < 20 && !msg; i++) {
    await page.keyboard.press('Escape');
    msg = await waitMessage(page, 'exit', 1000).catch(() => null);
  }
  assert.ok(msg, 'the back key on the home screen ended the game');
  assert.match(msg.title, /thanks for playing/i);
  assert.equal(msg.button, 'Play again');
  await Promise.all([page.waitForNavigation({ waitUntil: 'domcontentloaded' }), page.click('#message-button')]);
  await waitFirstFrame(page);
  assert.equal(await pageMessage(page), null);
});

browserTest("a phone's back button leaves a floor for home and keeps the page", needsSite, async (t, s) => {
  const server = await s.serve();
  const browser = await s.launch();
  const page = await s.page(browser);
  await openGame(page, server.url + '?seed=7');
  await startFloor(page);
  const address = page.url();
  // As the back key, it waits out a fade: pressed until the game is home.
  let home = false;
  for (let i = 0; i < 20 && !home; i++) {
    await pageEval(page, () => history.back());
    await sleep(700);
    const state = await pageEval(page, () => window.brimvault.state());
    home = !!state && !state.GameLayer && [1, 'HOME'].includes(state.GameManager?.GameState);
  }
  assert.ok(home, 'the back button took the game from the floor to the home screen');
  assert.equal(page.url(), address, 'the page stayed where it was');
  assert.equal(await pageMessage(page), null, 'the game is still running');
});

browserTest('only a seed of digits in the address reaches the game', needsSite, async (t, s) => {
  const server = await s.serve();
  const browser = await s.launch();
  const cases = [
    ['?seed=7', ['--seed', '7']],
    ['?seed=0042&x=1', ['--seed', '0042']],
    ['?seed=', []],
    ['?seed=-3', []],
    ['?seed=7a', []],
    ['?seed=1%20', []],
    ['?x=7', []],
  ];
  for (const [query, extra] of cases) {
    const context = await browser.createBrowserContext();
    const page = await s.page(context, query);
    await page.goto(server.url + query, { waitUntil: 'domcontentloaded' });
    const { args, lang } = await pageEval(page, () => ({ args: window.Module.arguments, lang: navigator.language }));
    // After what the address passes on, the language the browser reads in.
    assert.deepEqual(args, ['--data-dir', '/userdata', ...extra, '--lang', lang], query);
    await context.close();
  }
});

browserTest("the browser's wish for reduced motion reaches the game after the language", needsSite, async (t, s) => {
  const server = await s.serve();
  const browser = await s.launch();
  for (const [wish, extra] of [['no-preference', []], ['reduce', ['--reduced-motion']]]) {
    const context = await browser.createBrowserContext();
    const page = await s.page(context, wish);
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: wish }]);
    await page.goto(server.url + '?seed=3', { waitUntil: 'domcontentloaded' });
    const { args, lang } = await pageEval(page, () => ({ args: window.Module.arguments, lang: navigator.language }));
    assert.deepEqual(args, ['--data-dir', '/userdata', '--seed', '3', '--lang', lang, ...extra], wish);
    // The game takes the flag and plays on.
    await waitFirstFrame(page);
    assert.equal(await pageMessage(page), null, wish);
    await context.close();
  }
});

// Records the page's calls of bv_web_set_hidden in window.__hiddenCalls, without changing
// what they do. emscripten binds an export on its first call by assigning it again, so the
// watch sits in a property that takes the new binding as the function to pass calls to.
function watchSetHidden() {
  window.__hiddenCalls = [];
  let real = window.Module._bv_web_set_hidden;
  Object.defineProperty(window.Module, '_bv_web_set_hidden', {
    configurable: true,
    get: () => (h) => (window.__hiddenCalls.push(h), real(h)),
    set: (f) => {
      real = f;
    },
  });
  return window.brimvault.syncs;
}

browserTest('a hidden page pauses the game and flushes its storage at once', needsSite, async (t, s) => {
  const server = await s.serve();
  const browser = await s.launch();
  const page = await s.page(browser);
  await openGame(page, server.url);
  await mainScene(page);
  const calls = await pageEval(page, watchSetHidden);
  const other = await s.page(browser, 'other');
  await other.bringToFront();
  await waitFor(page, (n) => document.visibilityState === 'hidden' && window.brimvault.syncs > n, { timeout: 10000 }, calls);
  await page.bringToFront();
  await waitFor(page, () => document.visibilityState === 'visible' && window.__hiddenCalls.join() === '1,0', { timeout: 10000 });
});

browserTest('an error after the first frame stops the game behind an error screen', needsSite, async (t, s) => {
  const server = await s.serve();
  const browser = await s.launch();
  const page = await s.page(browser);
  await openGame(page, server.url);
  await pageEval(page, watchSetHidden);
  await pageEval(page, () => {
    setTimeout(() => {
      throw new TypeError('something broke mid-game');
    });
  });
  const msg = await waitMessage(page, 'error', 10000);
  assert.match(msg.title, /went wrong/i);
  assert.match(msg.text, /something broke mid-game/);
  assert.equal(msg.button, 'Try again');
  assert.ok(msg.covers && msg.buttonShown);
  assert.deepEqual(await pageEval(page, () => window.__hiddenCalls), [1], 'the game was paused and muted');
});

browserTest('the page offers an installable portrait app with both icon sizes', needsSite, async (t, s) => {
  const server = await s.serve();
  const browser = await s.launch();
  const page = await s.page(browser);
  await openGame(page, server.url);
  const cdp = await page.createCDPSession();
  const { errors, data } = await cdp.send('Page.getAppManifest');
  assert.deepEqual(errors, [], 'Chromium read the manifest without complaint');
  const m = JSON.parse(data);
  assert.equal(m.name, 'Brimvault');
  assert.equal(m.display, 'standalone');
  assert.equal(m.orientation, 'portrait');
  for (const { src, sizes } of m.icons) {
    const r = await fetch(new URL(src, server.url));
    assert.equal(r.status, 200, src);
    const png = decodePng(Buffer.from(await r.arrayBuffer()));
    assert.equal(`${png.width}x${png.height}`, sizes, src);
  }
  assert.deepEqual(m.icons.map((i) => i.sizes).sort(), ['192x192', '512x512']);
  const head = await pageEval(page, () => ({
    theme: document.querySelector('meta[name="theme-color"]')?.content,
    touchIcon: document.querySelector('link[rel="apple-touch-icon"]')?.getAttribute('href'),
  }));
  assert.equal(head.theme, m.theme_color);
  assert.ok(m.icons.some((i) => i.src === head.touchIcon), 'the home-screen icon on iOS is one of the app icons');
});
