// The site's start: makes sure the page may run the program's threads, loads the program, and tells the
// visitor in plain words what is happening (loading, ended, stopped, or why it cannot start here). The
// program's windows themselves are drawn by the backend's page side, platform/web/web_page.js.
'use strict';

(function () {
  const Build = document.documentElement.dataset.build;
  const notice = document.getElementById('notice');
  const loading = document.getElementById('loading');
  const ReloadMark = 'vexlora-reloaded-for-isolation';

  function paragraph(text, className) {
    const p = document.createElement('p');
    p.textContent = text;
    if (className) p.className = className;
    return p;
  }

  function link(href) {
    const a = document.createElement('a');
    a.href = a.textContent = href;
    return a;
  }

  function showNotice(parts) {
    loading.hidden = true;
    notice.replaceChildren(...parts);
    notice.hidden = false;
    const button = notice.querySelector('button');
    if (button) button.focus();
  }

  function startAgainButton() {
    const again = document.createElement('button');
    again.type = 'button';
    again.textContent = 'Start again';
    again.addEventListener('click', () => location.reload());
    return again;
  }

  // For the site's owner, below what the visitor is told.
  const ForTheOwner = 'For the site\'s owner: the page runs threads, which browsers allow only when it is ' +
    'served with "Cross-Origin-Opener-Policy: same-origin" and "Cross-Origin-Embedder-Policy: require-corp", ' +
    'either by the server or by the site\'s own service worker (service-worker.js).';

  // Threads in a browser need memory shared between them, which browsers give only to a page that is kept
  // apart from other sites ("cross-origin isolated"), and only in a secure context: https, or this computer.
  if (typeof WebAssembly !== 'object' || typeof Atomics !== 'object') {
    showNotice([paragraph('Vexlora cannot start in this browser.'),
                paragraph('It needs a browser of the last few years. Open this page in a current browser.')]);
    return;
  }
  if (window.crossOriginIsolated && typeof SharedArrayBuffer === 'function') {
    sessionStorage.removeItem(ReloadMark);
    start();
    return;
  }
  if (!window.isSecureContext) {
    const here = location.pathname + location.search;
    const port = location.port ? ':' + location.port : '';
    const secure = document.createElement('p');
    secure.append('Open it over a secure connection instead, at ', link('https://' + location.host + here),
                  ', or, on the computer that serves it, at ', link('http://localhost' + port + here), '.');
    showNotice([paragraph('Vexlora cannot start on this page.'),
                paragraph('Your browser lets it run only on a secure connection, and this page came over plain ' +
                          'http from another computer.'),
                secure, paragraph(ForTheOwner, 'owner')]);
    return;
  }
  if (!('serviceWorker' in navigator)) {
    showNotice([paragraph('Vexlora cannot start in this browser window.'),
                paragraph('This site needs the browser to keep a small helper for it (a service worker), which ' +
                          'this window does not allow: private windows of some browsers do not. Open the page ' +
                          'in an ordinary window or in another browser.'),
                paragraph(ForTheOwner, 'owner')]);
    return;
  }
  if (sessionStorage.getItem(ReloadMark)) {
    // Reloaded once already under the service worker, and still not isolated: another reload would not help.
    sessionStorage.removeItem(ReloadMark);
    showNotice([paragraph('Vexlora cannot start on this page.'),
                paragraph('Your browser did not let it prepare this site for its threads. Try again, or open ' +
                          'the page in another browser.'),
                startAgainButton(), paragraph(ForTheOwner, 'owner')]);
    return;
  }
  // A host that does not send the two headers: the site's service worker sends them with every file from
  // now on, for this page once it is loaded again.
  loading.textContent = 'Preparing Vexlora for this browser…';
  navigator.serviceWorker.register('service-worker.js').then(() => navigator.serviceWorker.ready).then(() => {
    sessionStorage.setItem(ReloadMark, '1');
    location.reload();
  }, (error) => {
    showNotice([paragraph('Vexlora cannot start on this page.'),
                paragraph('Your browser refused the helper this site needs (' + error.message + '). Try again, ' +
                          'or open the page in another browser.'),
                startAgainButton(), paragraph(ForTheOwner, 'owner')]);
  });

  function start() {
    const watchers = [{
      // The loading line stays until the main window shows its first picture.
      presented(w) {
        if (w.ownerId || loading.hidden) return;
        loading.hidden = true;
        keepForOffline();
      },
    }];
    window.Module = {
      windowWatchers: watchers,
      // Every file of the program comes from this build, never half from an older one.
      locateFile: (path, folder) => folder + path + '?v=' + Build,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onExit: (code) => {
        if (Module.desk) Module.desk.clear();
        document.title = 'Vexlora';
        window.vexloraExitCode = code;
        showNotice([paragraph('Vexlora has ended.'), startAgainButton()]);
      },
      onAbort: (what) => {
        if (Module.desk) Module.desk.clear();
        document.title = 'Vexlora';
        showNotice([paragraph('Vexlora stopped because of an error and cannot go on.'),
                    paragraph('Start it again to play on; the tiles are dealt anew.'), startAgainButton(),
                    paragraph('What went wrong: ' + what, 'owner')]);
      },
    };
    const script = document.createElement('script');
    script.src = 'vexlora.js?v=' + Build;
    script.onerror = () => showNotice([
      paragraph('Vexlora could not be loaded.'),
      paragraph('Check the connection and start it again.'), startAgainButton()]);
    document.body.append(script);
  }

  // Once the program runs, the service worker keeps the site's files, so that the next visit starts without
  // the network; registered after the first picture, so that it takes nothing from the first visit's loading.
  function keepForOffline() {
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('service-worker.js').catch(() => {});
  }
})();
