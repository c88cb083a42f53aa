// The program in the page as assistive technology, a keyboard alone and a phone meet it, in Debian's Chromium:
//   node access_test.mjs SITE_DIR TILES_JSON CASE
// CASE is one of the cases below. The controls are found as a screen reader finds them, by their roles and
// names (getByRole), and their names, values, states and descriptions are read from Chromium's own
// accessibility tree (the DevTools protocol's Accessibility domain).
import { checker, launchChromium, runCase, startSiteServer, until } from './servers.mjs';
import { MainCanvas, cellsShown, loadTiles, mainPicture, unsharpPixel, untilFirstPicture } from './program.mjs';

const [siteDir, tilesJson, which] = process.argv.slice(2);
if (!siteDir || !tilesJson || !which) {
  console.error('usage: node access_test.mjs SITE_DIR TILES_JSON CASE');
  process.exit(2);
}
const reference = loadTiles(tilesJson);
const {check, finish} = checker(`access test, ${which}`);

// Chromium's accessibility tree: its nodes that are not ignored, as {role, name, description, value, states}
// (states: the node's boolean and token properties, such as focused, disabled, checked, modal).
async function accessibilityTree(page) {
  const cdp = await page.context().newCDPSession(page);
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return nodes.filter((n) => !n.ignored && n.role).map((n) => ({
    role: n.role.value,
    name: n.name ? n.name.value : '',
    description: n.description ? n.description.value : '',
    value: n.value ? n.value.value : '',
    states: Object.fromEntries((n.properties || []).map((p) => [p.name, p.value.value])),
  }));
}

async function accessible(page, role, name) {
  return (await accessibilityTree(page)).find((n) => n.role === role && n.name === name);
}

const button = (page, name) => page.getByRole('button', {name, exact: true});
const speedBox = (page) => page.getByRole('textbox', {name: 'Speed divisor'});
const focusedName = (page) => page.evaluate(() => {
  const el = document.activeElement;
  return el ? el.getAttribute('aria-label') || el.textContent : '';
});

// The field's layout as its description gives it, read off the tiles the canvas shows ("gap" for the gap).
function layoutShown(pic) {
  const cells = cellsShown(pic, reference).map((n) => (n === 0 ? 'gap' : n < 0 ? '?' : String(n)));
  return cells.slice(0, 3).join(' ') + ' / ' + cells.slice(3).join(' ');
}

async function fieldDescription(page) {
  const field = await accessible(page, 'image', 'Field');
  return field ? field.description : null;
}

// Whether the screen comes to show the program's picture and nothing over it (no control of the page's, no
// focus ring) once the program has drawn what it was last told: null when it does, else the first device
// pixel that still differs.
async function pixelOverPicture(page) {
  const box = await page.locator(MainCanvas).boundingBox();
  let wrong = null;
  await until('the screen to show the picture', async () => {
    wrong = await unsharpPixel(page.context(), page, await mainPicture(page), Math.round(box.x), Math.round(box.y), 1);
    return wrong === null;
  }, 5000).catch(() => {});
  return wrong;
}

// Deals with `press` (a press of Reset) until the deal is not the goal layout, which a slow run would reach at
// once (1 deal in 360), each deal described as the canvas shows it; the layout dealt. (A deal may repeat the
// last one: the description's being told again is what shows the new deal.)
async function dealOffTheGoal(page, press) {
  await page.evaluate(() => {
    window.descriptionsTold = 0;
    new MutationObserver(() => ++window.descriptionsTold)
      .observe(document.querySelector('[role="img"][aria-label="Field"] span'), {childList: true});
  });
  let dealt = '';
  for (let deals = 0; deals < 5 && (!dealt || dealt === '1 2 3 / 4 5 gap'); ++deals) {
    const told = await page.evaluate(() => window.descriptionsTold);
    await press();
    dealt = await until('a new deal described as the canvas shows it', async () => {
      if ((await page.evaluate(() => window.descriptionsTold)) === told) return false;
      const shown = layoutShown(await mainPicture(page));
      return !shown.includes('?') && (await fieldDescription(page)) === shown && shown;
    });
  }
  return dealt;
}

async function untilRunning(page, what) {
  await until(what + ': the button to read Stop', async () => (await button(page, 'Stop').count()) === 1);
}
async function untilIdle(page, what) {
  await until(what + ': the button to read Go', async () => (await button(page, 'Go').count()) === 1);
}

const cases = {
  // The four controls and the field with their names, values and states; a run started, stopped and reset by
  // the keyboard alone, the program's focus following the browser's Tab and the page's following the program's.
  async keyboard(page) {
    const first = await untilFirstPicture(page, reference);
    const tree = await accessibilityTree(page);
    const reset = tree.find((n) => n.role === 'button' && n.name === 'Reset');
    const go = tree.find((n) => n.role === 'button' && n.name === 'Go');
    const visible = tree.find((n) => n.role === 'checkbox' && n.name === 'Visible');
    const speed = tree.find((n) => n.role === 'textbox' && n.name === 'Speed divisor');
    const field = tree.find((n) => n.role === 'image' && n.name === 'Field');
    check(reset && reset.states.focusable && reset.states.focused && !reset.states.disabled,
          'Reset: a button, enabled, with the keyboard (the program gives it the focus)');
    check(go && go.states.focusable && !go.states.focused && !go.states.disabled, 'Go: a button, enabled');
    check(visible && visible.states.checked === 'true', 'Visible: a check box, ticked');
    check(speed && speed.value === '0,5' && speed.states.editable === 'plaintext' && !speed.states.disabled,
          `the speed box: an editable text named "Speed divisor" holding "0,5" (${speed && speed.value})`);
    check(field && field.description === layoutShown(first),
          `the field: an image whose description is the layout on the canvas ("${field && field.description}", ` +
          `the canvas shows "${layoutShown(first)}")`);
    for (const [name, [x, y, width, height]] of Object.entries({Reset: [10, 12, 75, 25], Go: [10, 64, 75, 25]})) {
      const canvas = await page.locator('.window:not(.dialog) canvas.client').boundingBox();
      const box = await button(page, name).boundingBox();
      const u = canvas.width / 444;
      const over = [box.x - canvas.x, box.y - canvas.y, box.width, box.height].map((v) => v / u);
      check(over.every((v, i) => Math.abs(v - [x, y, width, height][i]) < 0.01),
            `${name} lies over its picture (${over.map((v) => v.toFixed(2)).join(', ')} program pixels)`);
    }

    // Space on Reset, which has the keyboard from the start: a new deal, described as the canvas shows it (dealt
    // again should it be the goal layout, which the slow run below would reach at once).
    const dealt = await dealOffTheGoal(page, () => page.keyboard.press('Space'));
    check(true, `Space on Reset deals anew, described as the canvas shows it ("${dealt}")`);

    // Tab three times to the speed box, typed: tiles so slow that the run stays on while it is looked at.
    for (let i = 0; i < 3; ++i) await page.keyboard.press('Tab');
    check(await focusedName(page) === 'Speed divisor', 'Tab three times takes the page to the speed box');
    await page.keyboard.press('End');
    for (let i = 0; i < 3; ++i) await page.keyboard.press('Backspace');
    await page.keyboard.type('1e9');
    await until('the speed box to hold "1e9"', async () => (await accessible(page, 'textbox', 'Speed divisor')).value === '1e9');
    check(true, 'the speed typed into the box: "1e9"');

    // Back to Go, Space: the run starts, so the program's keyboard went to Go with the page's.
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    check(await focusedName(page) === 'Go', 'Shift+Tab twice takes the page to Go');
    const over = await pixelOverPicture(page);
    check(over === null, 'the screen shows the program\'s picture, its own focus on Go, and nothing over it' +
          (over ? `: device pixel (${over.x}, ${over.y}) is ${over.got.toString(16)}, not ${over.want.toString(16)}` : ''));
    await page.keyboard.press('Space');
    await untilRunning(page, 'Space on Go');
    const stop = await accessible(page, 'button', 'Stop');
    check(stop && stop.states.focused, 'Go is relabelled Stop and keeps the keyboard');
    check((await accessible(page, 'button', 'Reset')).states.disabled === true, 'Reset is disabled during the run');
    check((await accessible(page, 'textbox', 'Speed divisor')).states.disabled === true,
          'the speed box is disabled during the run');
    await until('the field to be described as moving', async () => (await fieldDescription(page)) === 'the tiles are moving');
    check(true, 'the field is described as moving');
    // Shift+Tab skips the disabled Reset: the page's tab order is the controls that take the keyboard.
    await page.keyboard.press('Shift+Tab');
    check(await focusedName(page) !== 'Reset', `Shift+Tab does not reach the disabled Reset (${await focusedName(page)})`);
    await page.keyboard.press('Tab');
    check(await focusedName(page) === 'Stop', 'Tab comes back to Stop');
    await page.keyboard.press('Space');
    await untilIdle(page, 'Space on Stop');
    check(!(await accessible(page, 'button', 'Reset')).states.disabled, 'Stop: Reset is enabled again');
    await until('the field described where Stop left it', async () => (await fieldDescription(page)) === layoutShown(await mainPicture(page)));
    check(true, 'the field is described where Stop left the tiles');

    // Visible: Tab, Space unticks it, Space ticks it again.
    await page.keyboard.press('Tab');
    check(await focusedName(page) === 'Visible', 'Tab takes the page to Visible');
    await page.keyboard.press('Space');
    await until('Visible to be unticked', async () => (await accessible(page, 'checkbox', 'Visible')).states.checked === 'false');
    check(true, 'Space unticks Visible');
    await page.keyboard.press('Space');
    await until('Visible to be ticked', async () => (await accessible(page, 'checkbox', 'Visible')).states.checked === 'true');
    check(true, 'Space ticks it again');

    // The canvas has the keyboard where no control has it; its focus ring goes round the picture, not over it.
    await page.locator(MainCanvas).focus();
    const ring = await page.locator(MainCanvas).evaluate((c) => c.matches(':focus-visible'));
    const covered = await pixelOverPicture(page);
    check(ring && covered === null, 'the canvas with the keyboard: its focus ring leaves the picture whole' +
          (covered ? `: device pixel (${covered.x}, ${covered.y}) is ${covered.got.toString(16)}` : ''));
    await page.getByRole('checkbox', {name: 'Visible'}).focus();

    // A press from assistive technology is a click without a pointer (a screen reader's default action): it
    // starts and stops the run as a click does, and gives Go the keyboard.
    await button(page, 'Go').evaluate((b) => b.click());
    await untilRunning(page, 'a click without a pointer on Go');
    check(await focusedName(page) === 'Stop', 'a click without a pointer presses Go, which takes the keyboard');
    await button(page, 'Stop').evaluate((b) => b.click());
    await untilIdle(page, 'a click without a pointer on Stop');
    check(true, 'and Stop');
  },

  // The speed box typed by keyboard and through the clipboard, the text that is no number, and its message box: a modal dialog with its
  // message and OK, Tab kept inside it; the keyboard back on Go when it is gone.
  async dialog(page) {
    await untilFirstPicture(page, reference);
    for (let i = 0; i < 3; ++i) await page.keyboard.press('Tab');
    check(await focusedName(page) === 'Speed divisor', 'Tab three times takes the page to the speed box');
    // The text selected by keys and cut to the visitor's clipboard, "a" typed, "bc" pasted from it.
    await page.keyboard.press('Home');
    await page.keyboard.press('Shift+End');
    await until('the box to show the whole text selected',
                () => speedBox(page).evaluate((el) => el.selectionStart === 0 && el.selectionEnd === 3));
    await page.keyboard.press('Control+X');
    await until('the speed box to be empty', async () => (await speedBox(page).inputValue()) === '');
    check(await page.evaluate(() => navigator.clipboard.readText()) === '0,5', 'Ctrl+X cuts "0,5" to the clipboard');
    await page.keyboard.type('a');
    await page.evaluate(() => navigator.clipboard.writeText('bc'));
    await page.keyboard.press('Control+V');
    await until('the speed box to hold "abc"', async () => (await speedBox(page).inputValue()) === 'abc');
    check((await accessible(page, 'textbox', 'Speed divisor')).value === 'abc', 'Ctrl+V pastes "bc" after it: the speed box holds "abc"');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Space');
    const box = page.getByRole('alertdialog', {name: 'Error'});
    await until('the message box', async () => (await box.count()) === 1);
    const message = "'abc' is not a valid floating point value";
    await until('the box to be described', async () => ((await accessible(page, 'alertdialog', 'Error')) || {}).description === message);
    const alert = await accessible(page, 'alertdialog', 'Error');
    check(alert.states.modal === true, 'the box is a modal dialog named "Error"');
    check(alert.description === message, `described by its message: "${alert.description}"`);
    check((await box.getByText(message).count()) === 1, 'its message is in it');
    const ok = box.getByRole('button', {name: 'OK'});
    await until('OK to have the keyboard', async () => (await ok.evaluate((b) => b === document.activeElement)));
    check(true, 'its OK button has the keyboard');

    const inBox = () => box.evaluate((b) => b.contains(document.activeElement));
    let kept = true;
    const visited = new Set();
    for (const key of ['Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab']) {
      await page.keyboard.press(key);
      kept &&= await inBox();
      visited.add(await focusedName(page));
    }
    check(kept, `Tab and Shift+Tab stay in the box (they went to ${[...visited].join(', ')})`);
    // Nor can a screen reader take the keyboard out of it to the main window.
    await button(page, 'Reset').evaluate((b) => b.focus());
    check(await inBox(), 'the focus moved to the main window goes back to the box');

    while (await focusedName(page) !== 'OK') await page.keyboard.press('Tab');
    await page.keyboard.press('Space');
    await until('the box to close', async () => (await box.count()) === 0);
    await until('the keyboard back on Go', async () => (await focusedName(page)) === 'Go');
    check(true, 'Space on OK closes the box, and the keyboard is back on Go, where the program put it back');
  },

  // A run with Visible unticked until the goal, announced by the page's live region.
  async goal(page) {
    await untilFirstPicture(page, reference);
    await page.evaluate(() => {
      window.announced = [];
      new MutationObserver(() => {
        const region = document.querySelector('[aria-live]:not(#loading)');
        if (region) window.announced.push(region.textContent);
      }).observe(document.body, {subtree: true, childList: true, characterData: true});
    });
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Space');  // Visible unticked
    await until('Visible to be unticked', async () => (await accessible(page, 'checkbox', 'Visible')).states.checked === 'false');
    await page.keyboard.press('Shift+Tab');
    const reached = async () => (await page.evaluate(() => window.announced)).includes('Goal achieved!');
    // A few runs in a hundred never reach the goal: such a run is stopped and shaken anew, as a person would.
    for (let attempt = 0; attempt < 6 && !(await reached()); ++attempt) {
      await page.keyboard.press('Space');  // Go
      try {
        await until('"Goal achieved!" said', reached, 20000);
      } catch {
        if (!(await reached())) {
          console.log('     no goal after 20 s, shaking anew');
          await page.keyboard.press('Space');  // Stop
        }
      }
      await untilIdle(page, 'the run to end');
    }
    check(await reached(), 'the live region says "Goal achieved!"');
    const status = (await accessibilityTree(page)).find((n) => n.role === 'status' && n.states.live === 'polite');
    check(status && status.states.atomic === true, "in Chromium's tree: a polite, atomic live region (a status)");
    check((await page.locator('.announcer').textContent()) === 'Goal achieved!', 'holding the new title');
    await until('the goal described', async () => (await fieldDescription(page)) === '1 2 3 / 4 5 gap');
    check(true, 'the field is described in its goal layout, "1 2 3 / 4 5 gap"');
    check(await focusedName(page) === 'Go', 'the keyboard stays on Go');
  },

  // On a phone: a tap on the speed box gives it the keyboard (the phone's own opens for it), the on-screen
  // keyboard's text (insertText, a composition) reaches the program, and taps on Go and OK work.
  async phone(page) {
    await untilFirstPicture(page, reference);
    await dealOffTheGoal(page, () => button(page, 'Reset').tap());
    const cdp = await page.context().newCDPSession(page);
    // A tap at the box's right end: the program's caret goes after the text, and the phone's Backspace deletes it.
    const speed = await speedBox(page).boundingBox();
    await speedBox(page).tap({position: {x: speed.width - 2, y: speed.height / 2}});
    check(await speedBox(page).evaluate((el) => el === document.activeElement && el.inputMode === 'decimal'),
          'a tap on the speed box gives it the keyboard, a text box offering the keyboard for numbers');
    for (let i = 0; i < 3; ++i) await page.keyboard.press('Backspace');
    await until('the speed box to be empty', async () => (await speedBox(page).inputValue()) === '');
    // Tiles so slow that the run stays on while it is looked at: a digit typed, the rest composed as a
    // keyboard with suggestions composes a word, and committed.
    await cdp.send('Input.insertText', {text: '1'});
    await cdp.send('Input.imeSetComposition', {text: '0', selectionStart: 1, selectionEnd: 1});
    await cdp.send('Input.imeSetComposition', {text: '000000000', selectionStart: 9, selectionEnd: 9});
    await cdp.send('Input.insertText', {text: '000000000'});
    await until('the speed box to hold "1000000000"', async () => (await accessible(page, 'textbox', 'Speed divisor')).value === '1000000000');
    check(true, 'the on-screen keyboard typed "1" and composed "000000000": the speed box holds "1000000000"');
    await button(page, 'Go').tap();
    await untilRunning(page, 'a tap on Go');
    check(true, 'a tap on Go starts a run at that speed');
    await button(page, 'Stop').tap();
    await untilIdle(page, 'a tap on Stop');

    // Text that is no number typed over the whole text, selected as the phone's Select all selects it; the
    // message box, closed with a tap on OK.
    await speedBox(page).tap({position: {x: 2, y: speed.height / 2}});
    await until('the caret at the start, where the tap put it',
                () => speedBox(page).evaluate((el) => el === document.activeElement && el.selectionEnd === 0));
    await speedBox(page).evaluate((el) => el.select());
    await cdp.send('Input.insertText', {text: 'abc'});
    await until('the speed box to hold "abc"', async () => (await speedBox(page).inputValue()) === 'abc');
    await button(page, 'Go').tap();
    const box = page.getByRole('alertdialog', {name: 'Error'});
    await until('the message box', async () => (await box.count()) === 1);
    check(true, 'a tap on Go with "abc" shows the message box');
    await box.getByRole('button', {name: 'OK'}).tap();
    await until('the box to close', async () => (await box.count()) === 0);
    check(true, 'a tap on OK closes it');
    await cdp.detach();
  },
};

const {url, stop} = await startSiteServer(siteDir);
const phone = which === 'phone';
const browser = await launchChromium(phone ? {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true} : {});
try {
  const {page} = browser;
  await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], {origin: new URL(url).origin});
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(url);
  await runCase(cases, which, check, page);
  check(errors.length === 0, 'no error in the console' + (errors.length ? ': ' + errors.join(' | ') : ''));
} finally {
  await browser.close();
  stop();
}
process.exit(finish());
