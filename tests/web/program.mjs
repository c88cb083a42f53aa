// The program as the browser tests see it: the main window's picture read back from its canvas, the tiles
// found in it by the desktop's own tile pictures, clicks at client pixels, and the titles the page showed.
import { readFileSync } from 'node:fs';
import { until } from './servers.mjs';

// The picture's geometry (client pixels of the main window): the frame starts right of the panel.
export const ClientSize = {width: 444, height: 325};
export const PanelWidth = 95;
export const Field = {left: 100, top: 100, right: 221, bottom: 181};
export const Red = 0x0000FF, Yellow = 0x00FFFF, Black = 0, SkyBlue = 0xF0CAA6;
export const Controls = {reset: [47, 24], go: [47, 76], visible: [16, 122], speed: [47, 150]};
// Inside the Go/Stop button's focus rectangle: the label alone.
const GoLabel = {left: 14, top: 68, right: 81, bottom: 85};

export const MainCanvas = '.window:not(.dialog) canvas.client';
export const DialogCanvas = '.window.dialog canvas.client';

export function loadTiles(tilesJson) {
  return JSON.parse(readFileSync(tilesJson, 'utf8'));
}

// The main window's client area as 0x00BBGGRR values of its program pixels, read from the device pixels its
// canvas shows: `scale` of them to a program pixel each way (0 when the canvas is no whole multiple of the
// client area), each program pixel read at its block's top left.
export async function mainPicture(page) {
  return page.evaluate(([selector, size]) => {
    const canvas = document.querySelector(selector);
    const scale = canvas.width / size.width;
    const whole = Number.isInteger(scale) && canvas.height === size.height * scale;
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const {width, height} = size;
    const px = new Array(width * height);
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const i = 4 * (Math.floor(y * canvas.height / height) * canvas.width + Math.floor(x * canvas.width / width));
        px[y * width + x] = data[i] | data[i + 1] << 8 | data[i + 2] << 16;
      }
    }
    return {width, height, px, scale: whole ? scale : 0};
  }, [MainCanvas, ClientSize]);
}

export const at = (pic, x, y) => pic.px[y * pic.width + x];

export function framesField(pic) {
  let lines = true;
  for (let y = 0; lines && y < pic.height; ++y) {
    lines = at(pic, PanelWidth + Field.left - 1, y) === Red && at(pic, PanelWidth + Field.right, y) === Red;
  }
  for (let x = PanelWidth; lines && x < pic.width; ++x) {
    lines = at(pic, x, Field.top - 1) === Red && at(pic, x, Field.bottom) === Red;
  }
  return lines;
}

// Which tile each of the six cells shows pixel for pixel as the desktop draws it (0 for the black gap, -1
// for anything else).
export function cellsShown(pic, reference) {
  const size = reference.size, cells = [];
  for (let cell = 0; cell < 6; ++cell) {
    const x0 = PanelWidth + Field.left + (cell % 3) * size, y0 = Field.top + Math.floor(cell / 3) * size;
    let tileHere = 0;
    for (let n = 1; n <= 5 && !tileHere; ++n) {
      let same = true;
      for (let i = 0; i < size * size && same; ++i) {
        same = at(pic, x0 + i % size, y0 + Math.floor(i / size)) === reference.tiles[n - 1][i];
      }
      if (same) tileHere = n;
    }
    let black = true;
    for (let i = 0; i < size * size && !tileHere; ++i) black &&= at(pic, x0 + i % size, y0 + Math.floor(i / size)) === Black;
    cells.push(tileHere || (black ? 0 : -1));
  }
  return cells;
}

export const dealtWhole = (cells) => cells.filter((n) => n === 0).length === 1 && [1, 2, 3, 4, 5].every((n) => cells.includes(n));

// The first complete picture: the frame's red lines and every tile dealt on a cell.
export async function untilFirstPicture(page, reference, limitMs = 30000) {
  await until('the first picture', async () => {
    if ((await page.locator(MainCanvas).count()) !== 1) return false;
    const pic = await mainPicture(page);
    return framesField(pic) && dealtWhole(cellsShown(pic, reference));
  }, limitMs);
  return mainPicture(page);
}

// Where tile picture n stands in the field: the position where most of its digit's pixels match (the digits
// are what tells one tile from another), with the share of its digit and of its whole picture that match there
// (tiles drawn later may cover part of it).
function findTile(pic, reference, n) {
  const size = reference.size, tile = reference.tiles[n - 1];
  // The digit's box: its pixels and the yellow between and around them (the field is black like a digit).
  let [l, t, r, b] = [size, size, 0, 0];
  for (let i = 0; i < tile.length; ++i) {
    if (tile[i] === Yellow || tile[i] === Red) continue;
    [l, t, r, b] = [Math.min(l, i % size), Math.min(t, Math.floor(i / size)), Math.max(r, i % size), Math.max(b, Math.floor(i / size))];
  }
  const digit = [];
  for (let y = t - 1; y <= b + 1; ++y) for (let x = l - 1; x <= r + 1; ++x) digit.push(y * size + x);
  let best = {x: 0, y: 0, digit: 0, share: 0};
  for (let y = Field.top - size / 2; y <= Field.bottom - size / 2; ++y) {
    for (let x = Field.left - size / 2; x <= Field.right - size / 2; ++x) {
      let same = 0;
      for (const i of digit) if (at(pic, PanelWidth + x + i % size, y + Math.floor(i / size)) === tile[i]) same++;
      if (same / digit.length > best.digit) best = {x, y, digit: same / digit.length, share: 0};
    }
  }
  let same = 0;
  for (let i = 0; i < tile.length; ++i) {
    if (at(pic, PanelWidth + best.x + i % size, best.y + Math.floor(i / size)) === tile[i]) same++;
  }
  best.share = same / tile.length;
  return best;
}

export function goalLayoutShown(pic, reference, quiet = false) {
  const size = reference.size;
  for (let n = 1; n <= 5; ++n) {
    const found = findTile(pic, reference, n);
    // Within half a cell of its goal cell; a tile half a cell off may be drawn either side of the middle.
    const dx = found.x - (Field.left + (n - 1) % 3 * size), dy = found.y - (Field.top + Math.floor((n - 1) / 3) * size);
    if (found.digit < 0.9 || found.share < 0.6 || Math.abs(dx) > size / 2 || Math.abs(dy) > size / 2) {
      if (!quiet) console.log(`     tile ${n} found at (${found.x}, ${found.y}) digit ${found.digit.toFixed(2)}, picture ${found.share.toFixed(2)}`);
      return false;
    }
  }
  return true;
}

// The Go/Stop button's label as pixels, with or without the focus: the label is the run's state.
export function goButtonOf(pic) {
  const px = [];
  for (let y = GoLabel.top; y < GoLabel.bottom; ++y) for (let x = GoLabel.left; x < GoLabel.right; ++x) px.push(at(pic, x, y));
  return px.join(',');
}

// Whether the screen shows the program's picture with every program pixel as a k x k block of its colour,
// the client area starting at device pixel (x0, y0): a screenshot in device pixels, decoded and compared
// by the browser itself on a page of its own. Null when it does, else the first device pixel that differs.
export async function unsharpPixel(context, page, picture, x0, y0, k) {
  const png = (await page.screenshot({scale: 'device'})).toString('base64');
  const decoder = await context.newPage();
  try {
    return await decoder.evaluate(async ([data, picture, x0, y0, k]) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const canvas = new OffscreenCanvas(image.naturalWidth, image.naturalHeight);
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0);
      const rgba = g.getImageData(0, 0, canvas.width, canvas.height).data;
      for (let y = 0; y < picture.height * k; ++y) {
        for (let x = 0; x < picture.width * k; ++x) {
          const want = picture.px[Math.floor(y / k) * picture.width + Math.floor(x / k)];
          const i = 4 * ((y0 + y) * canvas.width + x0 + x);
          const got = rgba[i] | rgba[i + 1] << 8 | rgba[i + 2] << 16;
          if (got !== want) return {x: x0 + x, y: y0 + y, got, want};
        }
      }
      return null;
    }, [png, picture, x0, y0, k]);
  } finally {
    await decoder.close();
  }
}

// A click on program pixel (x, y) of the main window's client area.
export async function clickMain(page, [x, y]) {
  const box = await page.locator(MainCanvas).boundingBox();
  await page.mouse.click(box.x + (x + 0.5) * box.width / ClientSize.width, box.y + (y + 0.5) * box.height / ClientSize.height);
}

// Records the main window's titles as they change (the page's title follows the main window's).
export async function recordTitles(page) {
  await page.evaluate(() => {
    window.titleLog = [];
    new MutationObserver(() => window.titleLog.push(document.title))
      .observe(document.querySelector('title'), {subtree: true, childList: true, characterData: true});
  });
}
export const titles = (page) => page.evaluate(() => window.titleLog.slice());
export const clearTitles = (page) => page.evaluate(() => { window.titleLog.length = 0; });

// Go, until the title reads "Goal achieved!" and the button reads Go again (the goal's own click, handled
// after the final picture was drawn, so that the picture on the canvas is the one at the goal). A run that has
// not got there after a while is stopped and shaken anew, as a person would (a few runs in a hundred never
// reach the goal). goLabel is the button's pixels while it reads Go.
export async function runToGoal(page, what, goLabel) {
  for (let attempt = 0; attempt < 6; ++attempt) {
    await clearTitles(page);
    await clickMain(page, Controls.go);
    const reached = async () => (await titles(page)).includes('Goal achieved!');
    try {
      await until(what + ': the title "Goal achieved!"', reached, 20000);
    } catch {
      if (!(await reached())) {
        console.log(`     ${what}: no goal after 20 s, shaking anew`);
        await clickMain(page, Controls.go);  // Stop
        await until(what + ': the button to read Go after Stop', async () => goButtonOf(await mainPicture(page)) === goLabel);
        continue;
      }
    }
    await until(what + ': the button to read Go at the goal', async () => goButtonOf(await mainPicture(page)) === goLabel);
    return true;
  }
  return false;
}

// Replaces the speed box's text by typing, as a person would: a click into it, End, Backspace, the text.
export async function clearSpeed(page) {
  await clickMain(page, Controls.speed);
  await page.keyboard.press('End');
  for (let i = 0; i < 12; ++i) await page.keyboard.press('Backspace');
}
