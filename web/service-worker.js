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

async function fromNetworkElseCopy(request) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request);
    if (response.ok)
      await cache.put(request, response.clone());
    return response;
  } catch (offline) {
    // The page's address may carry options (?state-lines): any of them is
    // the one page.
    const copy = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
    if (copy)
      return copy;
    throw offline;
  }
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin)
    return;
  event.respondWith(fromNetworkElseCopy(event.request));
});
