// Screenshots of the browser edition on a phone, for the gallery: the loading screen, the home
// screen, a floor being played and the floor cleared. Not a test.
//   node tests/web/shots.mjs OUTDIR
import { mkdirSync } from 'node:fs';
import path from 'node:path';

import { Session, clearFloor, locate, openGame, sleep, startFloor, waitFirstFrame } from './browser.mjs';

const out = path.resolve(process.argv[2] || 'build/web/shots');
mkdirSync(out, { recursive: true });
const session = new Session('shots');
try {
  const server = await session.serve();
  const browser = await session.launch();
  const page = await session.page(browser, 'shots');
  // The loading screen stays up only while the files arrive: held there by a slow network.
  const cdp = await page.createCDPSession();
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40, downloadThroughput: 400000, uploadThroughput: 100000 });
  await page.goto(server.url + '?seed=7');
  await sleep(2500);
  await page.screenshot({ path: path.join(out, '1-loading.png') });
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await waitFirstFrame(page);
  await sleep(3000);
  await page.screenshot({ path: path.join(out, '2-home.png') });
  await startFloor(page);
  const pan = await locate(page, 'DicePan');
  if (pan) await page.touchscreen.tap(pan.x, pan.y);
  await sleep(1200);
  await page.screenshot({ path: path.join(out, '3-play.png') });
  await clearFloor(page);
  await sleep(1500);
  await page.screenshot({ path: path.join(out, '4-cleared.png') });
  console.log(`shots: 4 screenshots in ${out}`);
} catch (e) {
  for (const line of session.logs) console.error(line);
  throw e;
} finally {
  await session.close();
}
