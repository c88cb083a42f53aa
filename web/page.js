// The page side of the browser backend (platform/web/web_backend.cpp): each top-level window of the program
// as a window on the page, with a title bar of its own and a canvas showing its client area pixel for pixel;
// the visitor's pointer and keys go back to the program as its input. The program itself runs on a thread of
// its own and calls the functions of VexloraPage on this one.
'use strict';

(function () {
  const desk = document.getElementById('desk');
  const notice = document.getElementById('notice');

  // The layer's input kinds and modifier bits (platform/core/input.h).
  const Input = {MouseDown: 0, MouseUp: 1, MouseMove: 2, KeyDown: 3, KeyUp: 4, Minimize: 6, Restore: 7, Close: 8};
  const ModShift = 1, ModCtrl = 2, ModAlt = 4;
  // The layer's window frame (platform/core/windows/window_metrics.h): the page draws the same.
  const Frame = 3, Caption = 19;

  const windows = new Map();  // id -> {id, section, titleBar, canvas, width, height, x, y, ownerId, minimised}
  let mainId = 0;
  let running = false;

  // Program pixels are shown as whole blocks of the screen's pixels: k screen pixels each, k the zoom's
  // whole part (at least 1); u is that in CSS pixels.
  function unit() {
    const dpr = window.devicePixelRatio || 1;
    return Math.max(1, Math.floor(dpr + 1e-6)) / dpr;
  }

  function snap(cssPixels) {
    const dpr = window.devicePixelRatio || 1;
    return Math.round(cssPixels * dpr) / dpr;
  }

  function layout() {
    const u = unit();
    document.documentElement.style.setProperty('--u', u + 'px');
    for (const w of windows.values()) {
      w.canvas.style.width = w.width * u + 'px';
      w.canvas.style.height = w.height * u + 'px';
    }
    const main = windows.get(mainId);
    if (main) {
      // The main window in the middle of the page (at its top when the page is smaller than the window).
      const outerW = (main.width + 2 * Frame) * u, outerH = (main.height + 2 * Frame + Caption) * u;
      main.section.style.left = snap(Math.max(0, (desk.clientWidth - outerW) / 2)) + 'px';
      main.section.style.top = snap(Math.max(0, (desk.clientHeight - outerH) / 2)) + 'px';
    }
    for (const w of windows.values()) {
      const owner = windows.get(w.ownerId);
      if (!owner) continue;
      // A dialog where the program placed it relative to its owner.
      w.section.style.left = snap(parseFloat(owner.section.style.left) + (w.x - owner.x) * u) + 'px';
      w.section.style.top = snap(parseFloat(owner.section.style.top) + (w.y - owner.y) * u) + 'px';
    }
  }
  window.addEventListener('resize', layout);
  let zoomQuery = null;
  function watchZoom() {
    if (zoomQuery) zoomQuery.removeEventListener('change', onZoom);
    zoomQuery = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    zoomQuery.addEventListener('change', onZoom);
  }
  function onZoom() {
    layout();
    watchZoom();
  }
  watchZoom();

  function send(id, kind, x, y, key, mods) {
    if (running) Module._vexlora_web_input(id, kind, x | 0, y | 0, key | 0, mods | 0);
  }

  function modsOf(e) {
    return (e.shiftKey ? ModShift : 0) | (e.ctrlKey ? ModCtrl : 0) | (e.altKey ? ModAlt : 0);
  }

  // The layer's virtual key for a key of the keyboard; 0 for keys it has no use for.
  const NamedKeys = {
    Backspace: 0x08, Enter: 0x0D, NumpadEnter: 0x0D, Escape: 0x1B, Space: 0x20, Delete: 0x2E, Insert: 0x2D,
    ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28, Home: 0x24, End: 0x23, F4: 0x73,
    ShiftLeft: 0x10, ShiftRight: 0x10, ControlLeft: 0x11, ControlRight: 0x11, AltLeft: 0x12, AltRight: 0x12,
  };
  function virtualKey(e) {
    if (/^Key[A-Z]$/.test(e.code)) {
      // Letters as the layout labels them, by the key's place where the layout has no Latin letter.
      return /^[a-zA-Z]$/.test(e.key) ? e.key.toUpperCase().charCodeAt(0) : e.code.charCodeAt(3);
    }
    if (/^Digit[0-9]$/.test(e.code)) return e.code.charCodeAt(5);
    return NamedKeys[e.code] || 0;
  }

  function clientPoint(w, e) {
    const r = w.canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * w.width / r.width), Math.floor((e.clientY - r.top) * w.height / r.height)];
  }

  function dialogOf(w) {
    for (const other of windows.values()) if (other.ownerId === w.id) return other;
    return null;
  }

  function activate(w) {
    for (const other of windows.values()) other.section.classList.toggle('active', other === w);
  }

  // The state is reported each time it is set; the program makes a command only of a change.
  function setMinimised(w, minimised) {
    w.minimised = minimised;
    w.section.classList.toggle('minimised', minimised);
    w.minimise.setAttribute('aria-label', minimised ? 'Restore' : 'Minimise');
    w.minimise.title = minimised ? 'Restore' : 'Minimise';
    send(w.id, minimised ? Input.Minimize : Input.Restore);
    if (!minimised) w.canvas.focus();
  }

  function makeButton(label, text) {
    const b = document.createElement('button');
    b.type = 'button';
    b.setAttribute('aria-label', label);
    b.title = label;
    b.textContent = text;
    return b;
  }

  function listen(w) {
    const c = w.canvas;
    c.addEventListener('pointerdown', (e) => {
      if (e.button !== 0) return;
      c.setPointerCapture(e.pointerId);
      // While a dialog of this window is up, it keeps the keyboard, as a desktop keeps it in a modal dialog;
      // the click itself still goes to the program, which does not let the window take it.
      const dialog = dialogOf(w);
      (dialog || w).canvas.focus();
      activate(dialog || w);
      const [x, y] = clientPoint(w, e);
      send(w.id, Input.MouseDown, x, y, 0, modsOf(e));
      e.preventDefault();
    });
    c.addEventListener('pointerup', (e) => {
      if (e.button !== 0) return;
      const [x, y] = clientPoint(w, e);
      send(w.id, Input.MouseUp, x, y, 0, modsOf(e));
    });
    c.addEventListener('pointermove', (e) => {
      const [x, y] = clientPoint(w, e);
      send(w.id, Input.MouseMove, x, y, 0, modsOf(e));
    });
    c.addEventListener('contextmenu', (e) => e.preventDefault());
    c.addEventListener('focus', () => activate(w));
    c.addEventListener('keydown', (e) => {
      const vk = virtualKey(e);
      if (vk !== 0) send(w.id, Input.KeyDown, 0, 0, vk, modsOf(e));
      // What the key types, as a desktop's text input would give it.
      const typed = e.key.length >= 1 && [...e.key].length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey;
      if (typed && running) Module._vexlora_web_text(w.id, e.key.codePointAt(0));
      // The page keeps Tab (to reach the title bar's buttons) and the browser's own shortcuts.
      if (vk !== 0 || typed) e.preventDefault();
    });
    c.addEventListener('keyup', (e) => {
      const vk = virtualKey(e);
      if (vk !== 0) {
        send(w.id, Input.KeyUp, 0, 0, vk, modsOf(e));
        e.preventDefault();
      }
    });
    w.titleBar.addEventListener('pointerdown', (e) => {
      if (e.target === w.close) return;
      activate(w);
      if (w.minimised && e.target !== w.minimise) setMinimised(w, false);
    });
    w.minimise.addEventListener('click', () => setMinimised(w, !w.minimised));
    w.close.addEventListener('click', () => send(w.id, Input.Close));
  }

  function showNotice(lines, button) {
    notice.replaceChildren();
    for (const line of lines) {
      const p = document.createElement('p');
      p.textContent = line;
      notice.append(p);
    }
    if (button) notice.append(button);
    notice.hidden = false;
  }

  function ended(code) {
    running = false;
    for (const w of windows.values()) w.section.remove();
    windows.clear();
    mainId = 0;
    document.title = 'Vexlora';
    const again = makeButton('Start again', 'Start again');
    again.addEventListener('click', () => location.reload());
    showNotice(['Vexlora has ended.'], again);
    window.vexloraExitCode = code;
    again.focus();
  }

  // What the program calls, on this thread.
  window.VexloraPage = {
    // The first picture with the tiles on it, in ms from the page's start (for measuring).
    firstFieldAt: null,
    presents: 0,

    screenWidth: () => Math.floor(desk.clientWidth / unit()),
    screenHeight: () => Math.floor(desk.clientHeight / unit()),

    createWindow(id, title, x, y, width, height, ownerId, heap, iconPtr, iconW, iconH) {
      const section = document.createElement('section');
      section.className = 'window' + (ownerId ? ' dialog' : '');
      if (ownerId) {
        section.setAttribute('role', 'dialog');
        section.setAttribute('aria-modal', 'true');
      }
      const titleBar = document.createElement('div');
      titleBar.className = 'titlebar';
      const titleText = document.createElement('span');
      titleText.className = 'title';
      titleText.id = 'vexlora-title-' + id;
      titleText.textContent = title;
      section.setAttribute('aria-labelledby', titleText.id);
      if (iconPtr && iconW > 0 && iconH > 0) {
        const icon = document.createElement('canvas');
        icon.className = 'icon';
        icon.width = iconW;
        icon.height = iconH;
        icon.setAttribute('aria-hidden', 'true');
        paint(icon, heap, iconPtr, iconW, iconH);
        titleBar.append(icon);
      }
      titleBar.append(titleText);
      // A dialog has a close box but no minimise box, as on the desktop.
      const minimise = makeButton('Minimise', '_');
      const close = makeButton('Close', '×');
      if (!ownerId) titleBar.append(minimise);
      titleBar.append(close);
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      canvas.className = 'client';
      canvas.tabIndex = 0;
      canvas.setAttribute('role', 'img');
      canvas.setAttribute('aria-label', title.trim());
      section.append(titleBar, canvas);
      const w = {id, section, titleBar, titleText, canvas, minimise, close, width, height, x, y, ownerId,
                 minimised: false};
      windows.set(id, w);
      if (!ownerId && !mainId) {
        mainId = id;
        document.title = title;
      }
      listen(w);
      desk.append(section);
      layout();
      activate(w);
      if (ownerId || id === mainId) canvas.focus();
    },

    destroyWindow(id) {
      const w = windows.get(id);
      if (!w) return;
      const hadFocus = w.section.contains(document.activeElement);
      w.section.remove();
      windows.delete(id);
      if (id === mainId) mainId = 0;
      const owner = windows.get(w.ownerId);
      if (owner && hadFocus) {
        activate(owner);
        owner.canvas.focus();
      }
    },

    setTitle(id, title) {
      const w = windows.get(id);
      if (!w) return;
      w.titleText.textContent = title;
      w.canvas.setAttribute('aria-label', title.trim());
      if (id === mainId) document.title = title;
    },

    present(id, heap, ptr, width, height) {
      const w = windows.get(id);
      if (!w) return;
      if (w.canvas.width !== width || w.canvas.height !== height) {
        w.canvas.width = w.width = width;
        w.canvas.height = w.height = height;
        layout();
      }
      paint(w.canvas, heap, ptr, width, height);
      VexloraPage.presents++;
      if (id === mainId && VexloraPage.firstFieldAt === null && showsTiles(heap, ptr, width, height)) {
        VexloraPage.firstFieldAt = performance.now();
      }
    },
  };

  // 0x00BBGGRR pixels of the program's memory onto a canvas, opaque. A canvas takes no view of shared
  // memory, so they are copied.
  function paint(canvas, heap, ptr, width, height) {
    const image = new ImageData(width, height);
    const src = new Uint32Array(heap.buffer, ptr, width * height);
    const dst = new Uint32Array(image.data.buffer);
    for (let i = 0; i < dst.length; ++i) dst[i] = src[i] | 0xFF000000;
    canvas.getContext('2d').putImageData(image, 0, 0);
  }

  // Whether a cell of the field shows a tile (yellow): the first complete picture has five.
  function showsTiles(heap, ptr, width, height) {
    const src = new Uint32Array(heap.buffer, ptr, width * height);
    let yellow = 0;
    for (let cell = 0; cell < 6; ++cell) {
      const x = 95 + 100 + (cell % 3) * 40 + 20, y = 100 + Math.floor(cell / 3) * 40 + 5;
      if (x < width && y < height && (src[y * width + x] & 0xFFFFFF) === 0x00FFFF) ++yellow;
    }
    return yellow === 5;
  }

  // Threads in a browser need memory shared between them, which browsers give only to a page kept apart
  // from other sites: the server must send the two headers.
  if (!window.crossOriginIsolated || typeof SharedArrayBuffer !== 'function') {
    showNotice([
      'Vexlora cannot start on this page.',
      'It runs two threads, which a browser allows only when the page is served with the headers ' +
        '"Cross-Origin-Opener-Policy: same-origin" and "Cross-Origin-Embedder-Policy: require-corp". ' +
        'This server does not send them.',
    ]);
    return;
  }

  window.Module = {
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: () => { running = true; },
    onExit: (code) => ended(code),
    onAbort: (what) => {
      running = false;
      showNotice(['Vexlora stopped because of an error: ' + what]);
    },
  };
  const script = document.createElement('script');
  script.src = 'vexlora.js';
  script.onerror = () => showNotice(['Vexlora could not be loaded: vexlora.js is missing from this site.']);
  document.body.append(script);
})();
