// The app's service worker: keeps the app's shell (the page, its code, the
// fonts, the settings, the icons) and the pictures the app has shown, so
// that the app starts without a network and then tells that it has none.
// Only the app's own files under its folder are kept: the API (/parse,
// /relay, /geocode, ...) and every request that is not a GET go to the
// network untouched and are never stored.
'use strict';
// Stamped by the build with a digest of the app's files: a new build is a
// new worker, which drops the old caches.
const VERSION = 'development';
const SHELL = `shell-${VERSION}`;
const PICTURES = `pictures-${VERSION}`;
const scope = new URL(self.registration.scope);
const shellFiles = [
  '', 'index.html', 'guardapp.js', 'guardapp.wasm', 'manifest.webmanifest', 'image-sizes.json',
  'app-settings.json', 'icons/icon-192.png', 'icons/icon-512.png',
  'resources/fonts/Roboto-Thin.ttf', 'resources/fonts/FuturaLT.otf', 'resources/Lumo_intro_2.mp4',
].map((file) => new URL(file, scope).href);

function inScope(url) {
  return url.origin === scope.origin && url.pathname.startsWith(scope.pathname);
}

function isResource(url) {
  return url.pathname.startsWith(`${scope.pathname}resources/`);
}

// A video under resources/: its player asks for ranges of it.
function isVideo(url) {
  return isResource(url) && /\.(mp4|webm|m4v)$/i.test(url.pathname);
}

// Pictures and fonts under resources/.
function isPicture(url) {
  return isResource(url) && !isVideo(url);
}

// The answer to a "Range: bytes=A-B" request (or "A-", "-N") cut from the
// whole file; the whole file when the request asks no range.
async function ranged(request, whole) {
  const range = /^bytes=(\d*)-(\d*)$/.exec(request.headers.get('range') || '');
  if (!range || (range[1] === '' && range[2] === '')) return whole;
  const body = await whole.blob();
  const last = body.size - 1;
  const start = range[1] === '' ? Math.max(0, body.size - Number(range[2])) : Number(range[1]);
  const end = range[1] === '' || range[2] === '' ? last : Math.min(Number(range[2]), last);
  if (start > end) return new Response(null, { status: 416, headers: { 'Content-Range': `bytes */${body.size}` } });
  return new Response(body.slice(start, end + 1), {
    status: 206,
    headers: {
      'Content-Type': whole.headers.get('Content-Type') || 'video/mp4',
      'Content-Range': `bytes ${start}-${end}/${body.size}`,
      'Content-Length': String(end - start + 1),
      'Accept-Ranges': 'bytes',
    },
  });
}

// A video from the shell's copy, kept whole on first use.
async function video(request) {
  const cache = await caches.open(SHELL);
  let whole = await cache.match(request.url);
  if (!whole) {
    const answer = await fetch(request.url);
    if (!answer.ok || answer.status !== 200) return answer;
    await cache.put(request.url, answer.clone());
    whole = answer;
  }
  return ranged(request, whole);
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(SHELL).then((cache) => cache.addAll(shellFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== SHELL && name !== PICTURES)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The shell from the network when there is one (a new build shows at
// once), else from the cache; a picture from the cache, else the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || !inScope(url)) return;
  if (isVideo(url)) {
    event.respondWith(video(request));
    return;
  }
  if (request.headers.has('range')) return;
  if (isPicture(url)) {
    event.respondWith(caches.open(PICTURES).then((cache) => cache.match(request).then((kept) => kept
      || fetch(request).then((answer) => {
        if (answer.ok && answer.status === 200) cache.put(request, answer.clone());
        return answer;
      }))));
    return;
  }
  event.respondWith(fetch(request).then((answer) => {
    if (answer.ok && answer.status === 200 && shellFiles.includes(url.href.split('?')[0])) {
      const copy = answer.clone();
      caches.open(SHELL).then((cache) => cache.put(url.href.split('?')[0], copy));
    }
    return answer;
  }, () => caches.open(SHELL).then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => kept || Response.error())));
});

// The pictures the page loaded before this worker took it over.
self.addEventListener('message', (event) => {
  const urls = event.data && Array.isArray(event.data.keep) ? event.data.keep : [];
  const wanted = urls.map((href) => new URL(href, scope)).filter((url) => inScope(url) && isPicture(url));
  event.waitUntil(caches.open(PICTURES).then((cache) => Promise.all(wanted.map((url) =>
    cache.match(url.href).then((kept) => kept || cache.add(url.href).catch(() => {}))))));
});
