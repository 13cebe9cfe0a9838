// The game's offline copy: every file of one build in one cache named after the build, so a second visit
// plays with the network cut. The build writes this file into the site with its name and files filled in
// (StampServiceWorker.cmake): the name is made from the files' contents, so a rebuilt game is a new worker.
//
// After a rebuild, the next visit still plays the build in the cache (whole: the program and its content
// never mix two builds) while the new worker downloads the new build into a cache of its own. The new
// worker takes over once no page of the old one is open (a reload keeps the old one; closing the game and
// opening it again does not), so the visit after that plays the new build, and the old cache is deleted.
'use strict';

const BUILD = '@ROLLBOMB_BUILD@';
const FILES = '@ROLLBOMB_SITE_FILES@'.split(' ');
// Caches belong to the whole origin: the scope in the name keeps copies served at two paths apart.
const PREFIX = 'rollbomb ' + self.registration.scope + ' ';
const CACHE = PREFIX + BUILD;

function address(file) {
    return new URL(file, self.registration.scope).href;
}

self.addEventListener('install', event => {
    // Revalidated, not reloaded: right after a first visit the browser's own cache answers "unchanged".
    const requests = FILES.map(file => new Request(address(file), {cache: 'no-cache'}));
    event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(requests)));
});

self.addEventListener('activate', event => {
    const old = name => name.startsWith(PREFIX) && name !== CACHE;
    event.waitUntil(caches.keys()
                        .then(names => Promise.all(names.filter(old).map(name => caches.delete(name))))
                        .then(() => self.clients.claim()));
});

// The page itself at any address parameter (?level=Level3 ...) is the cached index.html.
function cacheKey(request) {
    const target = new URL(request.url);
    const scope = new URL(self.registration.scope);
    const page = target.pathname === scope.pathname || target.pathname === scope.pathname + 'index.html';
    return request.mode === 'navigate' && page ? address('index.html') : request;
}

// What the build holds comes from the cache; anything else (a recording beside the page) from the network.
self.addEventListener('fetch', event => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    event.respondWith(caches.open(CACHE)
                          .then(cache => cache.match(cacheKey(request)))
                          .then(hit => hit || fetch(request)));
});
