// The program in the page as a visitor meets it, in Debian's Chromium:
//   node page_test.mjs SITE_DIR TILES_JSON [DEVICE_SCALE]
// SITE_DIR is the built site (build-web/), TILES_JSON the tile pictures as the desktop draws them
// (site_assets), DEVICE_SCALE the screen's device pixels per CSS pixel (1). Serves the site with
// web/serve.py, drives the page with playwright-core, and fails with a line on each thing that is not as it
// should be.
import { checker, launchChromium, startSiteServer, until } from './servers.mjs';
import {
  ClientSize, Controls, Field, MainCanvas, PanelWidth, SkyBlue, at, cellsShown, clearSpeed, clearTitles,
  clickMain, dealtWhole, framesField, goButtonOf, goalLayoutShown, loadTiles, mainPicture, recordTitles, runToGoal,
  titles, untilFirstPicture,
} from './program.mjs';

const [siteDir, tilesJson, scaleArg] = process.argv.slice(2);
if (!siteDir || !tilesJson) {
  console.error('usage: node page_test.mjs SITE_DIR TILES_JSON [DEVICE_SCALE]');
  process.exit(2);
}
const deviceScale = Number(scaleArg || 1);
const reference = loadTiles(tilesJson);
const {check, finish} = checker(`page test at device scale ${deviceScale}`);

// A key of a keyboard whose layout has it (a French one has é on the 2), as the browser reports it: the key
// down with the character it types, and the key up.
async function typeLayoutKey(page, key, code) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', key, code, text: key, unmodifiedText: key});
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key, code});
  await cdp.detach();
}

const dialogCount = (page) => page.locator('.window.dialog').count();

// After a Go with the speed box as it stands: 'run' when a run started (the title " Vexlora" is set, which
// the page's title shows trimmed, and no box appears), 'box' when a message box says the text is not a
// number. A fresh deal first, so that slow tiles do not start on the goal, and another should the deal be the
// goal layout itself (1 in 360), where the run ends at its first check; a run is stopped again.
async function goOutcome(page, goLabel) {
  let outcome;
  for (let deals = 0; deals < 5 && (!outcome || outcome === 'goal'); ++deals) {
    // Reset sets the title too: Go's own comes after it, once the program has taken the click on Reset.
    await clearTitles(page);
    await clickMain(page, Controls.reset);
    await until('the title after Reset', async () => (await titles(page)).includes('Vexlora'));
    await clearTitles(page);
    await clickMain(page, Controls.go);
    outcome = await until('a run or a message box after Go', async () => {
      if ((await dialogCount(page)) > 0) return 'box';
      const told = await titles(page);
      if (told.includes('Goal achieved!')) return 'goal';
      return told.includes('Vexlora') && goButtonOf(await mainPicture(page)) !== goLabel ? 'run' : false;
    });
  }
  if (outcome === 'run') {
    await clickMain(page, Controls.go);  // Stop
    await until('the button to read Go after Stop', async () => goButtonOf(await mainPicture(page)) === goLabel);
  } else if (outcome === 'box') {
    await page.keyboard.press('Enter');
    await until('the box to close', async () => (await dialogCount(page)) === 0);
  }
  return outcome;
}

const {url, stop} = await startSiteServer(siteDir);
const browser = await launchChromium({deviceScaleFactor: deviceScale});
const {page} = browser;
try {
  const consoleErrors = [];
  page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
  page.on('pageerror', (e) => consoleErrors.push(e.message));
  await page.goto(url);
  await recordTitles(page);

  // The first picture: the frame's red lines and the dealt tiles where the desktop draws them.
  const first = await untilFirstPicture(page, reference);
  check((await page.title()) === 'Vexlora', 'the page is titled after the main window');
  const canvasSize = await page.locator(MainCanvas).evaluate((c) => [c.width, c.height]);
  check(first.scale === Math.round(deviceScale),
        `the client area is 444 x 325 program pixels, ${Math.round(deviceScale)} device pixels each way (its canvas ${canvasSize.join(' x ')})`);
  check(framesField(first), 'the four red lines frame the field');
  check(at(first, PanelWidth + 98, 98) === SkyBlue && at(first, PanelWidth + 222, 182) === SkyBlue, 'sky blue around');
  const dealt = cellsShown(first, reference);
  check(dealtWhole(dealt), `the dealt tiles, pixel for pixel the desktop's pictures, and one black gap: ${dealt.join(' ')}`);
  const goLabel = goButtonOf(first);

  // Each program pixel is deviceScale x deviceScale device pixels here: the 1024 x 768 page has room for it.
  const box = await page.locator(MainCanvas).boundingBox();
  const cssWidth = ClientSize.width * Math.round(deviceScale) / deviceScale;
  check(Math.abs(box.width - cssWidth) < 0.01 && Math.abs(box.height - ClientSize.height * Math.round(deviceScale) / deviceScale) < 0.01,
        `the client area covers ${cssWidth} CSS px, ${Math.round(deviceScale)} device px per program pixel (${box.width} x ${box.height})`);

  // Go until the goal, with the goal layout on the canvas.
  check(await runToGoal(page, 'Visible ticked', goLabel), 'a run with Visible ticked reaches the goal');
  check(goalLayoutShown(await mainPicture(page), reference), 'the canvas shows the goal layout');

  // Visible unticked: the tiles move unseen and the goal is drawn when it is reached; then ticked again.
  const tickAt = (p) => at(p, 10 + 4, 110 + 12);
  const ticked = tickAt(await mainPicture(page));
  await clickMain(page, Controls.visible);
  await until('the box to be unticked', async () => tickAt(await mainPicture(page)) !== ticked);
  check(await runToGoal(page, 'Visible unticked', goLabel), 'a run with Visible unticked reaches the goal');
  check(goalLayoutShown(await mainPicture(page), reference), 'the goal is drawn with Visible unticked');
  await clickMain(page, Controls.visible);
  await until('the box to be ticked again', async () => tickAt(await mainPicture(page)) === ticked);
  check(true, 'Visible ticked again');

  // The caret keys in the speed box: "1e9" typed out of order is a speed (tiles too slow to reach the goal),
  // the same keys with a caret that went the wrong way give "e91" or "e19", which are not numbers.
  await clearSpeed(page);
  await page.keyboard.type('e9');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.type('1');
  check(await goOutcome(page, goLabel) === 'run', '"e9", two times <-, "1" reads "1e9": the <- key moves the caret left');
  await clearSpeed(page);
  await page.keyboard.type('19');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.type('e');
  check(await goOutcome(page, goLabel) === 'run', '"19", two times <-, ->, "e" reads "1e9": the -> key moves the caret right');

  // A Latin-1 letter from the keyboard reaches the box: "1é" is not a number, "1" would be.
  await clearSpeed(page);
  await page.keyboard.type('1');
  await typeLayoutKey(page, 'é', 'Digit2');
  check(await goOutcome(page, goLabel) === 'box', 'an é typed on the keyboard stands in the speed box ("1é" is not a number)');

  // The speed text "abc": a message box titled Error over the main window, which takes no clicks meanwhile.
  await clearSpeed(page);
  await page.keyboard.type('abc');
  await clickMain(page, Controls.go);
  const dialog = page.locator('.window.dialog');
  await until('the message box', async () => (await dialog.count()) === 1);
  check((await dialog.locator('.title').textContent()) === 'Error', 'the box is titled "Error"');
  // The keyboard is in the box: on its OK button, which the page mirrors as a button of its own.
  const keyboardInBox = () => dialog.evaluate((box) => box.contains(document.activeElement));
  check(await keyboardInBox(), 'the box has the keyboard');
  const before = await mainPicture(page);
  await clickMain(page, Controls.reset);
  check(await keyboardInBox(), 'the box keeps the keyboard after a click on the main window');
  await page.keyboard.press('Enter');
  await until('the box to close', async () => (await dialog.count()) === 0);
  const after = await mainPicture(page);
  let fieldSame = true;
  for (let y = Field.top; y < Field.bottom; ++y) {
    for (let x = Field.left; x < Field.right; ++x) fieldSame &&= at(before, PanelWidth + x, y) === at(after, PanelWidth + x, y);
  }
  check(fieldSame, 'the click on Reset under the box was lost');
  // A comma typed into the box, and the run it starts.
  await clearSpeed(page);
  await page.keyboard.type('0,5');
  check(await runToGoal(page, 'the speed typed again', goLabel), 'the speed "0,5" typed with a comma starts a run');

  // Minimise leaves the title bar; a click on it restores the window and its picture.
  await page.locator('.window:not(.dialog) button[aria-label="Minimise"]').click();
  check(!(await page.locator(MainCanvas).isVisible()), 'minimised: only the title bar');
  await page.locator('.window:not(.dialog) .titlebar .title').click();
  await until('the window to come back', () => page.locator(MainCanvas).isVisible());
  await until('the picture after the restore', async () => {
    const p = await mainPicture(page);
    return framesField(p) && goalLayoutShown(p, reference, true);
  });
  check(true, 'restored with its whole picture');

  // Closing the main window ends the program with exit code 0; "Start again" starts it anew.
  await page.locator('.window:not(.dialog) button[aria-label="Close"]').click();
  await until('the end of the program', () => page.evaluate(() => window.vexloraExitCode !== undefined));
  check(await page.evaluate(() => window.vexloraExitCode) === 0, 'the program ended with exit code 0');
  check(await page.getByText('Vexlora has ended.').isVisible(), 'the page says "Vexlora has ended."');
  check((await page.locator('.window').count()) === 0, 'no window is left on the page');
  const again = page.getByRole('button', {name: 'Start again'});
  check(await again.isVisible(), 'a "Start again" button is offered');
  await again.click();
  const restarted = await untilFirstPicture(page, reference);
  check(dealtWhole(cellsShown(restarted, reference)) && !(await page.getByText('Vexlora has ended.').isVisible()),
        '"Start again" starts the program anew, with a new deal on the page');

  check(consoleErrors.length === 0, 'no error in the console' + (consoleErrors.length ? ': ' + consoleErrors.join(' | ') : ''));
} catch (e) {
  check(false, e.message);
} finally {
  await browser.close();
  stop();
}
process.exit(finish());
