// The service worker: after one visit the game starts with no network at all.
import assert from 'node:assert/strict';
import { copyFileSync, readdirSync, readFileSync, symlinkSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { browserTest, needsSite, openGame, pageEval, siteDir, waitFirstFrame, waitFor } from './browser.mjs';

browserTest('after one visit the game starts again offline, from the service worker', needsSite, async (t, s) => {
  const server = await s.serve();
  const browser = await s.launch();
  const page = await s.page(browser);
  await openGame(page, server.url + '?seed=5');
  const worker = await pageEval(page, () => window.brimvault.swReady.then((w) => (w ? w.state : null)));
  assert.ok(worker === 'activated' || worker === 'activating', `the worker is ${worker}`);
  const caches = await pageEval(page, async () => {
    const names = await caches.keys();
    const cache = await caches.open(names.find((n) => n.startsWith('brimvault-')));
    return { names, urls: (await cache.keys()).map((r) => new URL(r.url).pathname) };
  });
  assert.equal(caches.names.filter((n) => n.startsWith('brimvault-')).length, 1, caches.names.join(', '));
  assert.doesNotMatch(caches.names[0], /@BUILD_ID@/, 'the build put its id into the cache name');
  for (const f of ['/', '/index.html', '/app.js', '/brimvault.js', '/brimvault.wasm', '/brimvault.data', '/manifest.webmanifest'])
    assert.ok(caches.urls.includes(f), `${f} is precached (${caches.urls.join(' ')})`);

  // No server and no network: everything must come from the device.
  await server.stop();
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'domcontentloaded' });
  await waitFirstFrame(page);
  const from = await pageEval(page, () => ({
    controlled: !!navigator.serviceWorker.controller,
    args: window.Module.arguments,
    lang: navigator.language,
  }));
  assert.ok(from.controlled, 'the offline page is served by the worker');
  assert.deepEqual(from.args.slice(-4), ['--seed', '5', '--lang', from.lang], 'the address with its query still opens the game');

  // A fresh tab on another address of the game works offline too.
  const other = await s.page(browser, 'second');
  await other.setOfflineMode(true);
  await page.close();
  await other.goto(server.url + 'index.html', { waitUntil: 'domcontentloaded' });
  await waitFirstFrame(other);
});

browserTest('a new build takes over from the cached one and leaves no old files behind', needsSite, async (t, s) => {
  // A site of our own to rebuild in place: links to the built files, with the two that a
  // rebuild changes here copied.
  const root = s.tempDir('bv-site-');
  for (const f of readdirSync(siteDir)) {
    if (f === 'sw.js' || f === 'index.html') copyFileSync(path.join(siteDir, f), path.join(root, f));
    else symlinkSync(path.join(siteDir, f), path.join(root, f));
  }
  const server = await s.serve(root);
  const browser = await s.launch();
  const page = await s.page(browser);
  await openGame(page, server.url);
  await pageEval(page, () => window.brimvault.swReady);
  const cacheNames = () => pageEval(page, async () => (await caches.keys()).filter((n) => n.startsWith('brimvault-')));
  const [oldCache] = await cacheNames();

  const sw = readFileSync(path.join(root, 'sw.js'), 'utf8');
  const oldId = oldCache.slice('brimvault-'.length);
  assert.ok(sw.includes(oldId), 'the worker names its cache after the build');
  writeFileSync(path.join(root, 'sw.js'), sw.replaceAll(oldId, oldId + 'next'));
  const html = readFileSync(path.join(root, 'index.html'), 'utf8');
  writeFileSync(path.join(root, 'index.html'), html.replace('<head>', '<head>\n<meta name="bv-build" content="next">'));

  // The visit after the rebuild still shows the old page and fetches the new build behind it.
  // A running game in software GL keeps the browser too busy to finish that, as a slow phone
  // might; the player switching away lets it through.
  await page.reload({ waitUntil: 'domcontentloaded' });
  await waitFirstFrame(page);
  const other = await s.page(browser, 'other');
  await other.bringToFront();
  await waitFor(page, (id) => caches.keys().then((k) => k.filter((n) => n.startsWith('brimvault-')).join() === 'brimvault-' + id), { timeout: 30000, what: 'the old cache to go' }, oldId + 'next');
  await page.bringToFront();
  // The visit after that runs the new build.
  await page.reload({ waitUntil: 'domcontentloaded' });
  await waitFirstFrame(page);
  assert.equal(await pageEval(page, () => document.querySelector('meta[name="bv-build"]')?.content), 'next');
  assert.deepEqual(await cacheNames(), ['brimvault-' + oldId + 'next']);
});
