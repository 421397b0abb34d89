// The settings panel: the seven keys (press the key to bind), the field
// size, the frame delay, the sixteen colours and monochrome, the focus
// pause, and reset to defaults. Every value is read and set by the module
// through the settings store, so the stored text has the same names and
// conversions as the registry's; the page only shows them. A save stores
// the text; the game starts from it at the next New Game or load.
(function () {
  'use strict';

  const page = Module.kravoltPage;

  // The KeyBindings order (shell/formats/frame_controls.h), with what each does.
  const CONTROLS = [
    ['Shield', 'Shields'], ['Clockwise', 'Spin left'], ['CtrClockwise', 'Spin right'],
    ['Thrust', 'Forward thrust'], ['RevThrust', 'Reverse thrust'], ['Fire', 'Fire'],
    ['Bomb', 'Smartbomb'],
  ];
  const COLOURS = ['Black', 'DkGrey', 'Grey', 'White', 'DkRed', 'Red', 'DkGreen', 'Green',
    'DkBlue', 'Blue', 'DkYellow', 'Yellow', 'DkCyan', 'Cyan', 'DkMagenta', 'Magenta'];
  const WHEN = 'Saved settings take effect at the next New Game, or when the page is loaded ' +
    'again; the pause when the page is not in front at once.';

  let box, why, keyButtons = [], binding = -1;
  let working = '';  // the panel's copy of the settings text, saved or not

  // The module's settings document holds the working copy only during f,
  // and what the storage holds otherwise, as the exit save expects.
  function withWorking(f) {
    const load = (text) => page.withText(text, (p, n) => page.call('WebSettingsBegin', p, n));
    load(working);
    try {
      return f();
    } finally {
      working = UTF8ToString(page.call('WebSettingsText'));
      load(page.readStoredSettings());
    }
  }

  function withStrings(strings, f) {
    const bound = (i, args) => (i === strings.length ? f(...args)
      : page.withText(strings[i], (p) => bound(i + 1, args.concat([p]))));
    return bound(0, []);
  }

  // These two work on whatever the module's document holds.
  function value(section, name) {
    return withStrings([section, name], (s, n) => UTF8ToString(page.call('WebSettingValue', s, n)));
  }

  function setValue(section, name, text) {
    return withStrings([section, name, text],
      (s, n, t) => page.call('WebSetSettingValue', s, n, t)) !== 0;
  }

  const keyName = (vk) => (vk > 0 ? UTF8ToString(page.call('WebKeyLabel', vk)) : 'none');

  const hex = (rgb) => '#' + rgb.split(',').map((c) => Number(c).toString(16).padStart(2, '0')).join('');
  const rgb = (h) => [1, 3, 5].map((i) => parseInt(h.substr(i, 2), 16)).join(',');

  function element(tag, props, ...children) {
    const e = document.createElement(tag);
    Object.assign(e, props);
    for (const c of children)
      e.append(c);
    return e;
  }

  function say(text) {
    why.textContent = text;
  }

  // Every control shows the working copy's value as the game will read it.
  function fill() {
    withWorking(fillFromDocument);
  }

  function fillFromDocument() {
    CONTROLS.forEach(([name], i) => {
      keyButtons[i].textContent = keyName(Number(value('Keys', name)));
    });
    box.querySelector('#setting-FieldSize').value = value('Kravolt', 'FieldSize');
    box.querySelector('#setting-DrawDelay').value = value('Kravolt', 'DrawDelay');
    box.querySelector('#setting-PauseOnFocusLoss').checked = value('Kravolt', 'PauseOnFocusLoss') === '1';
    box.querySelector('#setting-Mono').checked = value('Palette', 'Mono') === '1';
    for (const c of COLOURS)
      box.querySelector(`#setting-${c}`).value = hex(value('Palette', c));
  }

  // The working copy starts as the storage's text as it is now.
  function begin() {
    const stored = page.readStoredSettings();
    if (page.withText(stored, (p, n) => page.call('WebSettingsBegin', p, n))) {
      working = stored;
    } else {
      working = UTF8ToString(page.call('WebSettingsText'));
      say('Some stored lines are not settings the game reads: saving leaves them out.');
    }
  }

  function stopBinding() {
    if (binding >= 0)
      keyButtons[binding].classList.remove('binding');
    binding = -1;
  }

  // The key pressed while a binding waits for one.
  function onKey(event) {
    if (binding < 0)
      return;
    event.preventDefault();
    event.stopPropagation();
    const control = binding;
    const [name, does] = CONTROLS[control];
    stopBinding();
    if (event.code === 'Escape') {
      say('');
      fill();
      return;
    }
    if (event.ctrlKey || event.altKey || event.metaKey) {
      say(`${does}: keys held with Ctrl, Alt or the Windows key are the browser's.`);
      fill();
      return;
    }
    const vk = page.withText(event.code, (p) => page.call('WebVirtualKey', p));
    const refusal = withWorking(() => UTF8ToString(page.call('WebKeyRefusal', control, vk)));
    if (refusal) {
      say(`${does}: not ${keyName(vk)}, as ${refusal}.`);
    } else {
      withWorking(() => setValue('Keys', name, String(vk)));
      say('');
    }
    fill();
  }

  function build() {
    why = element('p', { id: 'settings-why', role: 'alert' });
    const keys = element('fieldset', {}, element('legend', { textContent: 'Keys' }));
    CONTROLS.forEach(([name, does], i) => {
      const b = element('button', { type: 'button', id: `setting-key-${name}` });
      b.setAttribute('aria-label', `${does} key`);
      b.onclick = () => {
        stopBinding();
        binding = i;
        b.textContent = 'press a key';
        b.classList.add('binding');
        say(`${does}: press the key for it (Esc keeps the one it has).`);
      };
      keyButtons.push(b);
      keys.append(element('label', { className: 'row' }, element('span', { textContent: does }), b));
    });

    const sizes = element('select', { id: 'setting-FieldSize' });
    for (let v = -8; v <= 8; v++)
      sizes.append(element('option', { value: String(v),
        textContent: v === 0 ? '0 (normal)' : v < 0 ? `${v} (smaller)` : `+${v} (larger)` }));
    const delay = element('input', { id: 'setting-DrawDelay', type: 'number', min: '0', max: '1000', step: '1' });
    const focusPause = element('input', { id: 'setting-PauseOnFocusLoss', type: 'checkbox' });
    const game = element('fieldset', {}, element('legend', { textContent: 'Game' }),
      element('label', { className: 'row' }, element('span', { textContent: 'Field size (FieldSize)' }), sizes),
      element('label', { className: 'row' }, element('span', { textContent: 'Frame delay, ms (DrawDelay)' }), delay),
      element('label', {}, focusPause, ' Pause while the page is not in front (PauseOnFocusLoss)'));

    const colours = element('fieldset', { className: 'colours' }, element('legend', { textContent: 'Colours' }));
    for (const c of COLOURS)
      colours.append(element('label', {}, element('input', { id: `setting-${c}`, type: 'color' }), ` ${c}`));
    colours.append(element('label', {}, element('input', { id: 'setting-Mono', type: 'checkbox' }),
      ' Monochrome (Mono)'));

    const reset = element('button', { type: 'button', id: 'settings-reset', textContent: 'Reset to defaults' });
    const save = element('button', { type: 'submit', id: 'settings-save', value: 'save', textContent: 'Save' });
    const cancel = element('button', { type: 'submit', id: 'settings-cancel', value: 'cancel', textContent: 'Cancel' });
    const form = element('form', { method: 'dialog' }, keys, game, colours, why,
      element('p', { className: 'buttons' }, reset, ' ', save, ' ', cancel));
    box = element('dialog', { id: 'settings-box' },
      element('h3', { id: 'settings-caption', textContent: 'Settings' }),
      element('p', { id: 'settings-when', textContent: WHEN }), form);
    box.setAttribute('aria-labelledby', 'settings-caption');
    document.body.append(box);

    // A change is set in the working copy at once, and shown back as the
    // game will read it (a clamp, a refusal).
    form.addEventListener('change', (event) => {
      const t = event.target;
      if (!t.id || !t.id.startsWith('setting-') || t.id.startsWith('setting-key-'))
        return;
      const name = t.id.slice('setting-'.length);
      const section = COLOURS.includes(name) || name === 'Mono' ? 'Palette' : 'Kravolt';
      const text = t.type === 'checkbox' ? (t.checked ? '1' : '0') : t.type === 'color' ? rgb(t.value) : t.value;
      const set = withWorking(() => setValue(section, name, text));
      say(set ? '' : `${name}: not ${text || 'empty'}; it must be a number of 0 or more.`);
      fill();
    });
    reset.onclick = () => {
      stopBinding();
      withWorking(() => page.call('WebResetSettings'));
      say('Every value is back to its default; Save keeps them.');
      fill();
    };
    box.addEventListener('keydown', onKey, true);
    // Stored as Save is pressed, before the box has closed.
    form.addEventListener('submit', (event) => {
      stopBinding();
      if (!event.submitter || event.submitter.value !== 'save')
        return;
      page.storeSettings(working);
      withWorking(() => page.call('WebSettingsSaved'));
      page.settingsSaved(working);
      page.showMessage('Settings saved: they take effect at the next New Game.');
    });
    box.addEventListener('close', stopBinding);
  }

  function open() {
    stopBinding();
    say('');
    begin();
    fill();
    box.returnValue = '';
    box.showModal();
  }

  // The exit save writes the game's own FieldSize; one the panel saved for
  // the next start stays.
  page.keepPanelValues = (panelSaved, text) => {
    page.withText(panelSaved, (p, n) => page.call('WebSettingsBegin', p, n));
    const size = value('Kravolt', 'FieldSize');
    page.withText(text, (p, n) => page.call('WebSettingsBegin', p, n));
    setValue('Kravolt', 'FieldSize', size);
    return UTF8ToString(page.call('WebSettingsText'));
  };

  page.starts.push(() => {
    build();
    document.getElementById('settings').onclick = open;
  });
})();
