// The browser build as a visitor meets it, in Debian's Chromium:
//   node page_test.mjs SITE_DIR TILES_JSON
// SITE_DIR is the built site (build-web/), TILES_JSON the tile pictures as the desktop draws them
// (site_assets). Serves the site on a free port of 127.0.0.1 with web/serve.py, drives the page with
// playwright-core, and fails with a line on the first thing that is not as it should be.
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createInterface } from 'node:readline';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const [siteDir, tilesJson] = process.argv.slice(2);
if (!siteDir || !tilesJson) {
  console.error('usage: node page_test.mjs SITE_DIR TILES_JSON');
  process.exit(2);
}
const reference = JSON.parse(readFileSync(tilesJson, 'utf8'));
const TileSize = reference.size;

// The picture's geometry (client pixels of the main window): the frame starts right of the panel.
const PanelWidth = 95, Field = {left: 100, top: 100, right: 221, bottom: 181};
const Red = 0x0000FF, Yellow = 0x00FFFF, Black = 0, SkyBlue = 0xF0CAA6;
const Controls = {reset: [47, 24], go: [47, 76], visible: [16, 122], speed: [47, 150]};

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
  return ok;
}

// Every wait is bounded: a condition polled until it holds or the limit passes.
async function until(what, condition, limitMs = 15000) {
  const end = Date.now() + limitMs;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 50));
  }
}

function startServer() {
  const server = spawn('python3', [join(here, '../../web/serve.py'), '--port', '0', siteDir],
                       {env: {...process.env, VEXLORA_SERVE_QUIET: '1'}, stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    const lines = createInterface({input: server.stdout});
    const timer = setTimeout(() => reject(new Error('the server did not start')), 10000);
    lines.once('line', (url) => {
      clearTimeout(timer);
      resolve({server, url: url.trim()});
    });
    server.once('exit', (code) => reject(new Error('the server ended with ' + code)));
  });
}

// The main window's client area as 0x00BBGGRR values.
async function mainPicture(page) {
  return page.evaluate(() => {
    const canvas = document.querySelector('.window:not(.dialog) canvas.client');
    const {width, height} = canvas;
    const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const px = new Array(width * height);
    for (let i = 0; i < px.length; ++i) px[i] = data[4 * i] | data[4 * i + 1] << 8 | data[4 * i + 2] << 16;
    return {width, height, px};
  });
}

const at = (pic, x, y) => pic.px[y * pic.width + x];

// Where tile picture n stands in the field: the position where most of its digit's pixels match (the digits
// are what tells one tile from another), with the share of its digit and of its whole picture that match there
// (tiles drawn later may cover part of it).
function findTile(pic, n) {
  const tile = reference.tiles[n - 1];
  // The digit's box: its pixels and the yellow between and around them (the field is black like a digit).
  let [l, t, r, b] = [TileSize, TileSize, 0, 0];
  for (let i = 0; i < tile.length; ++i) {
    if (tile[i] === Yellow || tile[i] === Red) continue;
    [l, t, r, b] = [Math.min(l, i % TileSize), Math.min(t, Math.floor(i / TileSize)), Math.max(r, i % TileSize), Math.max(b, Math.floor(i / TileSize))];
  }
  const digit = [];
  for (let y = t - 1; y <= b + 1; ++y) for (let x = l - 1; x <= r + 1; ++x) digit.push(y * TileSize + x);
  let best = {x: 0, y: 0, digit: 0, share: 0};
  for (let y = Field.top - TileSize / 2; y <= Field.bottom - TileSize / 2; ++y) {
    for (let x = Field.left - TileSize / 2; x <= Field.right - TileSize / 2; ++x) {
      let same = 0;
      for (const i of digit) if (at(pic, PanelWidth + x + i % TileSize, y + Math.floor(i / TileSize)) === tile[i]) same++;
      if (same / digit.length > best.digit) best = {x, y, digit: same / digit.length, share: 0};
    }
  }
  let same = 0;
  for (let i = 0; i < tile.length; ++i) {
    if (at(pic, PanelWidth + best.x + i % TileSize, best.y + Math.floor(i / TileSize)) === tile[i]) same++;
  }
  best.share = same / tile.length;
  return best;
}

async function clickClient(page, selector, [x, y]) {
  const canvas = page.locator(selector);
  const box = await canvas.boundingBox();
  const size = await canvas.evaluate((c) => [c.width, c.height]);
  await page.mouse.click(box.x + (x + 0.5) * box.width / size[0], box.y + (y + 0.5) * box.height / size[1]);
}
const clickMain = (page, point) => clickClient(page, '.window:not(.dialog) canvas.client', point);

// The main window's titles as they change, from the page's own record.
async function titles(page) {
  return page.evaluate(() => window.titleLog.slice());
}

// Go, until the title reads "Goal achieved!"; a run that has not got there after a while is stopped and shaken
// anew, as a person would (a few runs in a hundred never reach the goal).
async function runToGoal(page, what) {
  for (let attempt = 0; attempt < 6; ++attempt) {
    await page.evaluate(() => { window.titleLog.length = 0; });
    await clickMain(page, Controls.go);
    const reached = async () => (await titles(page)).includes('Goal achieved!');
    try {
      await until(what + ': the title "Goal achieved!"', reached, 20000);
      return true;
    } catch {
      if (await reached()) return true;
      console.log(`     ${what}: no goal after 20 s, shaking anew`);
      await clickMain(page, Controls.go);  // Stop
    }
  }
  return false;
}

function goalLayoutShown(pic) {
  for (let n = 1; n <= 5; ++n) {
    const found = findTile(pic, n);
    // Within half a cell of its goal cell; a tile half a cell off may be drawn either side of the middle.
    const dx = found.x - (Field.left + (n - 1) % 3 * TileSize), dy = found.y - (Field.top + Math.floor((n - 1) / 3) * TileSize);
    if (found.digit < 0.9 || found.share < 0.6 || Math.abs(dx) > TileSize / 2 || Math.abs(dy) > TileSize / 2) {
      console.log(`     tile ${n} found at (${found.x}, ${found.y}) digit ${found.digit.toFixed(2)}, picture ${found.share.toFixed(2)}`);
      return false;
    }
  }
  return true;
}

// A host that sends neither header: the page says why the program cannot start there.
function startPlainServer() {
  const plain = createServer((req, res) => {
    const name = new URL(req.url, 'http://host').pathname.replace(/^\/$/, '/index.html').slice(1);
    try {
      const body = readFileSync(join(siteDir, name.replace(/[^\w.-]/g, '')));
      const type = {html: 'text/html', js: 'text/javascript', css: 'text/css', wasm: 'application/wasm'}[name.split('.').pop()];
      res.writeHead(200, type ? {'Content-Type': type} : {});
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  return new Promise((resolve) => plain.listen(0, '127.0.0.1', () => resolve(plain)));
}

const {server, url} = await startServer();
const profile = mkdtempSync(join(tmpdir(), 'vexlora-chromium-'));
let context;
try {
  context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
    viewport: {width: 1024, height: 768},
  });
  const page = context.pages()[0] || await context.newPage();
  const plain = await startPlainServer();
  await page.goto(`http://127.0.0.1:${plain.address().port}/`);
  const notice = await page.locator('#notice').innerText();
  check(notice.includes('Vexlora cannot start on this page.') && notice.includes('Cross-Origin-Opener-Policy: same-origin') &&
        notice.includes('Cross-Origin-Embedder-Policy: require-corp'), 'without the two headers the page says which it needs');
  check((await page.locator('.window').count()) === 0, 'without them no window appears');
  plain.close();

  const consoleErrors = [];
  page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
  page.on('pageerror', (e) => consoleErrors.push(e.message));
  await page.goto(url);
  await page.evaluate(() => {
    window.titleLog = [];
    new MutationObserver(() => window.titleLog.push(document.title))
      .observe(document.querySelector('title'), {subtree: true, childList: true, characterData: true});
  });

  // The first picture: the frame's red lines and the dealt tiles where the desktop draws them.
  await until('the first picture', () => page.evaluate(() => VexloraPage.firstFieldAt !== null), 30000);
  check((await page.title()) === 'Vexlora', 'the page is titled after the main window');
  let pic = await mainPicture(page);
  check(pic.width === 444 && pic.height === 325, `the client area is 444 x 325 (${pic.width} x ${pic.height})`);
  let lines = true;
  for (let y = 0; y < pic.height; ++y) {
    lines &&= at(pic, PanelWidth + Field.left - 1, y) === Red && at(pic, PanelWidth + Field.right, y) === Red;
  }
  for (let x = PanelWidth; x < pic.width; ++x) {
    lines &&= at(pic, x, Field.top - 1) === Red && at(pic, x, Field.bottom) === Red;
  }
  check(lines, 'the four red lines frame the field');
  check(at(pic, PanelWidth + 98, 98) === SkyBlue && at(pic, PanelWidth + 222, 182) === SkyBlue, 'sky blue around');
  const dealt = [];
  for (let cell = 0; cell < 6; ++cell) {
    const x0 = PanelWidth + Field.left + (cell % 3) * TileSize, y0 = Field.top + Math.floor(cell / 3) * TileSize;
    let tileHere = 0;
    for (let n = 1; n <= 5 && !tileHere; ++n) {
      let same = true;
      for (let i = 0; i < TileSize * TileSize && same; ++i) {
        same = at(pic, x0 + i % TileSize, y0 + Math.floor(i / TileSize)) === reference.tiles[n - 1][i];
      }
      if (same) tileHere = n;
    }
    let black = true;
    for (let i = 0; i < TileSize * TileSize && !tileHere; ++i) black &&= at(pic, x0 + i % TileSize, y0 + Math.floor(i / TileSize)) === Black;
    dealt.push(tileHere || (black ? 0 : -1));
  }
  check(dealt.filter((n) => n === 0).length === 1 && [1, 2, 3, 4, 5].every((n) => dealt.includes(n)),
        `the dealt tiles, pixel for pixel the desktop's pictures, and one black gap: ${dealt.join(' ')}`);

  // Go until the goal, with the goal layout on the canvas.
  check(await runToGoal(page, 'Visible ticked'), 'a run with Visible ticked reaches the goal');
  check(goalLayoutShown(await mainPicture(page)), 'the canvas shows the goal layout');

  // Visible unticked: the tiles move unseen and the goal is drawn when it is reached; then ticked again.
  const tickAt = (p) => at(p, 10 + 4, 110 + 12);
  const ticked = tickAt(await mainPicture(page));
  await clickMain(page, Controls.visible);
  await until('the box to be unticked', async () => tickAt(await mainPicture(page)) !== ticked);
  check(await runToGoal(page, 'Visible unticked'), 'a run with Visible unticked reaches the goal');
  check(goalLayoutShown(await mainPicture(page)), 'the goal is drawn with Visible unticked');
  await clickMain(page, Controls.visible);
  await until('the box to be ticked again', async () => tickAt(await mainPicture(page)) === ticked);
  check(true, 'Visible ticked again');

  // The speed text "abc": a message box titled Error over the main window, which takes no clicks meanwhile.
  await clickMain(page, Controls.speed);
  await page.keyboard.press('End');
  for (let i = 0; i < 8; ++i) await page.keyboard.press('Backspace');
  await page.keyboard.type('abc');
  await clickMain(page, Controls.go);
  const box = page.locator('.window.dialog');
  await until('the message box', async () => (await box.count()) === 1);
  check((await box.locator('.title').textContent()) === 'Error', 'the box is titled "Error"');
  check(await page.locator('.window.dialog canvas.client').evaluate((c) => c === document.activeElement),
        'the box has the keyboard');
  const before = await mainPicture(page);
  await clickMain(page, Controls.reset);
  check(await page.locator('.window.dialog canvas.client').evaluate((c) => c === document.activeElement),
        'the box keeps the keyboard after a click on the main window');
  await page.keyboard.press('Enter');
  await until('the box to close', async () => (await box.count()) === 0);
  const after = await mainPicture(page);
  let fieldSame = true;
  for (let y = Field.top; y < Field.bottom; ++y) {
    for (let x = Field.left; x < Field.right; ++x) fieldSame &&= at(before, PanelWidth + x, y) === at(after, PanelWidth + x, y);
  }
  check(fieldSame, 'the click on Reset under the box was lost');
  // A comma typed into the box, and the run it starts.
  await clickMain(page, Controls.speed);
  await page.keyboard.press('End');
  for (let i = 0; i < 8; ++i) await page.keyboard.press('Backspace');
  await page.keyboard.type('0,5');
  check(await runToGoal(page, 'the speed typed again'), 'the speed "0,5" typed with a comma starts a run');

  // Minimise leaves the title bar; a click on it restores the window and its picture.
  await page.locator('.window:not(.dialog) button[aria-label="Minimise"]').click();
  check(!(await page.locator('.window:not(.dialog) canvas.client').isVisible()), 'minimised: only the title bar');
  await page.locator('.window:not(.dialog) .titlebar .title').click();
  await until('the window to come back', () => page.locator('.window:not(.dialog) canvas.client').isVisible());
  await until('the picture after the restore', async () => {
    const p = await mainPicture(page);
    return at(p, PanelWidth + Field.left - 1, 5) === Red && goalLayoutShown(p);
  });
  check(true, 'restored with its whole picture');

  // Closing the main window ends the program with exit code 0.
  await page.locator('.window:not(.dialog) button[aria-label="Close"]').click();
  await until('the end of the program', () => page.evaluate(() => window.vexloraExitCode !== undefined));
  check(await page.evaluate(() => window.vexloraExitCode) === 0, 'the program ended with exit code 0');
  check(await page.getByText('Vexlora has ended.').isVisible(), 'the page says "Vexlora has ended."');
  check(await page.getByRole('button', {name: 'Start again'}).isVisible(), 'a "Start again" button is offered');

  check(consoleErrors.length === 0, 'no error in the console' + (consoleErrors.length ? ': ' + consoleErrors.join(' | ') : ''));
} catch (e) {
  check(false, e.message);
} finally {
  if (context) await context.close();
  server.kill('SIGTERM');
  rmSync(profile, {recursive: true, force: true});
}
console.log(failures === 0 ? 'page test: passed' : `page test: ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
