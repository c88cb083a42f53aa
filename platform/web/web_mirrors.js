// The program's controls as page controls, for screen readers, touch screens and on-screen keyboards: a
// <button> for each push button, a check box, a text <input> for an entry box, the message box's text and the
// pictures the program describes, each laid over its picture in the window's client area and never seen
// (the canvas shows the program's own pixels). They follow the layer's notes for assistive technology
// (platform/core/accessibility.h), which the backend hands on as vexlora_page_note; what is done to them
// reaches the program as a person's input would (clicks, keys, typed text), through the desk
// (web_page.js), never by calling into the program.
//
// The program keeps its own keyboard behaviour: keys on a mirror go to the program as the canvas sends them,
// so Space presses the focused button and the program has no tab stops of its own. Beside it, the browser's
// Tab moves between the mirrors, and the program's focus follows the page's (a Focus input, without a
// click) as the page's follows the program's.

mergeInto(LibraryManager.library, {
  $VexloraMirrors__deps: ['$VexloraDesk', '$VexloraLayer'],
  $VexloraMirrors: function () {
    if (VexloraMirrors.the) return VexloraMirrors.the;
    const Change = VexloraLayer.changes;
    const Role = VexloraLayer.roles;
    const Input = VexloraLayer.input;
    const Keys = VexloraLayer.keys;
    const Mods = VexloraLayer.mods;
    const desk = VexloraDesk();
    // The layer's windows and drawn parts by key: a window's number, or "number:part" for a part it draws.
    // {key, role, parent (node), children, text, name, description, box, enabled, checked, focused, caret,
    // anchor, element, deskId (a top-level window's, once the desk shows it)}.
    const nodes = new Map();
    let following = false;  // while the page's focus moves to follow the program's
    // The control the visitor last gave the page's keyboard to (Tab, a tap), until the program says it has it.
    let requested = null;
    let announcer = null;

    const partKey = (window, part) => window + ':' + part;
    const idOf = (node) => 'vexlora-mirror-' + String(node.key).replace(':', '-');
    const focusable = (node) => node.role === Role.PushButton || node.role === Role.CheckBox || node.role === Role.Entry;

    function topOf(node) {
      while (node.parent) node = node.parent;
      return node;
    }

    function deskWindowOf(node) {
      const top = topOf(node);
      return top.deskId ? desk.window(top.deskId) : null;
    }

    function middleOf(node) {
      return [node.box.x + (node.box.width >> 1), node.box.y + (node.box.height >> 1)];
    }

    // Input for the window a node is in, as the pointer and keys would give it.
    function send(node, kind, x, y, key, mods) {
      const top = topOf(node);
      if (top.deskId) desk.send(top.deskId, kind, x, y, key, mods);
    }
    function press(node, key, mods) {
      send(node, Input.KeyDown, 0, 0, key, mods);
      send(node, Input.KeyUp, 0, 0, key, mods);
    }
    function click(node) {
      const [x, y] = middleOf(node);
      send(node, Input.MouseDown, x, y, 0, 0);
      send(node, Input.MouseUp, x, y, 0, 0);
    }
    function type(node, text) {
      const top = topOf(node);
      if (top.deskId && text) desk.type(top.deskId, text);
    }

    // The page's focus where the program's is, unless the visitor is somewhere else on the page.
    function follow(element) {
      const active = document.activeElement;
      if (active === element || (active && active !== document.body && !active.closest('#desk'))) return;
      following = true;
      try {
        element.focus({preventScroll: true});
      } finally {
        following = false;
      }
    }

    function focusedIn(node) {
      if (node.focused && node.element && focusable(node) && !node.element.disabled) return node.element;
      for (const child of node.children) {
        const found = focusedIn(child);
        if (found) return found;
      }
      return null;
    }

    function announce(text) {
      if (!announcer) {
        announcer = document.createElement('div');
        announcer.className = 'announcer';
        announcer.setAttribute('role', 'status');
        announcer.setAttribute('aria-live', 'polite');
        announcer.setAttribute('aria-atomic', 'true');
        document.body.append(announcer);
      }
      announcer.textContent = text;
    }

    function place(node) {
      const s = node.element.style;
      s.left = `calc(${node.box.x} * var(--u))`;
      s.top = `calc(${node.box.y} * var(--u))`;
      s.width = `calc(${node.box.width} * var(--u))`;
      s.height = `calc(${node.box.height} * var(--u))`;
    }

    function displayedName(node) {
      return node.name || node.text;
    }

    // The element's state from the node's.
    function show(node) {
      const el = node.element;
      if (!el) return;
      if (node.role === Role.PushButton) {
        el.textContent = node.text;
        if (node.name) el.setAttribute('aria-label', node.name);
      } else if (node.role === Role.CheckBox) {
        el.setAttribute('aria-label', displayedName(node));
        el.checked = node.checked;
      } else if (node.role === Role.Entry) {
        el.setAttribute('aria-label', displayedName(node));
        showText(node);
      } else if (node.role === Role.Label) {
        el.textContent = node.text;
      } else if (node.role === Role.Image) {
        el.setAttribute('aria-label', node.text);
        el.firstChild.textContent = node.description;
      }
      if (focusable(node)) el.disabled = !node.enabled;
    }

    // An entry box's text and caret as the program has them; an on-screen keyboard's composition in progress
    // is left alone and sent when it ends. A selection the visitor made in the box stays until the program
    // has taken it (see 'select') or moved its own caret: the program telling its caret again, unmoved, does
    // not undo it.
    function showText(node) {
      const el = node.element;
      if (!el || node.composing) return;
      let reset = false;
      if (el.value !== node.text) {
        el.value = node.text;
        reset = true;
      }
      if (!reset && node.shownCaret === node.caret && node.shownAnchor === node.anchor) return;
      node.shownCaret = node.caret;
      node.shownAnchor = node.anchor;
      const from = Math.min(node.caret, node.anchor), to = Math.max(node.caret, node.anchor);
      if (el.selectionStart !== from || el.selectionEnd !== to) {
        el.setSelectionRange(from, to, node.caret < node.anchor ? 'backward' : 'forward');
      }
    }

    // The characters from..to of the program's text selected as by keys: Home, then the arrow keys.
    function selectRange(node, from, to) {
      press(node, Keys.VK_HOME, 0);
      for (let i = 0; i < from; ++i) press(node, Keys.VK_RIGHT, 0);
      for (let i = from; i < to; ++i) press(node, Keys.VK_RIGHT, Mods.shift);
    }

    // The characters from..to of the program's text replaced by `text`, as typed.
    function replaceRange(node, from, to, text) {
      selectRange(node, from, to);
      if (text) {
        type(node, text);
      } else if (to > from) {
        press(node, Keys.VK_DELETE, 0);
      }
    }

    // The box shows the program's selection (within the text it shows), so any other is the visitor's own.
    function takeSelection(node, el) {
      if (node.composing) return;
      const length = el.value.length;
      const from = Math.min(node.caret, node.anchor, length), to = Math.min(Math.max(node.caret, node.anchor), length);
      if (el.selectionStart === from && el.selectionEnd === to) return;
      selectRange(node, el.selectionStart, el.selectionEnd);
      node.caret = node.shownCaret = el.selectionEnd;
      node.anchor = node.shownAnchor = el.selectionStart;
    }

    // What the browser itself changed in the box (a composition, a spelling replacement, a drop), from the
    // text it had before to what it shows now, sent to the program as the least range replaced.
    function sendEdit(node, before, after) {
      if (before === after) return;
      let head = 0;
      while (head < before.length && head < after.length && before[head] === after[head]) ++head;
      let tail = 0;
      while (tail < before.length - head && tail < after.length - head &&
             before[before.length - 1 - tail] === after[after.length - 1 - tail]) ++tail;
      replaceRange(node, head, before.length - tail, after.slice(head, after.length - tail));
    }

    function listenToEntry(node, el) {
      // The browser selects a text box's whole text when Tab comes to it; the program does not: the box goes
      // on showing the program's selection.
      el.addEventListener('focus', () => {
        node.shownCaret = node.shownAnchor = -1;
        showText(node);
      });
      el.addEventListener('keydown', (e) => {
        // An input method's or on-screen keyboard's keys make text that comes as input events; the clipboard's
        // shortcuts are the browser's, with the visitor's own clipboard (the box's selection is the program's).
        const clipboard = (e.ctrlKey || e.metaKey) && !e.altKey && /^Key[CVX]$/.test(e.code);
        if (e.isComposing || e.keyCode === 229 || clipboard) e.stopPropagation();
      });
      el.addEventListener('keyup', (e) => {
        if (e.isComposing || e.keyCode === 229) e.stopPropagation();
      });
      el.addEventListener('beforeinput', (e) => {
        if (!e.cancelable || node.composing) return;
        takeSelection(node, el);
        if (e.inputType === 'insertText') {
          type(node, e.data);
        } else if (e.inputType === 'deleteContentBackward') {
          press(node, Keys.VK_BACK, 0);
        } else if (e.inputType === 'deleteContentForward') {
          press(node, Keys.VK_DELETE, 0);
        } else if (e.inputType === 'insertLineBreak') {
          // a single line takes no line break
        } else {
          return;  // the browser's own edit, sent when it is done (input)
        }
        e.preventDefault();
      });
      el.addEventListener('input', () => {
        if (node.composing) return;
        sendEdit(node, node.text, el.value);
        showText(node);
      });
      // A composition that replaced the selection it began on is typed as its text, at the program's caret,
      // even while the box does not yet show what the program has just been sent; one that took over text
      // beside it (an input method correcting a word) is sent as the edit it made.
      el.addEventListener('compositionstart', () => {
        node.composing = true;
        node.composedFrom = {text: el.value, from: el.selectionStart, to: el.selectionEnd};
      });
      el.addEventListener('compositionend', (e) => {
        node.composing = false;
        const {text, from, to} = node.composedFrom;
        if (el.value === text.slice(0, from) + e.data + text.slice(to)) {
          type(node, e.data);
        } else {
          sendEdit(node, text, el.value);
        }
        showText(node);
      });
      // Text selected in the box itself (a phone's Select all, its selection handles) is selected in the
      // program, when the browser says so and at the latest before the next edit.
      el.addEventListener('select', () => takeSelection(node, el));
      el.addEventListener('paste', (e) => {
        e.preventDefault();
        takeSelection(node, el);
        type(node, e.clipboardData ? e.clipboardData.getData('text/plain') : '');
      });
      el.addEventListener('cut', (e) => {
        takeSelection(node, el);
        const from = Math.min(node.caret, node.anchor), to = Math.max(node.caret, node.anchor);
        e.preventDefault();
        if (to <= from || !e.clipboardData) return;
        e.clipboardData.setData('text/plain', node.text.slice(from, to));
        press(node, Keys.VK_DELETE, 0);
      });
    }

    // Buttons and the check box are pressed by the program: a click from the pointer has reached it as a press
    // and a release already (the desk sends them), any other (a screen reader's, a script's) is sent as one in
    // the control's middle. The check box's tick is the program's, shown when it tells it.
    function listenToButton(node, el) {
      el.addEventListener('click', (e) => {
        if (el.type === 'checkbox') e.preventDefault();
        if (!e.pointerType) click(node);
      });
    }

    function makeElement(node) {
      let el;
      if (node.role === Role.PushButton) {
        el = document.createElement('button');
        el.type = 'button';
      } else if (node.role === Role.CheckBox) {
        el = document.createElement('input');
        el.type = 'checkbox';
      } else if (node.role === Role.Entry) {
        el = document.createElement('input');
        el.type = 'text';
        // A phone offers its keyboard for numbers, and nothing is completed or corrected behind the program's back.
        el.inputMode = 'decimal';
        el.autocomplete = 'off';
        el.spellcheck = false;
        el.setAttribute('autocapitalize', 'off');
        el.setAttribute('autocorrect', 'off');
      } else if (node.role === Role.Label) {
        el = document.createElement('p');
      } else if (node.role === Role.Image) {
        el = document.createElement('div');
        el.setAttribute('role', 'img');
        const description = document.createElement('span');
        description.hidden = true;
        description.id = idOf(node) + '-description';
        el.append(description);
        el.setAttribute('aria-describedby', description.id);
      } else {
        return null;
      }
      el.className = 'mirror';
      el.id = idOf(node);
      if (focusable(node)) {
        el.addEventListener('focus', () => {
          if (following) return;
          if (!node.focused) requested = node;
          const [x, y] = middleOf(node);
          send(node, Input.Focus, x, y, 0, 0);
        });
        if (node.role === Role.Entry) listenToEntry(node, el); else listenToButton(node, el);
      }
      return el;
    }

    // The node's element in its window's client area, once the desk shows the window.
    function build(node) {
      const w = deskWindowOf(node);
      if (!w) return;
      if (!node.parent) {
        // A message box is a modal alert, described by its message.
        if (node.role === Role.Alert) w.section.setAttribute('role', 'alertdialog');
        w.keyboardTarget = () => focusedIn(node);
      } else if (!node.element) {
        node.element = makeElement(node);
        if (node.element) {
          w.area.append(node.element);
          // The controls are the window's tab stops; the canvas takes the keyboard only when none has it.
          if (focusable(node)) w.canvas.tabIndex = -1;
          if (node.role === Role.Label && topOf(node).role === Role.Alert) {
            w.section.setAttribute('aria-describedby', node.element.id);
          }
        }
      }
      if (node.element) {
        place(node);
        show(node);
      }
      for (const child of node.children) build(child);
    }

    function forget(node) {
      giveBackKeyboard(node);
      if (requested === node) requested = null;
      for (const child of node.children) forget(child);
      if (node.element) node.element.remove();
      nodes.delete(node.key);
    }

    function created(key, parentKey, role, text, description, box, on) {
      const parent = parentKey ? nodes.get(parentKey) : null;
      const node = {key, role, parent, children: [], text, name: '', description, box, enabled: on,
                    checked: false, focused: false, caret: 0, anchor: 0, element: null, deskId: 0};
      nodes.set(key, node);
      if (parent) parent.children.push(node);
      build(node);
    }

    // The page's keyboard goes where the program's goes. (When the program's leaves a control for none, the
    // page's stays until the control is disabled or goes: the program's keys then go to its window all the
    // same, and the control that loses it to another is told first.)
    // While the program has not yet taken the visitor's newest choice, the moves it tells are the older ones
    // (a quick Tab, Tab): the page's keyboard stays where the visitor put it.
    function focusMoved(node, on) {
      node.focused = on;
      if (!on || !node.element || !focusable(node)) return;
      if (requested === node) requested = null;
      if (requested && document.activeElement === requested.element) return;
      follow(node.element);
    }

    // A control that is disabled or goes gives the keyboard back to its window, as the program does.
    function giveBackKeyboard(node) {
      if (!node.element || document.activeElement !== node.element || !node.parent) return;
      const w = deskWindowOf(node);
      if (w) follow(w.canvas);
    }

    function note(change, key, parentKey, role, text, description, box, on, caret, anchor, part) {
      if (change === Change.Created) return created(key, parentKey, role, text, '', box, on);
      if (change === Change.Part) {
        const partNode = nodes.get(partKey(key, part));
        if (!partNode) {
          if (nodes.has(key)) created(partKey(key, part), key, role, text, description, box, true);
          return;
        }
        Object.assign(partNode, {text, description, box});
        if (partNode.element) {
          place(partNode);
          show(partNode);
        }
        return;
      }
      const node = nodes.get(key);
      if (!node) return;
      switch (change) {
        case Change.Destroyed:
          if (node.parent) node.parent.children.splice(node.parent.children.indexOf(node), 1);
          return forget(node);
        case Change.Text: {
          const before = node.text;
          node.text = text;
          // A main window's new title is said (" Vexlora" again, "Goal achieved!").
          const w = node.parent ? null : deskWindowOf(node);
          if (w && !w.ownerId && node.role === Role.Frame && text !== before) announce(text.trim());
          return show(node);
        }
        case Change.Name:
          node.name = text;
          return show(node);
        case Change.Enabled:
          node.enabled = on;
          if (!on) giveBackKeyboard(node);
          return show(node);
        case Change.Focus:
          return focusMoved(node, on);
        case Change.Checked:
          node.checked = on;
          return show(node);
        case Change.Caret:
          node.caret = caret;
          node.anchor = anchor;
          return show(node);
        default:
          return;  // activation and minimising are the desk's
      }
    }

    VexloraMirrors.the = {
      note,
      // The desk shows the layer's top-level window `key` as its window `id`: its controls join it, and the
      // page's keyboard, where the desk has just put it in the window, goes to the control that has the
      // program's.
      shown(id, key) {
        const node = nodes.get(key);
        const w = desk.window(id);
        if (!node || !w) return;
        node.deskId = id;
        build(node);
        const target = focusedIn(node);
        if (target && w.section.contains(document.activeElement)) follow(target);
      },
    };
    return VexloraMirrors.the;
  },

  vexlora_page_note__proxy: 'sync',
  vexlora_page_note__sig: 'viiiiiiiiiiiiii',
  vexlora_page_note__deps: ['$VexloraMirrors'],
  vexlora_page_note: function (change, window, parent, role, text, description, x, y, width, height, on, caret,
                               anchor, part) {
    VexloraMirrors().note(change, window, parent, role, UTF8ToString(text), UTF8ToString(description),
                          {x, y, width, height}, on !== 0, caret, anchor, part);
  },

  vexlora_page_note_window__proxy: 'sync',
  vexlora_page_note_window__sig: 'vii',
  vexlora_page_note_window__deps: ['$VexloraMirrors'],
  vexlora_page_note_window: function (id, window) { VexloraMirrors().shown(id, window); },
});
