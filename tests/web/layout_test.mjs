// The window on every zoom and screen, in Debian's Chromium:
//   node layout_test.mjs SITE_DIR TILES_JSON
// At each zoom of a laptop's 1920 x 1000 page area, on a small window and on a phone in both orientations:
// the window is as large as fits in whole device pixels per program pixel (at most the zoom rounded), its
// picture is sharp (every program pixel a block of equal device pixels, read back from a screenshot), it is
// whole on the screen with its title bar and both buttons, and its client area keeps 444 x 325 program pixels.
// Then a page turned and one zoomed while they run: laid out again each time.
import { checker, launchChromium, startSiteServer, until } from './servers.mjs';
import { ClientSize, MainCanvas, loadTiles, mainPicture, unsharpPixel, untilFirstPicture } from './program.mjs';

const [siteDir, tilesJson] = process.argv.slice(2);
if (!siteDir || !tilesJson) {
  console.error('usage: node layout_test.mjs SITE_DIR TILES_JSON');
  process.exit(2);
}
const reference = loadTiles(tilesJson);
const {check, finish} = checker('layout test');

// Screens with a real device pixel ratio (Chromium's own scale factor, as a zoom or a high-density screen
// gives it), not playwright's emulated one: with an emulated ratio Debian's Chromium 156 lays the page out in
// device pixels that its rendering does not keep to (a canvas's device-pixel-content-box reports CSS pixels).
const laptop = (zoom) => ({width: Math.floor(1920 / zoom), height: Math.floor(1000 / zoom), ratio: zoom});
const phone = (width, height) => ({width, height, ratio: 3});
// What each screen should give: device pixels per program pixel.
const Screens = [
  {name: 'zoom 100 %', options: laptop(1), scale: 1},
  {name: 'zoom 125 %', options: laptop(1.25), scale: 1},
  {name: 'zoom 150 %', options: laptop(1.5), scale: 2},
  {name: 'zoom 175 %', options: laptop(1.75), scale: 2},
  {name: 'zoom 200 %', options: laptop(2), scale: 2},
  // 640 x 333 CSS px: three device pixels a program pixel would be 350 CSS px high, two fit.
  {name: 'zoom 300 %', options: laptop(3), scale: 2},
  {name: 'a window of 400 x 300 at 100 %', options: {width: 400, height: 300, ratio: 1}, scale: 1, scrolls: true},
  {name: 'a phone in portrait (390 x 844 at 3)', options: phone(390, 844), scale: 2},
  {name: 'a phone in landscape (844 x 390 at 3)', options: phone(844, 390), scale: 3},
];

// Checks the window's size, place and sharpness as the page now stands (the sharpness from a screenshot,
// which playwright takes with the screen it emulates: not after a zoom that it was not told of).
async function checkLayout(what, context, page, scale, {scrolls = false, screenshot = true} = {}) {
  // The page lays itself out again at the next frame after a change of screen; a layout that does not come
  // shows as the wrong size below. Both the canvas and its size on the screen are waited for: from 200 % to
  // 150 % the canvas keeps its 2 device pixels per program pixel while the page has yet to size it anew.
  await until(`${what}: a layout at ${scale} device pixels per program pixel`, () => page.locator(MainCanvas).evaluate(
    (c, width) => c.width === width && Math.abs(c.getBoundingClientRect().width * window.devicePixelRatio - width) < 0.1,
    ClientSize.width * scale), 5000).catch(() => {});
  const dpr = await page.evaluate(() => window.devicePixelRatio);
  const box = await page.locator(MainCanvas).boundingBox();
  const backing = await page.locator(MainCanvas).evaluate((c) => [c.width, c.height]);
  check(backing[0] === ClientSize.width * scale && backing[1] === ClientSize.height * scale,
        `${what}: the client area keeps ${ClientSize.width} x ${ClientSize.height} program pixels (its canvas ${backing.join(' x ')})`);
  const devW = box.width * dpr, devH = box.height * dpr;
  // Layout counts in 1/64 of a CSS pixel: where a program pixel is not a whole number of CSS pixels (two
  // device pixels at a ratio of 3), sizes and places are off by that much, and painting snaps them.
  const near = (a, b) => Math.abs(a - b) < 0.1;
  check(near(devW, ClientSize.width * scale) && near(devH, ClientSize.height * scale),
        `${what}: ${scale} device pixels per program pixel (${devW.toFixed(2)} x ${devH.toFixed(2)} device pixels)`);
  const x0 = box.x * dpr, y0 = box.y * dpr;
  check(near(x0, Math.round(x0)) && near(y0, Math.round(y0)),
        `${what}: the picture starts on a device pixel (${x0.toFixed(2)}, ${y0.toFixed(2)})`);
  const viewport = await page.evaluate(() => ({width: window.innerWidth, height: window.innerHeight}));
  const win = await page.locator('.window:not(.dialog)').boundingBox();
  const close = await page.locator('.window:not(.dialog) button[aria-label="Close"]').boundingBox();
  const minimise = await page.locator('.window:not(.dialog) button[aria-label="Minimise"]').boundingBox();
  if (scrolls) {
    const reach = await page.evaluate(() => {
      const desk = document.getElementById('desk');
      return [desk.scrollWidth, desk.scrollHeight];
    });
    check(reach[0] >= win.width && reach[1] >= win.height,
          `${what}: the window is larger than the page, which scrolls to all of it (${reach.join(' x ')})`);
    return;
  }
  check(win.x >= 0 && win.y >= 0 && win.x + win.width <= viewport.width + 0.01 && win.y + win.height <= viewport.height + 0.01 &&
        close.x + close.width <= viewport.width && minimise.x >= 0,
        `${what}: the whole window, title bar and both buttons, is on the screen`);
  if (!screenshot) return;
  const wrong = await unsharpPixel(context, page, await mainPicture(page), Math.round(x0), Math.round(y0), scale);
  check(wrong === null, `${what}: the picture is sharp, pixel for pixel` + (wrong ? `: device pixel (${wrong.x}, ${wrong.y}) is ` +
        `${wrong.got.toString(16)}, its program pixel ${wrong.want.toString(16)}` : ''));
}

// Chromium at a device pixel ratio of its own, its page resized to width x height CSS pixels.
async function launchScreen({width, height, ratio}) {
  const browser = await launchChromium({viewport: null}, [`--force-device-scale-factor=${ratio}`, `--window-size=${width},${height}`]);
  await resizePage(browser, width, height);
  return browser;
}

// Resizes the browser's window until its page is width x height CSS pixels, as a person resizes a window or
// turns a phone.
async function resizePage({context, page}, width, height) {
  const cdp = await context.newCDPSession(page);
  try {
    const {windowId} = await cdp.send('Browser.getWindowForTarget');
    for (let tries = 0; tries < 5; ++tries) {
      const inner = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
      // A window's size is whole device pixels: at some ratios the page can only come within a CSS pixel.
      if (Math.abs(inner[0] - width) <= 1 && Math.abs(inner[1] - height) <= 1) return;
      const {bounds} = await cdp.send('Browser.getWindowBounds', {windowId});
      await cdp.send('Browser.setWindowBounds', {windowId, bounds: {width: bounds.width + width - inner[0], height: bounds.height + height - inner[1]}});
      await page.waitForFunction(([w, h]) => window.innerWidth !== w || window.innerHeight !== h, inner, {timeout: 5000}).catch(() => {});
    }
    const inner = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
    throw new Error(`the page would not take ${width} x ${height} (${inner.join(' x ')})`);
  } finally {
    await cdp.detach();
  }
}

const {url, stop} = await startSiteServer(siteDir);
try {
  for (const screen of Screens) {
    let browser;
    try {
      browser = await launchScreen(screen.options);
      await browser.page.goto(url);
      await untilFirstPicture(browser.page, reference);
      await checkLayout(screen.name, browser.context, browser.page, screen.scale, {scrolls: screen.scrolls});
    } catch (e) {
      check(false, `${screen.name}: ${e.message}`);
    } finally {
      if (browser) await browser.close();
    }
  }

  // Turned and zoomed while it runs.
  const browser = await launchScreen(phone(390, 844));
  try {
    const {page, context} = browser;
    await page.goto(url);
    await untilFirstPicture(page, reference);
    await checkLayout('portrait', context, page, 2);
    await resizePage(browser, 844, 390);
    await checkLayout('turned to landscape', context, page, 3);
    await resizePage(browser, 390, 844);
    await checkLayout('turned back to portrait', context, page, 2);
  } catch (e) {
    check(false, 'turned: ' + e.message);
  } finally {
    await browser.close();
  }

  // Zoomed while it runs, as a browser's zoom does it: the page gets fewer CSS pixels of a new ratio.
  // Playwright's emulated ratio is the one that can change while the page runs, so only the size and place
  // are checked. (In Chromium 156 an emulated ratio alone, with the page's size kept, does not tell the
  // page's media queries, as a real change of screen does.)
  const zoomed = await launchChromium({viewport: {width: 1920, height: 1000}, deviceScaleFactor: 1});
  try {
    const {page, context} = zoomed;
    await page.goto(url);
    await untilFirstPicture(page, reference);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setDeviceMetricsOverride', {width: 960, height: 500, deviceScaleFactor: 2, mobile: false});
    await page.waitForFunction(() => window.devicePixelRatio === 2);
    await checkLayout('zoomed to 200 %', context, page, 2, {screenshot: false});
    await cdp.send('Emulation.setDeviceMetricsOverride', {width: 1280, height: 667, deviceScaleFactor: 1.5, mobile: false});
    await page.waitForFunction(() => window.devicePixelRatio === 1.5);
    await checkLayout('zoomed to 150 %', context, page, 2, {screenshot: false});
    await cdp.send('Emulation.setDeviceMetricsOverride', {width: 1920, height: 1000, deviceScaleFactor: 1, mobile: false});
    await page.waitForFunction(() => window.devicePixelRatio === 1);
    await checkLayout('zoomed back to 100 %', context, page, 1, {screenshot: false});
  } catch (e) {
    check(false, 'zoomed: ' + e.message);
  } finally {
    await zoomed.close();
  }
} finally {
  stop();
}
process.exit(finish());
