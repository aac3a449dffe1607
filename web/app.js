// The page's half of the browser edition: it sets up Module for brimvault.js (canvas,
// arguments, the saved-progress folder in IndexedDB, the loading bar), keeps a second copy
// from starting, and says in words whatever goes wrong. The game calls back through the
// Module.bv* hooks; tests and tools reach the game through window.brimvault.
'use strict';

(function () {
  const TEXT = {
    storage: "Progress can't be kept in this browser. You can still play.",
    busy: 'Brimvault is already open in another tab or window. Close it there to play here.',
  };
  const LOCK_NAME = 'brimvault-user-folder';
  const USER_DIR = '/userdata';
  const SYNC_DELAY_MS = 200;
  // IndexedDB that never answers is as good as none; the game must not wait on it forever.
  const STORAGE_TIMEOUT_MS = 10000;
  const TOAST_MS = 5000;

  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const loading = $('loading');

  let runtimeReady = false; // the exports can be called
  let ended = false; // bvExit or a fault: the game is over in this page
  let shownMessage = null;
  let storageOk = false; // only a folder that was read back from IndexedDB is ever written to it
  let toastShown = false;

  const bv = (window.brimvault = {
    firstFrameAt: null,
    syncs: 0,
    lastSyncError: null,
    storage: 'pending', // 'indexeddb' once read back, 'memory' when progress can't be kept
    started: false, // brimvault.js was added
    noWebGL: false,
    swReady: null,
    state,
    locate,
    // A save not yet flushed to IndexedDB.
    get syncPending() {
      return !!syncTimer || syncRunning;
    },
  });

  // ---- what the game is asked through its exports ----

  function state() {
    if (!runtimeReady || typeof Module._bv_web_state !== 'function') return null;
    const ptr = Module._bv_web_state();
    return ptr ? JSON.parse(Module.UTF8ToString(ptr)) : null;
  }

  function locate(name) {
    if (!runtimeReady || typeof Module.ccall !== 'function') return null;
    const text = Module.ccall('bv_web_locate', 'string', ['string'], [String(name)]);
    return text ? JSON.parse(text) : null;
  }

  let lastHidden = null;
  function setHidden(hidden) {
    if (!runtimeReady || ended || hidden === lastHidden) return;
    if (typeof Module._bv_web_set_hidden !== 'function') return;
    lastHidden = hidden;
    try {
      Module._bv_web_set_hidden(hidden ? 1 : 0);
    } catch (e) {
      console.warn('[page] bv_web_set_hidden failed:', e);
    }
  }

  // ---- messages ----

  function showMessage({ kind, title, text, detail, button = 'Try again', onButton = () => location.reload() }) {
    if (shownMessage) return;
    shownMessage = kind;
    const box = $('message');
    box.dataset.kind = kind;
    box.classList.toggle('over-game', bv.firstFrameAt !== null);
    $('message-title').textContent = title;
    $('message-text').textContent = text;
    const d = $('message-detail');
    d.textContent = detail || '';
    d.hidden = !detail;
    const b = $('message-button');
    b.textContent = button;
    b.onclick = onButton;
    box.hidden = false;
    loading.hidden = true;
    hideToast();
    try {
      b.focus({ preventScroll: true });
    } catch {}
  }

  // The game's keyboard handler sits on the window and swallows Enter and Space; a message
  // on screen takes them first.
  window.addEventListener(
    'keydown',
    (e) => {
      if (!shownMessage || (e.key !== 'Enter' && e.key !== ' ')) return;
      e.preventDefault();
      e.stopImmediatePropagation();
      if (!e.repeat) $('message-button').click();
    },
    true,
  );

  let toastTimer = 0;
  function showToast(text) {
    const t = $('toast');
    t.textContent = text;
    t.classList.remove('fading');
    t.hidden = false;
    clearTimeout(toastTimer);
    toastTimer = setTimeout(() => {
      t.classList.add('fading');
      toastTimer = setTimeout(hideToast, 450);
    }, TOAST_MS);
  }
  function hideToast() {
    clearTimeout(toastTimer);
    $('toast').hidden = true;
  }

  function storageProblem(why) {
    console.warn('[page] saved progress is not kept:', why);
    if (toastShown || shownMessage) return;
    toastShown = true;
    showToast(TEXT.storage);
  }

  // ---- faults, in words ----

  function reasonText(reason) {
    if (reason == null) return '';
    if (typeof reason === 'string') return reason;
    if (reason instanceof Error || (reason && typeof reason.message === 'string'))
      return reason.message ? `${reason.name && reason.name !== 'Error' ? reason.name + ': ' : ''}${reason.message}` : String(reason);
    try {
      return String(reason);
    } catch {
      return 'unknown error';
    }
  }

  function isExitStatus(reason) {
    return reason === 'unwind' || (reason && reason.name === 'ExitStatus');
  }

  const DOWNLOAD_PATTERNS = [
    /NetworkError for: (\S+)/i,
    /^[^:]* : (\S*brimvault\.\w+)/, // the file packager: "Not Found : http://…/brimvault.data"
    /(wasm) binary file/i,
    /fetching of the (wasm)/i,
    /Failed to fetch/i,
  ];

  function downloadedFile(text) {
    for (const re of DOWNLOAD_PATTERNS) {
      const m = re.exec(text);
      if (m) {
        const name = (m[1] || '').split('/').pop().split('?')[0];
        if (name === 'wasm') return 'brimvault.wasm';
        return /^brimvault\.\w+$/.test(name) ? name : 'a game file';
      }
    }
    return null;
  }

  // Asks the server once more, to say what was wrong with a file that did not arrive.
  async function whyNotDownloaded(file) {
    if (!navigator.onLine) return `${file}: this device is offline`;
    try {
      const r = await fetch(file, { method: 'HEAD', cache: 'no-store' });
      if (!r.ok) return `${file}: the server answered ${r.status}${r.statusText ? ' ' + r.statusText : ''}`;
      return `${file}: the download broke off`;
    } catch {
      return `${file}: no connection to the server`;
    }
  }

  function fault(reason, where) {
    if (isExitStatus(reason)) return;
    const text = reasonText(reason);
    console.error(`[page] ${where}:`, reason);
    if (ended || shownMessage) return;
    ended = true;
    // Whatever is left of the game stops making noise behind the message.
    try {
      if (runtimeReady && typeof Module._bv_web_set_hidden === 'function') Module._bv_web_set_hidden(1);
    } catch {}

    const file = bv.firstFrameAt === null ? downloadedFile(text) : null;
    if (file) {
      const msg = {
        kind: 'error',
        title: "The game couldn't be downloaded",
        text: "Some of the game's files did not arrive. Check your connection, then try again.",
        detail: file === 'a game file' ? text : `${file}: the download failed`,
      };
      showMessage(msg);
      whyNotDownloaded(file === 'a game file' ? 'brimvault.data' : file).then((d) => {
        if (file !== 'a game file') $('message-detail').textContent = d;
      });
      return;
    }
    if (/out of memory|Cannot enlarge memory|OOM/i.test(text)) {
      showMessage({
        kind: 'error',
        title: 'The game ran out of memory',
        text: 'Close some other tabs or apps, then try again. Your saved progress is kept.',
        detail: text,
      });
      return;
    }
    showMessage({
      kind: 'error',
      title: 'Something went wrong',
      text:
        bv.firstFrameAt === null
          ? "Brimvault couldn't start because of an error. Try again; your saved progress is kept."
          : 'The game stopped because of an error. Try again; your saved progress is kept.',
      detail: text.slice(0, 300),
    });
  }

  window.addEventListener('error', (e) => {
    // Failed images and the like report here too (capture only); the script has its own.
    if (e.target && e.target !== window) return;
    fault(e.error !== undefined && e.error !== null ? e.error : e.message, 'uncaught error');
  });
  window.addEventListener('unhandledrejection', (e) => {
    // A browser saying no to a request (sound before a tap, say) is not the game failing.
    if (typeof DOMException !== 'undefined' && e.reason instanceof DOMException) {
      console.warn('[page] refused by the browser:', e.reason);
      return;
    }
    fault(e.reason, 'unhandled rejection');
  });

  // ---- saved progress in IndexedDB ----

  let syncTimer = 0;
  let syncRunning = false;
  let syncAgain = false;

  function requestSync(now) {
    if (!storageOk || !runtimeReady) return;
    if (syncRunning) {
      syncAgain = true;
      return;
    }
    if (now) {
      clearTimeout(syncTimer);
      syncTimer = 0;
      runSync();
    } else if (!syncTimer) {
      syncTimer = setTimeout(() => {
        syncTimer = 0;
        runSync();
      }, SYNC_DELAY_MS);
    }
  }

  function runSync() {
    if (syncRunning) {
      syncAgain = true;
      return;
    }
    syncRunning = true;
    syncAgain = false;
    const done = (err) => {
      syncRunning = false;
      if (err) {
        bv.lastSyncError = reasonText(err) || 'IndexedDB refused the write';
        storageProblem(bv.lastSyncError);
      } else {
        bv.lastSyncError = null;
        bv.syncs += 1;
      }
      if (syncAgain) {
        syncAgain = false;
        runSync();
      }
    };
    try {
      Module.FS.syncfs(false, done);
    } catch (e) {
      done(e);
    }
  }

  function mountUserData() {
    const FS = Module.FS;
    if (!FS) {
      bv.storage = 'memory';
      storageProblem('Module.FS is not exported');
      return;
    }
    try {
      FS.mkdir(USER_DIR);
    } catch (e) {
      // Already there is fine; anything else and the game makes do.
      if (!FS.analyzePath || !FS.analyzePath(USER_DIR).exists) console.warn('[page] mkdir', USER_DIR, e);
    }
    const idbfs = FS.filesystems && FS.filesystems.IDBFS;
    if (!idbfs) {
      bv.storage = 'memory';
      storageProblem('IDBFS is not linked in');
      return;
    }
    try {
      FS.mount(idbfs, {}, USER_DIR);
    } catch (e) {
      bv.storage = 'memory';
      storageProblem(e);
      return;
    }
    Module.addRunDependency('userdata');
    let settled = false;
    const settle = (err) => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      if (err) {
        // The folder stays as it is in memory, and nothing is ever written back: a write
        // from an empty folder would wipe what an earlier visit saved.
        bv.storage = 'memory';
        storageProblem(reasonText(err) || 'IndexedDB refused');
      } else {
        bv.storage = 'indexeddb';
        storageOk = true;
      }
      // Never from inside preRun itself, where a refusal answers at once.
      setTimeout(() => Module.removeRunDependency('userdata'), 0);
    };
    const timer = setTimeout(() => settle(new Error('IndexedDB did not answer')), STORAGE_TIMEOUT_MS);
    try {
      FS.syncfs(true, settle);
    } catch (e) {
      settle(e);
    }
  }

  // ---- loading bar ----

  const progress = { data: 0, depsMax: 0, depsLeft: 0, shown: 0, label: 'Loading…' };
  const fill = loading.querySelector('.fill');
  const statusLine = loading.querySelector('.status');
  const bar = loading.querySelector('.bar');

  function mb(bytes) {
    return (bytes / 1048576).toFixed(1);
  }

  function drawProgress() {
    const deps = progress.depsMax ? (progress.depsMax - progress.depsLeft) / progress.depsMax : 0;
    const f = Math.min(1, 0.03 + 0.8 * progress.data + 0.17 * deps);
    // The bar never runs backwards, whatever order the pieces report in.
    progress.shown = Math.max(progress.shown, f);
    fill.style.transform = `scaleX(${progress.shown.toFixed(3)})`;
    bar.setAttribute('aria-valuenow', String(Math.round(progress.shown * 100)));
    statusLine.textContent = progress.label;
  }

  function setStatus(text) {
    text = String(text || '');
    const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
    if (m) {
      const loaded = Number(m[1]);
      const total = Number(m[2]);
      if (total > 0) {
        progress.data = Math.min(1, loaded / total);
        progress.label = `Downloading… ${mb(loaded)} of ${mb(total)} MB`;
      }
    } else if (text === '' || /^Running/i.test(text)) {
      progress.data = 1;
      progress.label = 'Starting…';
    } else if (/^Downloading/i.test(text)) {
      progress.label = 'Downloading…';
    } else if (/^Preparing/i.test(text)) {
      progress.label = 'Preparing…';
    }
    drawProgress();
  }

  function monitorRunDependencies(left) {
    progress.depsMax = Math.max(progress.depsMax, left);
    progress.depsLeft = left;
    drawProgress();
  }

  // ---- the hooks the game calls ----

  function bvFirstFrame() {
    if (bv.firstFrameAt !== null) return;
    bv.firstFrameAt = performance.now();
    progress.label = 'Starting…';
    progress.data = 1;
    progress.depsLeft = 0;
    drawProgress();
    tabNote('bv-reloaded-for-update', null);
    loading.classList.add('done');
    setTimeout(() => {
      loading.hidden = true;
    }, 300);
    registerServiceWorker();
    catchBackButton();
  }

  // A phone's back button (or gesture) goes back in the page's history, which would leave the
  // game. One entry of our own in front of the page turns it into the game's back key, as
  // Escape is on the desktop: it closes a popup, leaves a floor, or quits from home.
  function catchBackButton() {
    if (typeof Module._bv_web_back !== 'function') return;
    history.pushState({ brimvault: true }, '');
    window.addEventListener('popstate', () => {
      if (ended) return;
      Module._bv_web_back();
      history.pushState({ brimvault: true }, '');
    });
  }

  function bvSaved() {
    requestSync(false);
  }

  function bvExit(code, message) {
    code = Number(code) || 0;
    if (shownMessage) return;
    ended = true;
    // What was just saved must reach IndexedDB before the player reloads.
    if (storageOk && runtimeReady) requestSync(true);
    if (code === 0) {
      showMessage({
        kind: 'exit',
        title: 'Thanks for playing!',
        text: 'Your climb is saved. Come back to the tower any time.',
        button: 'Play again',
      });
    } else {
      showMessage({
        kind: 'error',
        title: 'The game had to stop',
        text: message ? String(message) : 'Something went wrong inside the game.',
        detail: `exit code ${code}`,
      });
    }
  }

  // ---- no second copy on the same saved progress ----

  function withLock(start) {
    if (!navigator.locks || typeof navigator.locks.request !== 'function') {
      console.warn('[page] no Web Locks here: starting without the one-copy check');
      start();
      return;
    }
    // A reload can ask before the page it replaces has let go, so a refusal is believed
    // only after a few more tries.
    const retries = [150, 350, 700];
    const attempt = () =>
      navigator.locks
        .request(LOCK_NAME, { ifAvailable: true }, (lock) => {
          if (!lock) {
            if (retries.length) {
              setTimeout(attempt, retries.shift());
              return;
            }
            console.warn('[page] another copy holds', LOCK_NAME);
            showMessage({ kind: 'busy', title: 'Already playing', text: TEXT.busy });
            return;
          }
          start();
          // Held for as long as this page lives.
          return new Promise(() => {});
        })
        .catch((e) => {
          console.warn('[page] the one-copy check failed; starting anyway:', e);
          if (!bv.started) start();
        });
    attempt();
  }

  // ---- small things a phone needs ----

  function hasWebGL() {
    for (const type of ['webgl2', 'webgl']) {
      try {
        const gl = document.createElement('canvas').getContext(type);
        if (gl) {
          const lose = gl.getExtension('WEBGL_lose_context');
          if (lose) lose.loseContext();
          return true;
        }
      } catch {}
    }
    return false;
  }

  const probe = $('safe-probe');
  const safeArea = { top: 0, bottom: 0 };
  function readSafeArea() {
    const cs = getComputedStyle(probe);
    safeArea.top = parseFloat(cs.paddingTop) || 0;
    safeArea.bottom = parseFloat(cs.paddingBottom) || 0;
  }

  function blockBrowserGestures() {
    const stop = (e) => {
      if (e.cancelable) e.preventDefault();
    };
    for (const type of ['gesturestart', 'gesturechange', 'gestureend', 'contextmenu', 'dblclick', 'dragstart'])
      document.addEventListener(type, stop, { passive: false });
    // An error's technical line may be copied into a bug report; nothing else is text.
    document.addEventListener('selectstart', (e) => {
      const el = e.target && e.target.nodeType === 1 ? e.target : e.target && e.target.parentElement;
      if (!(el && el.closest('.detail'))) stop(e);
    });
    // The canvas's own touches belong to the game, which cancels them itself; elsewhere
    // a drag must not scroll or bounce the page.
    document.addEventListener(
      'touchmove',
      (e) => {
        if (e.target !== canvas && e.cancelable) e.preventDefault();
      },
      { passive: false },
    );
  }

  // Browsers keep sound off until a tap; SDL's AudioContext may not exist yet on the first.
  function unlockAudioOnGesture() {
    const types = ['pointerdown', 'touchend', 'mousedown', 'keydown'];
    const opts = { capture: true, passive: true };
    const off = () => types.forEach((t) => window.removeEventListener(t, tryResume, opts));
    function tryResume() {
      const ctx = Module.SDL2 && Module.SDL2.audioContext;
      if (!ctx) return;
      if (ctx.state === 'running') return off();
      if (ctx.state === 'closed') return;
      ctx.resume().then(
        () => {
          if (ctx.state === 'running') off();
        },
        () => {},
      );
    }
    types.forEach((t) => window.addEventListener(t, tryResume, opts));
  }

  // ---- service worker: offline play and clean updates ----

  // sessionStorage, which a locked-down browser may refuse outright. Reads return the value;
  // writes (value given, null to remove) return whether they took.
  function tabNote(key, value) {
    try {
      if (value === undefined) return sessionStorage.getItem(key);
      if (value === null) sessionStorage.removeItem(key);
      else sessionStorage.setItem(key, value);
      return true;
    } catch {
      return value === undefined ? null : false;
    }
  }

  let swResolve;
  bv.swReady = new Promise((resolve) => {
    swResolve = resolve;
  });
  const swUsable = 'serviceWorker' in navigator && /^https?:$/.test(location.protocol) && window.isSecureContext;
  if (!swUsable) swResolve(null);

  function registerServiceWorker() {
    if (!swUsable) return;
    navigator.serviceWorker
      .register('sw.js')
      // Ask for a new build on every visit: the browser on its own may wait a day.
      .then((reg) => reg.update().catch(() => {}))
      .catch((e) => {
        console.warn('[page] service worker not registered:', e);
        swResolve(null);
      });
    navigator.serviceWorker.ready.then((reg) => swResolve(reg.active || null));
  }

  if (swUsable) {
    // Already installed: it serves this visit, so it is ready now.
    if (navigator.serviceWorker.controller) navigator.serviceWorker.ready.then((reg) => swResolve(reg.active || null));
    // A new version took over while this page was still loading the old one's files:
    // start again on one version's files rather than a mix of two.
    const hadController = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (!hadController || bv.firstFrameAt !== null || ended) return;
      if (tabNote('bv-reloaded-for-update')) return;
      if (!tabNote('bv-reloaded-for-update', '1')) return;
      console.info('[page] a new version took over while loading: starting again on its files');
      location.reload();
    });
  }

  // ---- start ----

  function gameArguments() {
    const args = ['--data-dir', USER_DIR];
    const seed = new URLSearchParams(location.search).get('seed');
    if (seed !== null && /^\d+$/.test(seed)) args.push('--seed', seed);
    // The language the browser reads in ("pt-BR", "ja"): the game takes a tag as a locale.
    if (typeof navigator.language === 'string' && /^[A-Za-z0-9-]{2,35}$/.test(navigator.language))
      args.push('--lang', navigator.language);
    // The player's "reduce motion" setting of the phone or the desktop, as the browser tells it.
    if (typeof window.matchMedia === 'function' && window.matchMedia('(prefers-reduced-motion: reduce)').matches)
      args.push('--reduced-motion');
    return args;
  }

  const Module = (window.Module = {
    canvas,
    arguments: gameArguments(),
    preRun: [mountUserData],
    print: (...a) => console.log(...a),
    printErr: (...a) => console.warn(...a),
    setStatus,
    monitorRunDependencies,
    onAbort: (what) => fault(what, 'abort'),
    onRuntimeInitialized: () => {
      runtimeReady = true;
    },
    postRun: [
      () => {
        if (document.visibilityState === 'hidden') setHidden(true);
      },
    ],
    onExit: (code) => {
      // Only when the game left without saying goodbye through bvExit.
      if (!shownMessage) bvExit(code, code ? `The game ended with code ${code}.` : '');
    },
    bvFirstFrame,
    bvSaved,
    bvExit,
    bvSafeArea: safeArea,
  });

  function start() {
    if (bv.started) return;
    bv.started = true;
    if (typeof WebAssembly !== 'object') {
      showMessage({
        kind: 'error',
        title: "This browser can't run Brimvault",
        text: 'The game needs WebAssembly, which this browser lacks or has turned off. Try an up-to-date browser.',
      });
      return;
    }
    if (!hasWebGL()) {
      Module.bvNoWebGL = true;
      bv.noWebGL = true;
      console.warn('[page] no WebGL here: the game draws in software');
    }
    const s = document.createElement('script');
    s.src = 'brimvault.js';
    s.async = true;
    s.onerror = () => {
      if (shownMessage) return;
      ended = true;
      showMessage({
        kind: 'error',
        title: "The game couldn't be downloaded",
        text: "Some of the game's files did not arrive. Check your connection, then try again.",
        detail: 'brimvault.js: the download failed',
      });
      whyNotDownloaded('brimvault.js').then((d) => ($('message-detail').textContent = d));
    };
    document.body.appendChild(s);
  }

  readSafeArea();
  for (const type of ['resize', 'orientationchange']) window.addEventListener(type, readSafeArea);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', readSafeArea);

  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') {
      setHidden(true);
      requestSync(true);
    } else {
      setHidden(false);
    }
  });
  window.addEventListener('pagehide', () => {
    setHidden(true);
    requestSync(true);
  });
  window.addEventListener('pageshow', (e) => {
    if (e.persisted && document.visibilityState === 'visible') setHidden(false);
  });

  blockBrowserGestures();
  unlockAudioOnGesture();
  drawProgress();
  withLock(start);
})();
