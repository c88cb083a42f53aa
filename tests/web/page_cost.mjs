// What the page costs a visitor's browser, for one or more builds of the measuring site side by side (say,
// before and after a change), in Debian's Chromium:
//   node tests/web/page_cost.mjs [ROUNDS] SITE_DIR...
// Each round visits every site in turn, each visit in a browser of its own with a fresh profile: the time from
// the start of navigation to the first picture with the dealt tiles, then, with the program idle and the
// garbage collected, the memory of the browser's renderer processes (the page, its workers and the program's
// heap: their proportional set size, from /proc), the page's main-thread JavaScript heap, and its DOM nodes
// and event listeners. Prints the median of the rounds for each site. A measurement, not a test (Linux only).
// (The browser's own performance.measureUserAgentSpecificMemory answers only at its next collection, a minute
// later in Debian's Chromium 13x.)
import { readFileSync, readdirSync } from 'node:fs';
import { launchChromium, startSiteServer, until } from './servers.mjs';

const args = process.argv.slice(2);
const rounds = /^\d+$/.test(args[0] || '') ? Number(args.shift()) : 7;
if (args.length === 0) {
  console.error('usage: node page_cost.mjs [ROUNDS] SITE_DIR...  (the measuring site: build-wasm/em/measure-site)');
  process.exit(2);
}

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The proportional set size in bytes of the renderer processes of the browser whose profile is `profile`: its
// processes are the one started with that profile and their descendants.
function rendererMemory(profile) {
  const processes = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      // Chromium rewrites its children's command lines as one string, so words are split at blanks too.
      const cmdline = readFileSync(`/proc/${name}/cmdline`, 'utf8').split(/[\0 ]/);
      const ppid = Number(/^PPid:\s+(\d+)/m.exec(readFileSync(`/proc/${name}/status`, 'utf8'))[1]);
      processes.push({pid: Number(name), ppid, cmdline});
    } catch {
      // ended while it was read
    }
  }
  const ours = new Set(processes.filter((p) => p.cmdline.includes(`--user-data-dir=${profile}`)).map((p) => p.pid));
  for (let grown = true; grown;) {
    grown = false;
    for (const p of processes) {
      if (!ours.has(p.pid) && ours.has(p.ppid)) {
        ours.add(p.pid);
        grown = true;
      }
    }
  }
  let bytes = 0;
  for (const p of processes) {
    if (!ours.has(p.pid) || !p.cmdline.includes('--type=renderer')) continue;
    try {
      bytes += 1024 * Number(/^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${p.pid}/smaps_rollup`, 'utf8'))[1]);
    } catch {
      // ended while it was read
    }
  }
  return bytes;
}

async function visit(url) {
  const browser = await launchChromium();
  try {
    const {page} = browser;
    await page.goto(url);
    await page.waitForFunction(() => window.VexloraMeasure && VexloraMeasure.firstFieldAt !== null, null, {timeout: 30000});
    const first = await page.evaluate(() => VexloraMeasure.firstFieldAt);
    // Idle: the main window's controls are on the page and the program is waiting for input.
    await until('the window and its controls', () => page.getByRole('button', {name: 'Go', exact: true}).count()
      .then((n) => n > 0 || page.locator('.window canvas.client').count()));
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('HeapProfiler.collectGarbage');
    const memory = rendererMemory(browser.profile);
    const heap = await cdp.send('Runtime.getHeapUsage');
    const dom = await cdp.send('Memory.getDOMCounters');
    await cdp.detach();
    return {first, memory, heap: heap.usedSize, nodes: dom.nodes, listeners: dom.jsEventListeners};
  } finally {
    await browser.close();
  }
}

const servers = [];
for (const dir of args) servers.push({dir, ...(await startSiteServer(dir)), visits: []});
try {
  for (let round = 0; round < rounds; ++round) {
    for (const site of servers) site.visits.push(await visit(site.url));
  }
} finally {
  for (const site of servers) site.stop();
}
const kib = (bytes) => (bytes / 1024).toFixed(0) + ' KiB';
for (const {dir, visits} of servers) {
  const of = (key) => visits.map((v) => v[key]);
  console.log(`${dir} (median of ${visits.length} visits):`);
  console.log(`  first picture      ${median(of('first')).toFixed(0)} ms after the start of navigation ` +
              `(${of('first').map((t) => t.toFixed(0)).join(', ')})`);
  console.log(`  renderers' memory  ${kib(median(of('memory')))} (${of('memory').map(kib).join(', ')})`);
  console.log(`  JavaScript heap    ${kib(median(of('heap')))} on the page's main thread`);
  console.log(`  DOM                ${median(of('nodes'))} nodes, ${median(of('listeners'))} event listeners`);
}
