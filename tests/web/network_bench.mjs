// How long a first visit waits for the first picture, on loopback and on an emulated slow 4G link (Chromium's
// own preset: 562.5 ms round trip, 1.44 Mbit/s down, 675 kbit/s up), in Debian's Chromium:
//   node tests/web/network_bench.mjs [SITE_DIR] [VISITS]
// SITE_DIR is the measuring build's site (build-wasm/em/measure-site/), served by web/serve.py; each visit is a
// first one, in a fresh profile (nothing cached, no service worker yet). Prints the median and range over
// VISITS (5) visits per link. A measurement, not a test.
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, startSiteServer } from './servers.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const siteDir = process.argv[2] || join(here, '../../build-wasm/em/measure-site');
const visits = Number(process.argv[3] || 5);

const Links = {
  loopback: null,
  'slow 4G': {offline: false, latency: 562.5, downloadThroughput: 1.6e6 / 8 * 0.9, uploadThroughput: 750e3 / 8 * 0.9},
};

async function firstPicture(url, conditions) {
  const browser = await launchChromium();
  try {
    const {page, context} = browser;
    if (conditions) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', conditions);
    }
    await page.goto(url, {waitUntil: 'commit'});
    await page.waitForFunction(() => window.VexloraMeasure && VexloraMeasure.firstFieldAt !== null, null, {timeout: 60000});
    return await page.evaluate(() => VexloraMeasure.firstFieldAt);
  } finally {
    await browser.close();
  }
}

const {url, stop} = await startSiteServer(siteDir);
try {
  for (const [name, conditions] of Object.entries(Links)) {
    const times = [];
    for (let i = 0; i < visits; ++i) times.push(await firstPicture(url, conditions));
    const sorted = times.slice().sort((a, b) => a - b);
    console.log(`${name}: first picture ${sorted[Math.floor(sorted.length / 2)].toFixed(0)} ms after the start of navigation ` +
                `(median of ${visits}, ${sorted[0].toFixed(0)} to ${sorted[sorted.length - 1].toFixed(0)} ms)`);
  }
} finally {
  stop();
}
