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

// --- Push while the page is away -------------------------------------------
// A Web Push message from the backend is {seq, data}: the relay's seq of the
// push and its data. Its notification says what the app's own alert says
// for its kind (else the push's own title and text); while a page of the app
// is shown, its relay hands the push over and nothing is shown here.
const ALERTS = {
  newjob: ['Job Notification', 'A new job has been posted'],
  cancelledjob: ['Job Cancellation', 'A job you were scheduled for has been cancelled'],
  guardapprove: ['Approved!', 'Congratulations, you have been approved, you can now accept any jobs available.'],
  carddeclined: ['Card Declined',
    'Your card was declined for an upcoming event. Add a working card within 24 hours or the event will be cancelled.'],
};

function appPages() {
  return self.clients.matchAll({ type: 'window', includeUncontrolled: true })
    .then((pages) => pages.filter((page) => inScope(new URL(page.url))));
}

// What the push shows, or null for nothing.
function notificationOf(message) {
  if (!message || typeof message !== 'object') return null;
  const data = message.data && typeof message.data === 'object' && !Array.isArray(message.data) ? message.data : {};
  const text = (value) => (typeof value === 'string' ? value : '');
  const own = ALERTS[data.custom];
  const body = own ? own[1] : text(data.alert);
  const title = own ? own[0] : text(data.title) || body;
  if (!title) return null;
  const seq = Number.isSafeInteger(message.seq) && message.seq > 0 ? message.seq : 0;
  return {
    title,
    options: {
      body,
      tag: seq ? `push-${seq}` : undefined,
      icon: new URL('icons/icon-192.png', scope).href,
      data: { seq, data, alert: text(data.alert) },
    },
  };
}

self.addEventListener('push', (event) => {
  let message = null;
  try {
    message = event.data ? event.data.json() : null;
  } catch (error) {
    message = null;
  }
  const shown = notificationOf(message);
  if (!shown) return;
  event.waitUntil(appPages().then((pages) => {
    if (pages.some((page) => page.visibilityState === 'visible')) return undefined;
    return self.registration.showNotification(shown.title, shown.options);
  }));
});

// A tap: an open page of the app is shown and handed the notification; else
// the app opens with it (?notification=<its data>&pushSeq=<its seq>).
self.addEventListener('notificationclick', (event) => {
  event.notification.close();
  const tap = event.notification.data || {};
  event.waitUntil(appPages().then((pages) => {
    const page = pages.find((one) => one.visibilityState === 'visible') || pages[0];
    if (page) {
      page.postMessage({ notificationTapped: tap });
      return page.focus ? page.focus().catch(() => {}) : undefined;
    }
    const url = new URL(scope.href);
    url.searchParams.set('notification', JSON.stringify(tap.data || {}));
    if (tap.seq) url.searchParams.set('pushSeq', String(tap.seq));
    return self.clients.openWindow(url.href);
  }));
});
