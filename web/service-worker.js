// The page's worker: keeps a copy of every file the page needs, so that it
// plays offline after the first visit. The network comes first, so that a
// new release is played as soon as it is served; the copy is the fallback.
'use strict';

const CACHE = 'kravolt-@PROJECT_VERSION@';
const PAGE_FILES = [
  './',
  'index.html',
  'kravolt.js',
  'offline.js',
  'kravolt.webmanifest',
  'icon_game_192.png',
  'icon_game_512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(PAGE_FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

// Copies kept by other releases are dropped.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('kravolt-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

const KEPT = new Set(PAGE_FILES.map((f) => new URL(f, self.registration.scope).href));

// A file is kept under its address without options: the page's address
// may carry some (?state-lines), and any of them is the one page.
async function fromNetworkElseCopy(request, key) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request);
    if (response.ok)
      await cache.put(key, response.clone());
    return response;
  } catch (offline) {
    const copy = await cache.match(key);
    if (copy)
      return copy;
    throw offline;
  }
}

// Only the page's own files: anything else beside it is no business of
// the page's copy.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  url.search = '';
  if (event.request.method !== 'GET' || !KEPT.has(url.href))
    return;
  event.respondWith(fromNetworkElseCopy(event.request, url.href));
});
