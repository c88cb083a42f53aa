// The page around the program, in Debian's Chromium, served by web/serve.py:
//   node start_test.mjs SITE_DIR TILES_JSON CASE
// CASE is one of
//   loading  a loading line from the first paint until the main window's first picture
//   abort    a program that ends on an error (here: its WebAssembly damaged on the way) is reported in
//            words a visitor understands, with "Start again", which starts it anew
//   hidden   while the page is hidden nothing is drawn; the motion goes on, and the newest picture is
//            shown when the page is visible again
import { checker, launchChromium, runCase, startSiteServer, until } from './servers.mjs';
import { Controls, MainCanvas, clearSpeed, clickMain, loadTiles, mainPicture, untilFirstPicture } from './program.mjs';

const [siteDir, tilesJson, which] = process.argv.slice(2);
if (!siteDir || !tilesJson || !which) {
  console.error('usage: node start_test.mjs SITE_DIR TILES_JSON CASE');
  process.exit(2);
}
const reference = loadTiles(tilesJson);
const {check, finish} = checker(`start test, ${which}`);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const cases = {
  async loading(page, url) {
    // The program's WebAssembly is held back until the loading line has been seen.
    let release;
    const held = new Promise((r) => { release = r; });
    await page.route(/vexlora\.wasm/, async (route) => {
      await held;
      await route.continue();
    });
    await page.goto(url, {waitUntil: 'commit'});
    await page.waitForFunction(() => document.readyState !== 'loading');
    const line = page.locator('#loading');
    check(await line.isVisible() && (await line.innerText()).includes('Loading Vexlora'),
          'from the first paint the page reads "Loading Vexlora…"');
    check((await page.locator('.window').count()) === 0, 'while no window is there yet');
    await sleep(500);
    check(await line.isVisible(), 'and still reads so while the program is on its way');
    release();
    await untilFirstPicture(page, reference);
    check(!(await line.isVisible()), 'the line is gone once the main window shows its first picture');
  },

  async abort(page, url) {
    await page.route(/vexlora\.wasm/, (route) => route.fulfill({status: 200, contentType: 'application/wasm',
                                                                 body: Buffer.from('this is not WebAssembly')}));
    await page.goto(url);
    await until('the notice', () => page.locator('#notice').isVisible(), 30000);
    const text = await page.locator('#notice').innerText();
    check(text.includes('Vexlora stopped because of an error and cannot go on.'), 'the page says that Vexlora stopped because of an error');
    check(text.includes('Start it again'), 'and that starting it again is the way on');
    check(!(await page.locator('#loading').isVisible()), 'the loading line is gone');
    const again = page.getByRole('button', {name: 'Start again'});
    check(await again.isVisible(), '"Start again" is offered');
    await page.unroute(/vexlora\.wasm/);
    await again.click();
    await untilFirstPicture(page, reference);
    check(!(await page.locator('#notice').isVisible()), '"Start again" starts the program, which now loads whole');
  },

  async hidden(page, url) {
    // Headless Chromium (Debian's 156) keeps every page visible, in another tab or a minimised window too:
    // the test sets the state as the browser reports a hidden tab, and counts the pictures drawn into the
    // main window's canvas.
    await page.addInitScript(() => {
      let hidden = false;
      Object.defineProperty(Document.prototype, 'hidden', {get: () => hidden, configurable: true});
      Object.defineProperty(Document.prototype, 'visibilityState', {get: () => (hidden ? 'hidden' : 'visible'), configurable: true});
      window.setPageHidden = (value) => {
        hidden = value;
        document.dispatchEvent(new Event('visibilitychange'));
      };
      window.drawnPictures = 0;
      const drawImage = CanvasRenderingContext2D.prototype.drawImage;
      CanvasRenderingContext2D.prototype.drawImage = function (...args) {
        if (this.canvas.matches && this.canvas.matches('.window:not(.dialog) canvas.client')) window.drawnPictures++;
        return drawImage.apply(this, args);
      };
    });
    await page.goto(url);
    await untilFirstPicture(page, reference);
    // Slow tiles (at most 0.0001 pixels a step) that move a pixel in a fraction of a second and hardly ever
    // reach the goal in the time of a try; a run that does reach it (the title says so) ends the try, and the
    // next deals anew (Go on the goal layout would find the goal at once) and shakes the tiles again.
    await clearSpeed(page);
    await page.keyboard.type('5000');
    const drawn = () => page.evaluate(() => window.drawnPictures);
    const reachedGoal = () => page.evaluate(() => document.title === 'Goal achieved!');
    for (let attempt = 1; ; ++attempt) {
      if (attempt > 1) await clickMain(page, Controls.reset);
      await clickMain(page, Controls.go);
      await until('the run to start', async () => !(await reachedGoal()));
      const d0 = await drawn();
      await sleep(1000);
      const visibleCount = await drawn() - d0;
      const before = await mainPicture(page);
      await page.evaluate(() => window.setPageHidden(true));
      await sleep(100);  // a picture already on its way may still land
      const h0 = await drawn();
      await sleep(1500);
      const hiddenCount = await drawn() - h0;
      await page.evaluate(() => window.setPageHidden(false));
      await until('a picture after the page is visible again', async () => (await drawn()) > h0 + hiddenCount, 2000);
      const after = await mainPicture(page);
      if (await reachedGoal() && attempt < 5) {
        console.log(`     try ${attempt}: the run reached the goal, shaking anew`);
        continue;
      }
      check(visibleCount >= 10, `a visible page draws the run (${visibleCount} pictures in 1 s)`);
      check(hiddenCount === 0, `a hidden page draws nothing (${hiddenCount} pictures in 1.5 s)`);
      check(after.px.some((v, i) => v !== before.px[i]), 'visible again, it shows the newest picture: the tiles moved meanwhile');
      check(await page.locator(MainCanvas).isVisible(), 'and the window is there as before');
      await clickMain(page, Controls.go);  // Stop
      break;
    }
  },
};

const {url, stop} = await startSiteServer(siteDir);
const browser = await launchChromium();
await runCase(cases, which, check, browser.page, url);
await browser.close();
stop();
process.exit(finish());
