// Keeps one build's files on the device, so the game starts offline and an update swaps
// every file at once. The build replaces @BUILD_ID@ with a hash of the built files, so a
// new build is a new worker with a new cache.
'use strict';

const CACHE_PREFIX = 'brimvault-';
const CACHE = CACHE_PREFIX + '@BUILD_ID@';
const PRECACHE = [
  './',
  'index.html',
  'app.js',
  'style.css',
  'manifest.webmanifest',
  'title-logo.svg',
  'title-dice.svg',
  'brimvault.js',
  'brimvault.wasm',
  'brimvault.data',
  'icons/icon-192.png',
  'icons/icon-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      // Revalidated rather than fetched blind: right after a first visit the browser holds
      // these already and the server answers 304. One missing file fails the install and
      // leaves the previous version in charge.
      await cache.addAll(PRECACHE.map((url) => new Request(url, { cache: 'no-cache' })));
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      const names = await caches.keys();
      await Promise.all(names.filter((n) => n.startsWith(CACHE_PREFIX) && n !== CACHE).map((n) => caches.delete(n)));
      await self.clients.claim();
    })(),
  );
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  if (url.origin !== self.location.origin) return;
  if (req.mode === 'navigate') {
    event.respondWith(navigate(req, url));
    return;
  }
  if (req.headers.has('range')) return;
  event.respondWith(cacheFirst(req));
});

async function cacheFirst(req) {
  const cache = await caches.open(CACHE);
  const hit = await cache.match(req);
  return hit || fetch(req);
}

// The game is one page: its address, with or without index.html or ?seed=…, is that page.
async function navigate(req, url) {
  const cache = await caches.open(CACHE);
  const scope = new URL(self.registration.scope).pathname;
  if (url.pathname === scope || url.pathname === scope + 'index.html') {
    const hit = await cache.match('index.html');
    if (hit) return hit;
  }
  try {
    return await fetch(req);
  } catch (err) {
    const hit = await cache.match('index.html');
    if (hit) return hit;
    throw err;
  }
}
