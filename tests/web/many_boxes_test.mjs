// A thousand message boxes shown and answered in the page, in Debian's Chromium: the program's heap stays
// flat. The page's memory is fixed; a box left behind would keep some 100 KiB of it, and some 510 of them
// would end the program.
//   node many_boxes_test.mjs MEASURE_SITE_DIR TILES_JSON
// MEASURE_SITE_DIR is the measuring build's site, whose hooks read the program's heap.
import { checker, launchChromium, startSiteServer } from './servers.mjs';
import { Controls, clearSpeed, clickMain, loadTiles, untilFirstPicture } from './program.mjs';

const [siteDir, tilesJson] = process.argv.slice(2);
if (!siteDir || !tilesJson) {
  console.error('usage: node many_boxes_test.mjs MEASURE_SITE_DIR TILES_JSON');
  process.exit(2);
}
const Boxes = 1000, Warm = 20;
const {check, finish} = checker('a thousand message boxes in the page');

const {url, stop} = await startSiteServer(siteDir);
const browser = await launchChromium();
const {page} = browser;
try {
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await untilFirstPicture(page, loadTiles(tilesJson));
  await clearSpeed(page);
  await page.keyboard.type('abc');
  const heap = () => page.evaluate(() => ({inUse: Module._vexlora_web_heap_in_use(), end: Module._vexlora_web_heap_end()}));
  const dialog = page.locator('.window.dialog');
  let warm = null, shown = 0, stuck = '';
  for (let i = 1; i <= Boxes && !stuck; ++i) {
    try {
      await clickMain(page, Controls.go);
      await dialog.waitFor({state: 'attached', timeout: 10000});
      await page.keyboard.press('Enter');
      await dialog.waitFor({state: 'detached', timeout: 10000});
      shown = i;
    } catch {
      const notice = page.locator('#notice');
      stuck = `box ${i} did not come and go` +
              (await notice.isVisible() ? `; the page reads "${(await notice.textContent()).trim()}"` : '');
    }
    // The first ones warm the caches up (fonts, glyphs, the allocator's own pools).
    if (i === Warm) warm = await heap();
  }
  check(shown === Boxes, `${Boxes} boxes shown and answered` + (stuck ? ` (${stuck})` : ''));
  if (stuck) throw new Error('the page did not get through the boxes');
  const last = await heap();
  const kib = (bytes) => (bytes / 1024).toFixed(0) + ' KiB';
  console.log(`     heap in use after ${Warm} boxes ${kib(warm.inUse)}, after ${Boxes} ${kib(last.inUse)}; ` +
              `its end ${kib(warm.end)} and ${kib(last.end)}`);
  check(last.inUse - warm.inUse < 256 * 1024, `the heap in use grew by less than 256 KiB (${kib(last.inUse - warm.inUse)})`);
  check(last.end - warm.end < 1024 * 1024, `the heap reached less than 1 MiB further (${kib(last.end - warm.end)})`);
  check(await page.locator('.window:not(.dialog) canvas.client').count() === 1, 'the main window is still on the page');
  check(errors.length === 0, 'no error in the page' + (errors.length ? ': ' + errors.join(' | ') : ''));
} catch (e) {
  check(false, e.message);
} finally {
  await browser.close();
  stop();
}
process.exit(finish());
