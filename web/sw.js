// KLOB's service worker: the page, the game and its images kept for playing
// offline, and the music as each track is first fetched. Each build has its
// own cache, named by its version; the page asks for the game's files with
// that version in their names, so a new build never mixes with an old one,
// and the old cache goes once the new build's worker has taken over.
'use strict';

var VERSION = '@KLOB_VERSION@';
var CACHE = 'klob-' + VERSION;
var FILES = [
  @KLOB_FILES@
];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES);
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('klob-') === 0 && name !== CACHE;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

function keep(request, response) {
  if (response && response.ok && response.type === 'basic') {
    var copy = response.clone();
    caches.open(CACHE).then(function (cache) { cache.put(request, copy); });
  }
  return response;
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
    return;
  // The page itself from the network when there is one, so that a new
  // build is found; the kept page when not.
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).then(function (response) {
      return keep(request, response);
    }).catch(function () {
      return caches.open(CACHE).then(function (cache) {
        return cache.match(request, {ignoreSearch: true}).then(function (hit) {
          return hit || cache.match('./');
        });
      });
    }));
    return;
  }
  // Everything else as kept, else fetched and kept.
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request).then(function (hit) {
      return hit || fetch(request).then(function (response) {
        return keep(request, response);
      });
    });
  }));
});
