// The site's own service worker. It does two things for the page:
// - it sends every file of the site with the two headers that let the page run threads
//   (Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy), so the site runs on a host that does not
//   send them itself;
// - it keeps the build's files together in one cache named after the build, so the page starts without the
//   network once it has been visited, and a page never mixes files of two builds.
// The page asks for the files of its build as NAME?v=BUILD (index.html and start.js stamp that in). Pages
// start from the cache, without waiting for the network; meanwhile the browser looks for a new service
// worker, which is a new build: it is installed only once every one of its files is on the host as built,
// and the visit after that starts with it.
'use strict';

const Build = {version: 'unstamped', files: {}};  // the build's version and files, stamped by web/stamp_site.mjs

const Prefix = 'vexlora-';
const Isolating = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
};
// The cache entry that records when a build's cache was completed, to tell the newest older build.
const InstalledAt = 'installed-at';

const scope = () => self.registration.scope;
const fileUrl = (file) => new URL(file, scope()).href;

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// A file of this build as the host has it, or an error when the host holds another build's file (a new
// build half uploaded, or an old copy in a cache between): then this build is not installed at all.
async function fetchOfThisBuild(file) {
  const url = fileUrl(file) + '?v=' + Build.version;
  for (const cache of ['default', 'reload']) {
    const response = await fetch(url, {cache});
    if (!response.ok) throw new Error(`${file}: the host answered ${response.status}`);
    if (await sha256(await response.clone().arrayBuffer()) === Build.files[file]) return response;
  }
  throw new Error(`${file} on the host is not the one of build ${Build.version}`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(Object.keys(Build.files).map(async (file) => [file, await fetchOfThisBuild(file)]));
    const cache = await caches.open(Prefix + Build.version);
    await Promise.all(responses.map(([file, response]) => cache.put(fileUrl(file), response)));
    await cache.put(fileUrl(InstalledAt), new Response(String(Date.now())));
    // Pages that started with an older build go on asking for its files by version, which its cache keeps.
    await self.skipWaiting();
  })());
});

// This build and the newest before it stay (a page may still be loading with that one); older builds go.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const others = [];
    for (const name of await caches.keys()) {
      if (!name.startsWith(Prefix) || name === Prefix + Build.version) continue;
      const stamp = await (await caches.open(name)).match(fileUrl(InstalledAt));
      others.push({name, at: stamp ? Number(await stamp.text()) : 0});
    }
    others.sort((a, b) => b.at - a.at);
    await Promise.all(others.slice(1).map(({name}) => caches.delete(name)));
    await self.clients.claim();
  })());
});

// The same response with the two headers added. Redirects and other sites' opaque answers cannot be
// rebuilt, and need no headers of ours.
function isolated(response) {
  if (response.type === 'opaque' || response.type === 'opaqueredirect' || response.status === 0) return response;
  const headers = new Headers(response.headers);
  for (const [name, value] of Object.entries(Isolating)) headers.set(name, value);
  return new Response(response.body, {status: response.status, statusText: response.statusText, headers});
}

// The site's file that a request of this origin names ('index.html' for the site's own address), or null.
function siteFile(url) {
  if (!url.href.startsWith(scope())) return null;
  return url.pathname.slice(new URL(scope()).pathname.length) || 'index.html';
}

async function fromCache(version, file) {
  const cache = await caches.open(Prefix + version);
  return cache.match(fileUrl(file));
}

async function answer(request) {
  const url = new URL(request.url);
  const file = siteFile(url);
  if (file !== null) {
    // The page itself is this build's; any other file is of the build that the request names.
    const version = request.mode === 'navigate' ? Build.version : url.searchParams.get('v') || Build.version;
    const kept = await fromCache(version, file);
    if (kept) return isolated(kept);
  }
  return isolated(await fetch(request));
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
