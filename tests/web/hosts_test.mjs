// The site on the hosts a visitor may meet it on, in Debian's Chromium:
//   node hosts_test.mjs SITE_DIR TILES_JSON CASE
// CASE is one of
//   plain-host         a static host that sends no special headers: the page reloads once under its service
//                      worker and runs; later visits run without a reload
//   own-headers        web/serve.py, which sends the two headers itself: the page runs without a reload
//   not-secure         plain http at a name other than localhost: the visitor is told to use https or localhost
//   no-service-worker  a browser window without service workers on a plain host: the visitor is told so
import { checker, launchChromium, OtherHostName, runCase, startPlainServer, startSiteServer, until } from './servers.mjs';
import { loadTiles, untilFirstPicture } from './program.mjs';

const [siteDir, tilesJson, which] = process.argv.slice(2);
if (!siteDir || !tilesJson || !which) {
  console.error('usage: node hosts_test.mjs SITE_DIR TILES_JSON CASE');
  process.exit(2);
}
const reference = loadTiles(tilesJson);
const {check, finish} = checker(`hosts test, ${which}`);

// The main frame's navigations while `action` runs, and the page's console errors.
async function navigationsDuring(page, action) {
  let count = 0;
  const count1 = (frame) => { if (frame === page.mainFrame()) count++; };
  page.on('framenavigated', count1);
  try {
    await action();
  } finally {
    page.off('framenavigated', count1);
  }
  return count;
}

const isolated = (page) => page.evaluate(() => window.crossOriginIsolated === true);
const noticeText = async (page) => (await page.locator('#notice').isVisible()) ? page.locator('#notice').innerText() : '';
const windowCount = (page) => page.locator('.window').count();

const cases = {
  async 'plain-host'() {
    const host = await startPlainServer(siteDir);
    const browser = await launchChromium();
    try {
      const {page} = browser;
      const navigations = await navigationsDuring(page, async () => {
        await page.goto(host.url);
        await untilFirstPicture(page, reference);
      });
      check(navigations === 2, `the first visit loads the page twice: once plain, once under the service worker (${navigations})`);
      check(await isolated(page), 'then the page is cross-origin isolated');
      check(!(await page.locator('#notice').isVisible()), 'and shows no notice');
      const again = await navigationsDuring(page, async () => {
        await page.goto(host.url);
        await untilFirstPicture(page, reference);
      });
      check(again === 1, `a later visit runs at once, without a reload (${again} navigation)`);
      check(host.requests.some((r) => r === '/service-worker.js'), 'the service worker came from the host');
    } finally {
      await browser.close();
      await host.stop();
    }
  },

  async 'own-headers'() {
    const {url, stop} = await startSiteServer(siteDir);
    const browser = await launchChromium();
    try {
      const {page} = browser;
      const navigations = await navigationsDuring(page, async () => {
        await page.goto(url);
        await untilFirstPicture(page, reference);
      });
      check(navigations === 1, `the page runs at the first load, without a reload (${navigations} navigation)`);
      check(await isolated(page), 'isolated by the headers the host sends');
    } finally {
      await browser.close();
      stop();
    }
  },

  async 'not-secure'() {
    const {url, stop} = await startSiteServer(siteDir);
    const port = new URL(url).port;
    const browser = await launchChromium();
    try {
      const {page} = browser;
      await page.goto(`http://${OtherHostName}:${port}/`);
      await until('the notice', () => page.locator('#notice').isVisible());
      const text = await noticeText(page);
      check(text.includes('Vexlora cannot start on this page.'), 'the page says that Vexlora cannot start');
      check(text.includes('secure connection') && text.includes(`https://${OtherHostName}:${port}/`) &&
            text.includes(`http://localhost:${port}/`),
            'and tells the visitor to open it over https, or at localhost on the computer that serves it');
      check(!text.includes('does not send'), 'it does not blame the server, which did send the headers');
      check(!(await page.locator('#loading').isVisible()), 'no loading line is left standing');
      await page.waitForTimeout(500);
      check((await windowCount(page)) === 0, 'no window appears');
    } finally {
      await browser.close();
      stop();
    }
  },

  async 'no-service-worker'() {
    const host = await startPlainServer(siteDir);
    const browser = await launchChromium();
    try {
      const {page} = browser;
      // A window without service workers, as private windows of some browsers are.
      await page.addInitScript(() => { delete Navigator.prototype.serviceWorker; });
      const navigations = await navigationsDuring(page, async () => {
        await page.goto(host.url);
        await until('the notice', () => page.locator('#notice').isVisible());
      });
      const text = await noticeText(page);
      check(text.includes('Vexlora cannot start in this browser window.'), 'the page says that it cannot start in this window');
      check(text.includes('ordinary window') && text.includes('another browser'), 'and what the visitor can do');
      check(navigations === 1, 'it does not reload');
      check((await windowCount(page)) === 0, 'no window appears');
    } finally {
      await browser.close();
      await host.stop();
    }
  },
};

await runCase(cases, which, check);
process.exit(finish());
