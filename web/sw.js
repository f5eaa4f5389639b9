// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The service worker: keeps the page, its worker and the WebAssembly module
// so the page opens and calculates without a network, and at once on a
// network that answers slowly or never. Every file comes from the copy
// kept for this build; the build's files are fetched and kept when the
// service worker installs, each build in a cache of its own (its name
// carries a digest of the files, filled in when the page is built), and
// the caches of other builds go when it takes over. The browser looks for
// a new sw.js on every visit, in the background; a new build, once kept,
// is what the next visit shows.
'use strict';
const CACHE = 'gazety-page-@GAZETY_PAGE_BUILD@';
// Every file of the page (web/CMakeLists.txt's list, filled in with the
// digest).
const FILES = ['./', @GAZETY_PAGE_FILE_LIST@];

self.addEventListener('install', (event) => {
  // Fresh from the server, not from the browser's HTTP cache.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('gazety-page') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(event.request, { ignoreSearch: true });
    return kept || fetch(event.request);
  })());
});
