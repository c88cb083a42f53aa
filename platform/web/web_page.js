// The page side of the browser backend, linked into the program with --js-library: the functions the
// backend calls (declared in web_page.h) and the desk they draw on. Each top-level window of the program is
// a window on the page, with a title bar of its own and a canvas that shows its client area as whole blocks
// of device pixels; the visitor's pointer and keys go back to the program as its input.
//
// The program's main() runs on a thread of its own (PROXY_TO_PTHREAD); every vexlora_page_* function is
// proxied to the browser's thread and runs there synchronously, so the DOM is touched on that thread only.
// The layer's constants (input kinds, modifier bits, the window frame, virtual keys) come from $VexloraLayer,
// which the build generates from the C++ headers (page_constants.cpp).
//
// This desk is the one place where the page learns about the program's windows: whatever else the page wants
// to know of them (the site's loading line, a measuring script) registers a watcher in Module.windowWatchers,
// an object with any of created(w), titled(w), presented(w, pixels), destroyed(w); w is the desk's record
// {id, title, width, height, ownerId, section, canvas} (width and height in program pixels), pixels the 0x00BBGGRR client picture of that present
// (a view of the program's memory, valid during the call only).
//
// The canvas and the page controls that mirror the program's controls for assistive technology, touch and
// on-screen keyboards (web_mirrors.js) share the window's client area, w.area: the pointer and the keys on
// any of them reach the program from here. Where the keyboard goes in a window (a click on its picture, a
// window coming back) is w.keyboardTarget(), which the mirrors set; the canvas without them.

mergeInto(LibraryManager.library, {
  $VexloraDesk__deps: ['$VexloraLayer'],
  $VexloraDesk: function () {
    if (VexloraDesk.the) return VexloraDesk.the;
    const Input = VexloraLayer.input;
    const Mods = VexloraLayer.mods;
    const Frame = VexloraLayer.frame;
    const Keys = VexloraLayer.keys;
    const desk = document.getElementById('desk');
    const windows = new Map();  // id -> record
    let mainId = 0;
    let scale = 1;  // device pixels per program pixel

    function watchers() { return Module['windowWatchers'] || []; }
    function tell(what, ...args) {
      for (const watcher of watchers()) if (watcher[what]) watcher[what](...args);
    }

    // Program pixels are whole blocks of device pixels: `scale` of them each way, the largest number that lets
    // the main window fit the desk, at least 1 and at most the device pixel ratio rounded (150 % gives 2).
    // Where even 1 does not fit, the desk scrolls: the window keeps its size and is never cut.
    function chooseScale() {
      const dpr = window.devicePixelRatio || 1;
      const main = windows.get(mainId);
      const most = Math.max(1, Math.round(dpr));
      if (!main) return most;
      const outerW = main.width + 2 * Frame.width, outerH = main.height + 2 * Frame.width + Frame.caption;
      for (let k = most; k > 1; --k) {
        if (outerW * k / dpr <= desk.clientWidth && outerH * k / dpr <= desk.clientHeight) return k;
      }
      return 1;
    }

    function unit() { return scale / (window.devicePixelRatio || 1); }

    function snap(cssPixels) {
      const dpr = window.devicePixelRatio || 1;
      return Math.round(cssPixels * dpr) / dpr;
    }

    // A window's picture on its canvas at the desk's scale: the canvas holds the device pixels themselves,
    // each program pixel drawn as a block of scale x scale, and the browser shows them one to one (a canvas
    // of program pixels enlarged by the browser comes out uneven where a program pixel is not a whole
    // number of CSS pixels, as at two device pixels a program pixel on a screen of ratio 3).
    function show(w) {
      if (w.canvas.width !== w.width * scale || w.canvas.height !== w.height * scale) {
        w.canvas.width = w.width * scale;
        w.canvas.height = w.height * scale;
      }
      const g = w.canvas.getContext('2d');
      g.imageSmoothingEnabled = false;
      g.drawImage(w.picture, 0, 0, w.width * scale, w.height * scale);
    }

    // Moves a window by the part of a device pixel that its picture is off the screen's pixels (borders and
    // places in CSS pixels do not always land on them).
    function alignToDevicePixels(w) {
      const dpr = window.devicePixelRatio || 1;
      const r = w.canvas.getBoundingClientRect();
      const dx = (Math.round(r.left * dpr) - r.left * dpr) / dpr, dy = (Math.round(r.top * dpr) - r.top * dpr) / dpr;
      if (dx !== 0) w.section.style.left = parseFloat(w.section.style.left) + dx + 'px';
      if (dy !== 0) w.section.style.top = parseFloat(w.section.style.top) + dy + 'px';
    }

    function layout() {
      const before = scale;
      scale = chooseScale();
      const u = unit();
      document.documentElement.style.setProperty('--u', u + 'px');
      for (const w of windows.values()) {
        w.canvas.style.width = w.width * u + 'px';
        w.canvas.style.height = w.height * u + 'px';
        if (scale !== before || w.canvas.width !== w.width * scale) show(w);
      }
      const main = windows.get(mainId);
      if (main) {
        // The main window in the middle of the desk, at its top left when the desk is smaller.
        const outerW = (main.width + 2 * Frame.width) * u;
        const outerH = (main.height + 2 * Frame.width + Frame.caption) * u;
        main.section.style.left = snap(Math.max(0, (desk.clientWidth - outerW) / 2)) + 'px';
        main.section.style.top = snap(Math.max(0, (desk.clientHeight - outerH) / 2)) + 'px';
        alignToDevicePixels(main);
      }
      for (const w of windows.values()) {
        const owner = windows.get(w.ownerId);
        if (!owner) continue;
        // A dialog where the program placed it relative to its owner.
        w.section.style.left = snap(parseFloat(owner.section.style.left) + (w.x - owner.x) * u) + 'px';
        w.section.style.top = snap(parseFloat(owner.section.style.top) + (w.y - owner.y) * u) + 'px';
        alignToDevicePixels(w);
      }
    }
    // Resizing, turning a phone and zooming all come as a resize; a zoom that keeps the CSS viewport (a
    // pinch on some browsers, a change of screen) only as a new device pixel ratio.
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

    // A hidden page is shown nothing: the backend skips its presents while the page is hidden, and every
    // window is shown again, with its newest picture, when the page comes back.
    document.addEventListener('visibilitychange', () => {
      _vexlora_web_visibility(document.hidden ? 1 : 0);
      if (!document.hidden) for (const w of windows.values()) send(w.id, Input.Expose);
    });

    function send(id, kind, x, y, key, mods) {
      if (windows.has(id)) _vexlora_web_input(id, kind, x | 0, y | 0, key | 0, mods | 0);
    }

    function modsOf(e) {
      return (e.shiftKey ? Mods.shift : 0) | (e.ctrlKey ? Mods.ctrl : 0) | (e.altKey ? Mods.alt : 0);
    }

    // The layer's virtual key for a key of the keyboard; 0 for keys it has no use for.
    const NamedKeys = {
      Backspace: Keys.VK_BACK, Enter: Keys.VK_RETURN, NumpadEnter: Keys.VK_RETURN, Escape: Keys.VK_ESCAPE,
      Space: Keys.VK_SPACE, Delete: Keys.VK_DELETE, Insert: Keys.VK_INSERT, ArrowLeft: Keys.VK_LEFT,
      ArrowUp: Keys.VK_UP, ArrowRight: Keys.VK_RIGHT, ArrowDown: Keys.VK_DOWN, Home: Keys.VK_HOME, End: Keys.VK_END,
      F4: Keys.VK_F4, ShiftLeft: Keys.VK_SHIFT, ShiftRight: Keys.VK_SHIFT, ControlLeft: Keys.VK_CONTROL,
      ControlRight: Keys.VK_CONTROL, AltLeft: Keys.VK_MENU, AltRight: Keys.VK_MENU,
    };
    function virtualKey(e) {
      if (/^Key[A-Z]$/.test(e.code)) {
        // Letters as the layout labels them, by the key's place where the layout has no Latin letter (the
        // virtual keys of letters and digits are their capital ASCII codes).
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
      if (!minimised) keyboardTarget(w).focus();
    }

    function makeButton(label, text) {
      const b = document.createElement('button');
      b.type = 'button';
      b.setAttribute('aria-label', label);
      b.title = label;
      b.textContent = text;
      return b;
    }

    function keyboardTarget(w) {
      return (w.keyboardTarget && w.keyboardTarget()) || w.canvas;
    }

    function listen(w) {
      const c = w.area;
      c.addEventListener('pointerdown', (e) => {
        if (e.button !== 0) return;
        e.target.setPointerCapture(e.pointerId);
        // While a dialog of this window is up, it keeps the keyboard, as a desktop keeps it in a modal dialog;
        // the click itself still goes to the program, which does not let the window take it. A page control
        // that takes the keyboard takes it as the browser gives it (a tap on the speed box opens a phone's
        // keyboard); anywhere else the keyboard goes where the program has it.
        const dialog = dialogOf(w);
        if (dialog || e.target === w.canvas || e.target.tabIndex < 0) {
          keyboardTarget(dialog || w).focus();
          e.preventDefault();
        }
        activate(dialog || w);
        const [x, y] = clientPoint(w, e);
        send(w.id, Input.MouseDown, x, y, 0, modsOf(e));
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
      c.addEventListener('focusin', () => activate(w));
      c.addEventListener('keydown', (e) => {
        const vk = virtualKey(e);
        if (vk !== 0) send(w.id, Input.KeyDown, 0, 0, vk, modsOf(e));
        // What the key types, as a desktop's text input would give it: one character, a Unicode code point.
        const typed = [...e.key].length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey;
        if (typed && windows.has(w.id)) _vexlora_web_text(w.id, e.key.codePointAt(0));
        // The page keeps Tab (to move between the title bar's buttons and the controls) and the browser's own
        // shortcuts.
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
      // A modal dialog keeps the browser's Tab among its own buttons, as a desktop keeps it in the dialog.
      if (w.ownerId) w.section.addEventListener('keydown', (e) => {
        if (e.key !== 'Tab' || e.ctrlKey || e.altKey || e.metaKey) return;
        const stops = [...w.section.querySelectorAll('button, input, [tabindex]')].filter((el) => el.tabIndex >= 0 && !el.disabled);
        if (stops.length === 0) return;
        const at = stops.indexOf(document.activeElement);
        const next = e.shiftKey ? (at <= 0 ? stops.length - 1 : at - 1) : (at < 0 || at === stops.length - 1 ? 0 : at + 1);
        stops[next].focus();
        e.preventDefault();
      });
    }

    // Nor does anything else take the keyboard out of a window's dialog while it is up (a screen reader moving
    // the focus, a click on the window's title bar): it goes back to the dialog.
    document.addEventListener('focusin', (e) => {
      for (const w of windows.values()) {
        if (!w.section.contains(e.target)) continue;
        const dialog = dialogOf(w);
        if (dialog) keyboardTarget(dialog).focus();
        return;
      }
    });

    // 0x00BBGGRR pixels onto a canvas of their size, opaque. A canvas takes no view of shared memory, so
    // they are copied.
    function paint(canvas, src, width, height) {
      const image = new ImageData(width, height);
      const dst = new Uint32Array(image.data.buffer);
      for (let i = 0; i < dst.length; ++i) dst[i] = src[i] | 0xFF000000;
      canvas.getContext('2d').putImageData(image, 0, 0);
    }

    VexloraDesk.the = {
      // For the page controls that stand in for the program's (web_mirrors.js): the desk's record of a window,
      // its dialog, input for it (as the pointer and keys give it; text as typed, one code point at a time).
      window: (id) => windows.get(id),
      dialogOf,
      send,
      type(id, text) {
        for (const c of text) if (windows.has(id)) _vexlora_web_text(id, c.codePointAt(0));
      },

      // A picture of width x height 0x00BBGGRR pixels in the program's memory.
      pixelsAt: (ptr, width, height) => new Uint32Array(HEAPU8.buffer, ptr, width * height),

      // The page is the program's screen: its desk counted at one device pixel per program pixel, the
      // smallest scale the page shows windows at, as large as it is. A window larger than the desk keeps its
      // size: the desk scrolls and scales its windows, and places them itself.
      screenSize() {
        const dpr = window.devicePixelRatio || 1;
        return [Math.max(1, Math.floor(desk.clientWidth * dpr)), Math.max(1, Math.floor(desk.clientHeight * dpr))];
      },

      createWindow(id, title, x, y, width, height, ownerId, icon, iconW, iconH) {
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
        if (icon) {
          const iconCanvas = document.createElement('canvas');
          iconCanvas.className = 'icon';
          iconCanvas.width = iconW;
          iconCanvas.height = iconH;
          iconCanvas.setAttribute('aria-hidden', 'true');
          paint(iconCanvas, icon, iconW, iconH);
          titleBar.append(iconCanvas);
        }
        titleBar.append(titleText);
        // A dialog has a close box but no minimise box, as on the desktop.
        const minimise = makeButton('Minimise', '_');
        const close = makeButton('Close', '×');
        if (!ownerId) titleBar.append(minimise);
        titleBar.append(close);
        // The client area's picture in program pixels, and the canvas that shows it in device pixels.
        const picture = document.createElement('canvas');
        picture.width = width;
        picture.height = height;
        const canvas = document.createElement('canvas');
        canvas.className = 'client';
        canvas.tabIndex = 0;
        canvas.setAttribute('role', 'img');
        canvas.setAttribute('aria-label', title.trim());
        const area = document.createElement('div');
        area.className = 'area';
        area.append(canvas);
        section.append(titleBar, area);
        const w = {id, title, section, titleBar, titleText, picture, canvas, area, minimise, close, width, height, x, y,
                   ownerId, minimised: false};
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
        tell('created', w);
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
          keyboardTarget(owner).focus();
        }
        tell('destroyed', w);
      },

      setTitle(id, title) {
        const w = windows.get(id);
        if (!w) return;
        w.title = title;
        w.titleText.textContent = title;
        w.canvas.setAttribute('aria-label', title.trim());
        if (id === mainId) document.title = title;
        tell('titled', w);
      },

      present(id, pixels, width, height) {
        const w = windows.get(id);
        if (!w) return;
        if (w.picture.width !== width || w.picture.height !== height) {
          w.picture.width = w.width = width;
          w.picture.height = w.height = height;
          layout();
        }
        paint(w.picture, pixels, width, height);
        show(w);
        tell('presented', w, pixels);
      },

      // Every window goes when the program has ended; the page says what happened in their place.
      clear() {
        for (const w of windows.values()) w.section.remove();
        windows.clear();
        mainId = 0;
      },
    };
    return VexloraDesk.the;
  },

  // Whether there is a desk to show windows on; tells the backend whether the page is hidden already.
  vexlora_page_open__proxy: 'sync',
  vexlora_page_open__sig: 'i',
  vexlora_page_open__deps: ['$VexloraDesk'],
  vexlora_page_open: function () {
    if (typeof document === 'undefined' || !document.getElementById('desk')) return 0;
    const desk = VexloraDesk();
    Module['desk'] = desk;
    _vexlora_web_visibility(document.hidden ? 1 : 0);
    return 1;
  },

  vexlora_page_screen_size__proxy: 'sync',
  vexlora_page_screen_size__sig: 'vii',
  vexlora_page_screen_size__deps: ['$VexloraDesk'],
  vexlora_page_screen_size: function (width, height) {
    const [w, h] = VexloraDesk().screenSize();
    HEAP32[width >> 2] = w;
    HEAP32[height >> 2] = h;
  },

  vexlora_page_create_window__proxy: 'sync',
  vexlora_page_create_window__sig: 'viiiiiiiiii',
  vexlora_page_create_window__deps: ['$VexloraDesk'],
  vexlora_page_create_window: function (id, title, x, y, width, height, ownerId, icon, iconW, iconH) {
    const desk = VexloraDesk();
    const iconPixels = icon && iconW > 0 && iconH > 0 ? desk.pixelsAt(icon, iconW, iconH) : null;
    desk.createWindow(id, UTF8ToString(title), x, y, width, height, ownerId, iconPixels, iconW, iconH);
  },

  vexlora_page_destroy_window__proxy: 'sync',
  vexlora_page_destroy_window__sig: 'vi',
  vexlora_page_destroy_window__deps: ['$VexloraDesk'],
  vexlora_page_destroy_window: function (id) { VexloraDesk().destroyWindow(id); },

  vexlora_page_set_title__proxy: 'sync',
  vexlora_page_set_title__sig: 'vii',
  vexlora_page_set_title__deps: ['$VexloraDesk'],
  vexlora_page_set_title: function (id, title) { VexloraDesk().setTitle(id, UTF8ToString(title)); },

  vexlora_page_present__proxy: 'sync',
  vexlora_page_present__sig: 'viiii',
  vexlora_page_present__deps: ['$VexloraDesk'],
  vexlora_page_present: function (id, pixels, width, height) {
    const desk = VexloraDesk();
    desk.present(id, desk.pixelsAt(pixels, width, height), width, height);
  },
});
