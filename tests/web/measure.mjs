// Measures the browser build in Debian's Chromium, as the desktop's vexlora_measure does the desktop build:
//   node tests/web/measure.mjs [SITE_DIR]
// SITE_DIR is the measuring build's site (build-wasm/em/measure-site/, which ./dev.sh web-build makes): the
// visitor's site with the measuring hooks that only it has.
// the page's time to the first picture (from the start of navigation to the first picture with the dealt
// tiles), steps per second in one endless run with Visible ticked and unticked (median of 3 rounds of 1.5 s),
// and what a visitor downloads, compressed as a server would send it. A measurement, not a test.
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import { launchChromium, startSiteServer } from './servers.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const siteDir = process.argv[2] || join(here, '../../build-wasm/em/measure-site');

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// What a visitor downloads: every file of the site but the larger icons, which only an installed app fetches,
// and the service worker, which the browser fetches after the first picture.
let raw = 0, gzip = 0, brotli = 0;
for (const file of readdirSync(siteDir)) {
  if (/^icon-\d+\.png$|\.(gz|br)$|^service-worker\.js$/.test(file)) continue;
  const bytes = readFileSync(join(siteDir, file));
  raw += bytes.length;
  gzip += gzipSync(bytes, {level: 9}).length;
  brotli += brotliCompressSync(bytes, {params: {[constants.BROTLI_PARAM_QUALITY]: 11}}).length;
}
console.log(`download: ${(raw / 1024).toFixed(0)} KiB, ${(gzip / 1024).toFixed(0)} KiB with gzip -9, ` +
            `${(brotli / 1024).toFixed(0)} KiB with brotli -q 11`);

const {url, stop} = await startSiteServer(siteDir);
const browser = await launchChromium();
try {
  const {page} = browser;
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    await page.goto(url);
    await page.waitForFunction(() => window.VexloraMeasure && VexloraMeasure.firstFieldAt !== null, null, {timeout: 30000});
    firsts.push(await page.evaluate(() => VexloraMeasure.firstFieldAt));
  }
  console.log(`first picture: ${median(firsts).toFixed(0)} ms from the start of navigation (median of 5: ` +
              `${firsts.map((t) => t.toFixed(0)).join(', ')})`);

  const canvas = page.locator('.window:not(.dialog) canvas.client');
  const box = await canvas.boundingBox();
  const click = (x, y) => page.mouse.click(box.x + (x + 0.5) * box.width / 444, box.y + (y + 0.5) * box.height / 325);
  const steps = () => page.evaluate(() => Module._vexlora_web_steps_taken());
  const rate = async (seconds) => {
    const s0 = await steps(), t0 = performance.now();
    await sleep(seconds * 1000);
    return (await steps() - s0) / ((performance.now() - t0) / 1000);
  };
  await sleep(300);
  await page.evaluate(() => Module._vexlora_web_stage_endless_run());
  await click(47, 76);  // Go
  const ticked = [], unticked = [];
  for (let round = 0; round < 3; ++round) {
    ticked.push(await rate(1.5));
    await click(16, 122);  // Visible unticked
    await sleep(100);
    unticked.push(await rate(1.5));
    await click(16, 122);  // ticked again
    await sleep(100);
  }
  await click(47, 76);  // Stop
  console.log(`steps per second, Visible ticked:   ${median(ticked).toFixed(0)} (median of 3)`);
  console.log(`steps per second, Visible unticked: ${median(unticked).toFixed(0)} (median of 3)`);
} finally {
  await browser.close();
  stop();
}
