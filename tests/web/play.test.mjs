// The built game in a phone-sized Chromium, played by touch.
import assert from 'node:assert/strict';

import {
  browserTest,
  clearFloor,
  gameState,
  needsSite,
  nextFloor,
  openGame,
  pageEval,
  pageMessage,
  phone,
  playState,
  PlayState,
  startFloor,
  summary,
  waitFirstFrame,
  waitFor,
  waitState,
  mainScene,
} from './browser.mjs';
import { colourStats, decodePng } from './png.mjs';

// A drawn play screen has pictures everywhere: many colours, none covering most of it, and
// so in each quarter (a game drawn at the wrong scale leaves a corner or a side empty).
function assertDrawnAllOver(png) {
  const quarters = { 'top left': [0, 0], 'top right': [0.5, 0], 'bottom left': [0, 0.5], 'bottom right': [0.5, 0.5] };
  const whole = colourStats(png);
  assert.ok(whole.distinct > 1000, `a drawn play screen has many colours, this one ${whole.distinct}`);
  for (const [name, [left, top]] of Object.entries(quarters)) {
    const q = colourStats(png, { left, top, right: left + 0.5, bottom: top + 0.5 });
    assert.ok(q.distinct > 100 && q.topShare < 0.6, `the ${name} quarter of the screen is bare: ${JSON.stringify(q)}`);
  }
}

browserTest('a finger taps Play, stops the dice and hurts the monster, with sound on after the tap', needsSite, async (t, s) => {
  const server = await s.serve();
  const browser = await s.launch();
  const page = await s.page(browser);
  await openGame(page, server.url + '?seed=7');

  // The game sizes its canvas to the whole screen, in device pixels.
  const canvas = await pageEval(page, () => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, left: r.left, top: r.top };
  });
  assert.ok(Math.abs(canvas.cssW - phone.width) <= 1 && Math.abs(canvas.cssH - phone.height) <= 1, JSON.stringify(canvas));
  assert.ok(canvas.left <= 0 && canvas.top <= 0, JSON.stringify(canvas));
  assert.ok(Math.abs(canvas.w - phone.width * phone.deviceScaleFactor) <= 2, `canvas is ${canvas.w} px wide for ${canvas.cssW} CSS px`);

  const audioState = () =>
    pageEval(page, () => (window.Module.SDL2 && window.Module.SDL2.audioContext ? window.Module.SDL2.audioContext.state : 'none'));
  assert.notEqual(await audioState(), 'running', 'no sound before the first tap, as on a phone');

  await startFloor(page);
  const before = await gameState(page);
  assert.ok(before.Monster && before.Monster.HP > 0, JSON.stringify(summary(before)));
  const startHp = before.Monster.HP;

  const at = await pageEval(page, () => window.brimvault.locate('DicePan'));
  assert.ok(at, 'the dice pan is on screen while the dice roll');
  await page.touchscreen.tap(at.x, at.y);
  await waitState(page, (st) => st.Monster && st.Monster.HP < startHp, { timeout: 20000, what: 'the monster to lose hit points' });

  assert.equal(await audioState(), 'running', 'the taps started the sound');

  const shot = decodePng(await page.screenshot({ type: 'png' }));
  assert.equal(shot.width, Math.round(phone.width * phone.deviceScaleFactor));
  assertDrawnAllOver(shot);
  assert.equal(await pageMessage(page), null, 'no page message covers the game');
  assert.equal(await pageEval(page, () => document.getElementById('loading').hidden), true, 'the loading screen is gone');
  assert.ok((await gameState(page)).GameLayer, 'still on the play screen');
});

browserTest('a cleared floor and the dice stocks are still there after a reload', needsSite, async (t, s) => {
  const server = await s.serve();
  const browser = await s.launch();
  const page = await s.page(browser);
  await openGame(page, server.url + '?seed=3');
  const fresh = await mainScene(page);
  assert.equal(fresh.CurFloor, 1, 'a new profile starts on floor 1');

  await startFloor(page);
  const syncsBefore = await pageEval(page, () => window.brimvault.syncs);
  await clearFloor(page);
  const cleared = (await gameState(page)).GameManager;
  assert.equal(cleared.CurFloor, 2, 'the popup moved the climb to floor 2');
  await waitFor(page, (n) => window.brimvault.syncs > n, { timeout: 5000 }, syncsBefore);
  assert.equal(await pageEval(page, () => window.brimvault.lastSyncError), null);
  await nextFloor(page);
  // Whatever moving on saved is flushed within a second.
  await waitFor(page, () => !window.brimvault.syncPending, { timeout: 2000, what: 'the saves to be flushed' });
  const kept = (await gameState(page)).GameManager;

  await page.reload({ waitUntil: 'domcontentloaded' });
  await waitFirstFrame(page);
  const back = await mainScene(page);
  assert.equal(back.CurFloor, 2, 'the reloaded game resumes the climb on floor 2');
  assert.equal(back.DoubleDice, kept.DoubleDice, 'silver dice stock kept');
  assert.equal(back.TripleDice, kept.TripleDice, 'gold dice stock kept');
  assert.equal(await pageEval(page, () => window.brimvault.storage), 'indexeddb');

  // And the kept floor is the one that is played.
  await startFloor(page);
  assert.equal((await gameState(page)).GameManager.CurFloor, 2);
  assert.equal(playState(await gameState(page)), PlayState.ROLL);
});

browserTest('without WebGL the game still draws its play screen, in software', needsSite, async (t, s) => {
  const server = await s.serve();
  const browser = await s.launch({ args: ['--disable-3d-apis'] });
  const page = await s.page(browser);
  await openGame(page, server.url + '?seed=7');
  assert.equal(await pageEval(page, () => window.Module.bvNoWebGL), true, 'the page told the game there is no WebGL');
  await startFloor(page);
  assertDrawnAllOver(decodePng(await page.screenshot({ type: 'png' })));
  assert.equal(await pageMessage(page), null);
});
