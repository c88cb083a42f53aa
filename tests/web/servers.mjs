// What the browser tests share: the site's own server (web/serve.py), a plain static host that sends no
// special headers, Debian's Chromium with a profile of its own, and bounded waits. Every server listens on a
// free port of 127.0.0.1 that the system picks, and every browser gets a fresh profile, so that two copies
// of the suite can run side by side.
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createInterface } from 'node:readline';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));

// Every wait is bounded: a condition polled until it holds or the limit passes.
export async function until(what, condition, limitMs = 15000) {
  const end = Date.now() + limitMs;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// A checker that prints one line per check and counts the failures.
export function checker(name) {
  let failures = 0;
  return {
    check(ok, what) {
      console.log((ok ? 'ok   ' : 'FAIL ') + what);
      if (!ok) failures++;
      return ok;
    },
    finish() {
      console.log(failures === 0 ? `${name}: passed` : `${name}: ${failures} failed`);
      return failures === 0 ? 0 : 1;
    },
  };
}

// Runs the case named `which` of a test's table of cases, each an async function given `args`; a case that
// throws, or one that is not in the table, counts as one failed check.
export async function runCase(cases, which, check, ...args) {
  try {
    if (!cases[which]) throw new Error('no such case: ' + which);
    await cases[which](...args);
  } catch (e) {
    check(false, e.message);
  }
}

// web/serve.py serving siteDir: {url, log, stop()}; with {log: true} `log` collects the requests it answered,
// as "GET /path HTTP/1.1" status.
export function startSiteServer(siteDir, {log = false} = {}) {
  // In a process group of its own, ended as a whole: python3 may be a wrapper (pyenv's) that starts the
  // interpreter as its child.
  const server = spawn('python3', [join(here, '../../web/serve.py'), '--port', '0', siteDir],
                       {env: {...process.env, ...(log ? {} : {VEXLORA_SERVE_QUIET: '1'})},
                        stdio: ['ignore', 'pipe', log ? 'pipe' : 'inherit'], detached: true});
  const end = () => {
    try {
      process.kill(-server.pid, 'SIGTERM');
    } catch {
      // already gone
    }
  };
  process.once('exit', end);
  const lines = [];
  if (log) createInterface({input: server.stderr}).on('line', (line) => {
    const m = /"(GET [^"]*)" (\d+)/.exec(line);
    if (m) lines.push(`${m[1]} ${m[2]}`);
  });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('serve.py did not start')), 10000);
    createInterface({input: server.stdout}).once('line', (url) => {
      clearTimeout(timer);
      resolve({url: url.trim(), log: lines, stop: end});
    });
    server.once('exit', (code) => reject(new Error('serve.py ended with ' + code)));
  });
}

const Types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// A host as most static hosts are: the files with their types, and nothing else (no isolating headers, no
// compression). Its folder can be changed while it runs (a new build uploaded); it records every path asked
// for with its query. {url, port, requests, setFolder(dir), stop()}.
export function startPlainServer(siteDir) {
  let folder = siteDir;
  const requests = [];
  const server = createServer((req, res) => {
    requests.push(req.url);
    const path = new URL(req.url, 'http://host').pathname;
    const file = normalize(join(folder, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(normalize(folder)) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const type = Types[extname(file)];
    res.writeHead(200, type ? {'Content-Type': type} : {});
    res.end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    const port = server.address().port;
    resolve({url: `http://127.0.0.1:${port}/`, port, requests, setFolder: (dir) => { folder = dir; },
             stop: () => new Promise((r) => { server.closeAllConnections(); server.close(r); })});
  }));
}

// The name at which the tests reach this computer as if it were another one: a page loaded from it over
// plain http is not in a secure context. Chromium resolves it to 127.0.0.1 by itself; nothing leaves the
// machine.
export const OtherHostName = 'vexlora-site.test';

// Debian's Chromium, headless, with a profile of its own: {context, page, profile (its folder), close()}. `options` go to the
// context (viewport, deviceScaleFactor, isMobile, hasTouch, serviceWorkers...); `args` are Chromium's own.
export async function launchChromium(options = {}, args = []) {
  const profile = mkdtempSync(join(tmpdir(), 'vexlora-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', `--host-resolver-rules=MAP ${OtherHostName} 127.0.0.1`,
           ...args],
    viewport: {width: 1024, height: 768},
    ...options,
  });
  const page = context.pages()[0] || await context.newPage();
  return {
    context, page, profile,
    close: async () => {
      await context.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}
