// web/serve.py as a host for the site, seen from Debian's Chromium and from a plain HTTP client:
//   node serve_test.mjs SITE_DIR TILES_JSON
// The files come compressed as the browser accepts them (brotli, else gzip, else as they are), with their
// types and the two isolating headers; a second visit asks only for the page again, answered "not modified",
// and takes every other file from the browser's cache.
import { request } from 'node:http';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { checker, launchChromium, startSiteServer } from './servers.mjs';
import { loadTiles, untilFirstPicture } from './program.mjs';

const [siteDir, tilesJson] = process.argv.slice(2);
if (!siteDir || !tilesJson) {
  console.error('usage: node serve_test.mjs SITE_DIR TILES_JSON');
  process.exit(2);
}
const reference = loadTiles(tilesJson);
const {check, finish} = checker('serve test');

function get(url, headers) {
  return new Promise((resolve, reject) => {
    request(url, {headers}, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks)}));
    }).on('error', reject).end();
  });
}

const Types = {'index.html': 'text/html', 'start.js': 'text/javascript', 'page.css': 'text/css',
               'vexlora.js': 'text/javascript', 'vexlora.wasm': 'application/wasm', 'vexlora.worker.js': 'text/javascript'};
const server = await startSiteServer(siteDir, {log: true});
// The service worker would answer the second visit itself: here the host's own caching is looked at.
const browser = await launchChromium({serviceWorkers: 'block'});
try {
  const {page} = browser;
  const responses = new Map();
  page.on('response', async (r) => {
    const name = new URL(r.url()).pathname.slice(1) || 'index.html';
    responses.set(name, {url: r.url(), headers: await r.allHeaders()});
  });
  await page.goto(server.url);
  await untilFirstPicture(page, reference);
  for (const [file, type] of Object.entries(Types)) {
    const r = responses.get(file);
    if (!check(r !== undefined, `${file} was loaded`)) continue;
    check((r.headers['content-type'] || '').startsWith(type), `${file} comes as ${type} (${r.headers['content-type']})`);
    check(r.headers['content-encoding'] === 'br', `${file} comes compressed with brotli (${r.headers['content-encoding']})`);
    check(r.headers['cross-origin-opener-policy'] === 'same-origin' && r.headers['cross-origin-embedder-policy'] === 'require-corp',
          `${file} comes with both isolating headers`);
    const cache = r.headers['cache-control'] || '';
    if (file === 'index.html') {
      check(cache === 'no-cache', `the page itself is asked for again at each visit (${cache})`);
    } else {
      check(/[?&]v=/.test(r.url) && cache.includes('immutable') && cache.includes('max-age=31536000'),
            `${file} is asked for with its build's version and kept (${cache})`);
    }
  }

  server.log.length = 0;
  await page.goto(server.url);
  await untilFirstPicture(page, reference);
  const asked = server.log.slice();
  check(asked.length === 1 && /^GET \/ HTTP\/1\.1 304$/.test(asked[0]),
        `a second visit asks only for the page, answered "not modified": ${asked.join(', ')}`);

  // Clients that take gzip only, or nothing compressed.
  const wasm = readFileSync(join(siteDir, 'vexlora.wasm'));
  const gz = await get(new URL('vexlora.wasm', server.url), {'Accept-Encoding': 'gzip'});
  check(gz.headers['content-encoding'] === 'gzip' && gunzipSync(gz.body).equals(wasm), 'a client that takes gzip gets the file with gzip');
  const plain = await get(new URL('vexlora.wasm', server.url), {});
  check(plain.headers['content-encoding'] === undefined && plain.body.equals(wasm), 'a client that takes nothing compressed gets the file as it is');
  check(plain.headers['vary'] === 'Accept-Encoding', 'the answer varies by Accept-Encoding, for caches between');
  // The service worker asks for the page with the version too: a host may have a newer page by then.
  const html = await get(new URL('index.html?v=0', server.url), {});
  check(html.headers['cache-control'] === 'no-cache', `the page is never kept, with a version or not (${html.headers['cache-control']})`);
} catch (e) {
  check(false, e.message);
} finally {
  await browser.close();
  server.stop();
}
process.exit(finish());
