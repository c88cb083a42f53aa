// The site once visited, in Debian's Chromium, on a plain static host (the service worker's own case):
//   node offline_test.mjs SITE_DIR TILES_JSON CASE
// CASE is one of
//   offline  after one visit the page, and the installed app's start address, run without the network
//   update   a new build uploaded to the host is taken whole at the visit after the one that found it, and
//            one uploaded only in part is not taken at all
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';
import { checker, launchChromium, runCase, startPlainServer, until } from './servers.mjs';
import { loadTiles, untilFirstPicture } from './program.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [siteDir, tilesJson, which] = process.argv.slice(2);
if (!siteDir || !tilesJson || !which) {
  console.error('usage: node offline_test.mjs SITE_DIR TILES_JSON CASE');
  process.exit(2);
}
const reference = loadTiles(tilesJson);
const {check, finish} = checker(`offline test, ${which}`);
const work = mkdtempSync(join(tmpdir(), 'vexlora-sites-'));

// The build the page runs: the version its index.html carries, and what of build B it shows (B's page.css
// sets a custom property, B's vexlora.js a global).
const shownBuild = (page) => page.evaluate(() => ({
  version: document.documentElement.dataset.build,
  css: getComputedStyle(document.documentElement).getPropertyValue('--test-build').trim(),
  script: window.vexloraTestBuild || '',
}));

// The builds the service worker keeps whole, by the names of their caches.
const keptBuilds = (page) => page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('vexlora-')).map((n) => n.slice(8)));

// A visit: load the page and wait for the program's first picture.
async function visit(page, url) {
  await page.goto(url);
  await untilFirstPicture(page, reference);
}

// Waits until the service worker that serves the page has finished with a build: `version` is cached and active.
async function untilActive(page, version) {
  await until(`build ${version} kept and active`, () => page.evaluate(async (v) => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active || registration.installing || registration.waiting) return false;
    return (await caches.keys()).includes('vexlora-' + v);
  }, version), 30000);
}

const siteFiles = ['start.js', 'page.css', 'manifest.webmanifest', 'favicon.png', 'icon-192.png', 'icon-512.png',
                   'vexlora.js', 'vexlora.wasm', 'vexlora.worker.js'];

// Build B: the same site with a changed style sheet and script, stamped again as the build does.
function makeBuildB() {
  const b = join(work, 'b');
  cpSync(siteDir, b, {recursive: true});
  writeFileSync(join(b, 'page.css'), readFileSync(join(b, 'page.css'), 'utf8') + '\n:root { --test-build: B; }\n');
  writeFileSync(join(b, 'vexlora.js'), readFileSync(join(b, 'vexlora.js'), 'utf8') + '\nif (typeof window === "object") window.vexloraTestBuild = "B";\n');
  execFileSync(process.execPath, [join(here, '../../web/stamp_site.mjs'), b, join(here, '../../web'), ...siteFiles], {stdio: 'ignore'});
  return b;
}
const versionOf = (dir) => /data-build="([0-9a-f]+)"/.exec(readFileSync(join(dir, 'index.html'), 'utf8'))[1];

const cases = {
  async offline() {
    const host = await startPlainServer(siteDir);
    const browser = await launchChromium();
    try {
      const {page, context} = browser;
      await visit(page, host.url);
      const version = versionOf(siteDir);
      await untilActive(page, version);
      check(true, `after the first visit build ${version} is kept`);
      // Without the network: the browser offline and the host gone. (A count of the host's requests would
      // also count what the browser asks for itself, such as its check for a newer service worker, which
      // the page's emulated offline state does not cover and whose moment is the browser's.)
      await context.setOffline(true);
      await host.stop();
      await visit(page, host.url);
      check(await page.evaluate(() => window.crossOriginIsolated === true), 'without the network and its host the page loads, isolated, and runs');
      const manifest = JSON.parse(readFileSync(join(siteDir, 'manifest.webmanifest'), 'utf8'));
      await visit(page, new URL(manifest.start_url, host.url).href);
      check(true, `the installed app's start address (${manifest.start_url}) runs without the network`);
      await context.setOffline(false);
    } finally {
      await browser.close();
      await host.stop();
    }
  },

  async update() {
    const a = join(work, 'a');
    cpSync(siteDir, a, {recursive: true});
    const b = makeBuildB();
    const [versionA, versionB] = [versionOf(a), versionOf(b)];
    // B uploaded in part: its page, service worker and style sheet, with A's program still on the host.
    const half = join(work, 'half');
    cpSync(a, half, {recursive: true});
    for (const file of ['index.html', 'service-worker.js', 'page.css']) cpSync(join(b, file), join(half, file));

    const host = await startPlainServer(a);
    const browser = await launchChromium();
    try {
      const {page} = browser;
      await visit(page, host.url);
      await untilActive(page, versionA);
      check((await shownBuild(page)).version === versionA, `the first visit runs build A (${versionA})`);

      host.setFolder(half);
      await visit(page, host.url);
      // The browser looks for a new service worker after a visit, at a moment of its own; the test asks for the
      // check as well, so as not to wait on that moment. B's worker then fails on A's program, which it asks
      // for as B's.
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()).catch(() => {}));
      await until('B\'s service worker to ask for B\'s program', () => host.requests.includes(`/vexlora.js?v=${versionB}`), 30000)
        .catch(() => {});
      await until('the check for a new build to end', () => page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return !registration.installing;
      }), 30000);
      await visit(page, host.url);
      let shown = await shownBuild(page);
      check(shown.version === versionA && shown.css === '' && shown.script === '',
            `with B uploaded in part the page still runs A whole: ${JSON.stringify(shown)}`);
      check(host.requests.includes(`/vexlora.js?v=${versionB}`), 'the browser found B\'s service worker, which asked for B\'s program');
      check(!(await keptBuilds(page)).includes(versionB), 'and B, which the host does not have whole, is not kept');

      host.setFolder(b);
      await visit(page, host.url);
      shown = await shownBuild(page);
      check(shown.version === versionA && shown.script === '', 'the visit that finds build B whole still runs A, from the cache');
      await untilActive(page, versionB);
      await visit(page, host.url);
      shown = await shownBuild(page);
      check(shown.version === versionB && shown.css === 'B' && shown.script === 'B',
            `the next visit runs build B whole, its page, style sheet and program: ${JSON.stringify(shown)}`);
      const resources = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
      const stray = resources.filter((name) => /[?&]v=/.test(name) && !name.includes('v=' + versionB));
      check(stray.length === 0, 'every file that page asked for is of build B' + (stray.length ? ': ' + stray.join(' ') : ''));
      check(!(await keptBuilds(page)).includes('unstamped'), 'no unstamped build is kept');
    } finally {
      await browser.close();
      await host.stop();
    }
  },
};

await runCase(cases, which, check);
rmSync(work, {recursive: true, force: true});
process.exit(finish());
