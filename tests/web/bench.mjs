// The browser edition's benchmark (not a test): download size, time to the first frame,
// frame times on a floor, and the wasm heap after a climb.
//
//   node tests/web/bench.mjs            (BV_WEB_SITE=DIR to measure another build;
//                                        BV_BENCH_SECONDS caps the climb, default 420)
import { existsSync } from 'node:fs';
import path from 'node:path';

import { startServer } from '../../web/serve.mjs';
import {
  clearFloor,
  gameState,
  locate,
  nextFloor,
  openGame,
  pageEval,
  playState,
  PlayState,
  Session,
  siteDir,
  sleep,
  startFloor,
  summary,
  waitFirstFrame,
} from './browser.mjs';

const BUDGET_BYTES = 6 * 1024 * 1024;
const LOADS = 5;
const FLOORS = 10;
const CLIMB_SECONDS = Number(process.env.BV_BENCH_SECONDS || 420);

const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
const ms = (n) => (n == null || Number.isNaN(n) ? 'n/a' : `${Number(n).toFixed(1)} ms`);
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
};

// The server in this process, so every byte it sends (to the page and to the service
// worker's precache alike) can be counted on its sockets.
async function countingServer() {
  const started = await startServer({ root: siteDir, port: 0 });
  const sockets = new Set();
  let closedBytes = 0;
  started.server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => {
      closedBytes += s.bytesWritten;
      sockets.delete(s);
    });
  });
  return {
    url: started.url,
    sent: () => closedBytes + [...sockets].reduce((n, s) => n + s.bytesWritten, 0),
    stop: () => started.server.closeAll(),
  };
}

async function firstVisitTransfer(session, server) {
  const browser = await session.launch();
  const page = await session.page(browser, 'transfer');
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: false });
  const requests = new Map();
  let total = 0;
  cdp.on('Network.responseReceived', (e) => requests.set(e.requestId, { url: e.response.url, encoding: e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'] }));
  const perFile = new Map();
  cdp.on('Network.loadingFinished', (e) => {
    total += e.encodedDataLength;
    const r = requests.get(e.requestId);
    const name = r ? new URL(r.url).pathname.slice(1) || '(page)' : '?';
    perFile.set(name, { bytes: (perFile.get(name)?.bytes || 0) + e.encodedDataLength, gzip: r?.encoding === 'gzip' });
  });
  const before = server.sent();
  await openGame(page, server.url);
  const worker = await pageEval(page, () => window.brimvault.swReady.then((w) => !!w));
  await sleep(1000);
  const result = { page: total, server: server.sent() - before, perFile, worker };
  await browser.close();
  return result;
}

async function firstFrameTimes(session, server) {
  const browser = await session.launch();
  const times = [];
  for (let i = 0; i < LOADS; i++) {
    // A new context is a new profile: nothing cached, nothing installed.
    const context = await browser.createBrowserContext();
    const page = await session.page(context, `load ${i + 1}`);
    await page.goto(server.url, { waitUntil: 'domcontentloaded' });
    await waitFirstFrame(page);
    times.push(await pageEval(page, () => window.brimvault.firstFrameAt));
    await context.close();
  }
  await browser.close();
  return times;
}

// Past the game-over popup's interstitial, the continue button and its video, back to rolling;
// false when the game offers no continue.
// The stand-in's rewarded video counts as watched after 5 s of real time.
const REWARDED_MS = 6500;

async function continueFloor(page) {
  const deadline = Date.now() + 60000;
  while (Date.now() < deadline) {
    const s = await gameState(page);
    if (playState(s) === PlayState.ROLL) return true;
    // An ad on screen covers the popup: close it first. A rewarded video closed before its
    // countdown ends pays nothing, so the video the continue asked for is watched to the end.
    const close = await locate(page, 'AdClose');
    const cont = close ? null : await locate(page, 'ContinueAD');
    const at = close || cont;
    if (at) await page.touchscreen.tap(at.x, at.y);
    await sleep(cont ? REWARDED_MS : close ? 500 : 2000);
  }
  return false;
}

async function playFigures(session, server) {
  const browser = await session.launch();
  const page = await session.page(browser, 'play');
  await openGame(page, server.url + '?seed=3');
  await startFloor(page);
  // A few seconds of a floor's usual business: tumbling, stopping, flying dice; counted from
  // the floor's start, so that the start-up's loading is not among them.
  const restartFrames = () => pageEval(page, () => window.Module._bv_web_restart_frames());
  await restartFrames();
  await sleep(4000);
  const onFloor = (await gameState(page)).frames;
  await restartFrames();

  const start = Date.now();
  const heaps = [(await gameState(page)).heap_bytes];
  let floors = 0;
  let continues = 0;
  let stoppedBy = `the ${FLOORS}-floor goal`;
  while (floors < FLOORS) {
    if ((Date.now() - start) / 1000 > CLIMB_SECONDS) {
      stoppedBy = `the ${CLIMB_SECONDS} s limit`;
      break;
    }
    try {
      const left = () => Math.max(10000, CLIMB_SECONDS * 1000 - (Date.now() - start));
      await clearFloor(page, { timeout: left() }).catch(async (e) => {
        // Out of rolls: the game offers one continue for a rewarded video, as a player would take.
        if (!/was lost/.test(e.message) || !(await continueFloor(page))) throw e;
        continues += 1;
        await clearFloor(page, { timeout: left() });
      });
      floors += 1;
      heaps.push((await gameState(page)).heap_bytes);
      if (floors < FLOORS) await nextFloor(page);
    } catch (e) {
      stoppedBy = e.message.split('\n')[0];
      break;
    }
  }
  const end = await gameState(page);
  const heap = end.heap_bytes ?? (await pageEval(page, () => window.Module.HEAPU8.length));
  const result = { onFloor, afterClimb: end.frames, floors, reached: summary(end).CurFloor, heap, heaps, continues, stoppedBy, seconds: (Date.now() - start) / 1000 };
  await browser.close();
  return result;
}

async function main() {
  if (!existsSync(path.join(siteDir, 'brimvault.wasm'))) {
    console.error(`no built game in ${siteDir}: build it with scripts/web.sh --build`);
    process.exit(1);
  }
  const session = new Session('bench');
  const server = await countingServer();
  try {
    console.log(`Measuring ${siteDir}\n`);
    const transfer = await firstVisitTransfer(session, server);
    const loads = await firstFrameTimes(session, server);
    const play = await playFigures(session, server);

    const rows = [
      ['first visit download (page, as sent)', mb(transfer.page), `budget ${mb(BUDGET_BYTES)}: ${transfer.page <= BUDGET_BYTES ? 'within' : 'OVER'}`],
      ['  all bytes the server sent', mb(transfer.server), 'includes headers and the service worker\'s precache'],
      ['first frame, median of 5 fresh loads', ms(median(loads)), loads.map((t) => t.toFixed(0)).join(' / ') + ' ms'],
      ['frame time on floor 1: median', ms(play.onFloor?.median_ms), `p99 ${ms(play.onFloor?.p99_ms)}, ${play.onFloor?.count ?? '?'} frames`],
      ['frame time on floor 1: longest', ms(play.onFloor?.longest_ms), 'from the floor\'s start'],
      ['frames over the climb: median / longest', `${ms(play.afterClimb?.median_ms)} / ${ms(play.afterClimb?.longest_ms)}`, `p99 ${ms(play.afterClimb?.p99_ms)}, floor changes included`],
      [`wasm heap after ${play.floors} floor(s)`, mb(play.heap), `now on floor ${play.reached}; ${play.continues} continue(s); ${play.seconds.toFixed(0)} s; stopped by ${play.stoppedBy}`],
    ];
    rows.push(['  wasm heap floor by floor', '', play.heaps.map((h) => (h / 1048576).toFixed(0)).join(' / ') + ' MB (start, then after each cleared floor)']);
    const w0 = Math.max(...rows.map((r) => r[0].length));
    const w1 = Math.max(...rows.map((r) => r[1].length));
    for (const [a, b, c] of rows) console.log(`${a.padEnd(w0)}  ${b.padStart(w1)}  ${c}`);

    console.log('\nfirst visit, per file (bytes on the wire):');
    const files = [...transfer.perFile.entries()].sort((a, b) => b[1].bytes - a[1].bytes);
    for (const [name, { bytes, gzip }] of files) console.log(`  ${name.padEnd(28)} ${String(bytes).padStart(10)}${gzip ? '  gzip' : ''}`);
  } finally {
    await session.close();
    await server.stop();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
