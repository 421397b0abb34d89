// The settings panel: a field for each row the module's table of settings
// gives the page (a key is bound by pressing it), and reset to defaults.
// Every value is read, checked and set by the module through the settings
// store, so the stored text has the same names and conversions as the
// registry's; the page only shows them, and says in its own words what a
// field refuses. A save stores the text; the key bindings count at once,
// and the game starts from the rest at the next New Game or load. Cancel
// always leaves the panel, storing nothing.
(function () {
  'use strict';

  const page = Module.kravoltPage;

  // The sections' fieldsets, in the panel's order.
  const SECTIONS = [['Keys', 'Keys'], ['Kravolt', 'Game'], ['Palette', 'Colours']];
  const WHEN = 'Saved keys and the pause when the page is not in front take effect at once; ' +
    'the other settings at the next New Game, or when the page is loaded again.';

  let box, why, binding = -1;
  let rows = [];         // the table's rows for the panel
  let keyButtons = [];   // one a binding row, in the rows' order
  let working = '';      // the panel's copy of the settings text, saved or not

  // The working copy is the module's settings document during f.
  function withWorking(f) {
    return kravoltSettings.withText(working, () => {
      try {
        return f();
      } finally {
        working = kravoltSettings.text();
      }
    });
  }

  // These two work on whatever the module's document holds.
  function value(section, name) {
    return kravoltSettings.value({ section, name });
  }

  // Why the module refuses the text, or '' when it is set.
  function setValue(section, name, text) {
    return kravoltSettings.set({ section, name }, text);
  }

  const bindings = () => rows.filter((r) => r.kind === 'binding');
  const fieldOf = (row) => box.querySelector(`#setting-${row.name}`);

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
    bindings().forEach((row, i) => {
      keyButtons[i].textContent = keyName(Number(value(row.section, row.name)));
    });
    for (const row of rows) {
      const shown = value(row.section, row.name);
      if (row.kind === 'flag')
        fieldOf(row).checked = shown === '1';
      else if (row.kind === 'colour')
        fieldOf(row).value = hex(shown);
      else if (row.kind !== 'binding')
        fieldOf(row).value = shown;
    }
  }

  // The working copy starts as the storage's text as it is now.
  function begin() {
    const stored = page.readStoredSettings();
    if (kravoltSettings.begin(stored)) {
      working = stored;
    } else {
      working = kravoltSettings.text();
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
    const { section, name, label: does } = bindings()[control];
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
      withWorking(() => setValue(section, name, String(vk)));
      say('');
    }
    fill();
  }

  // A number of a few values is chosen from a list; any other is typed,
  // and the module says what it refuses.
  function numberField(row) {
    const id = `setting-${row.name}`;
    if (row.high - row.low <= 16) {
      const list = element('select', { id });
      for (let v = row.low; v <= row.high; v++) {
        const sign = v > 0 && row.low < 0 ? '+' : '';
        const mark = String(v) === row.byDefault ? ' (default)' : '';
        list.append(element('option', { value: String(v), textContent: `${sign}${v}${mark}` }));
      }
      return list;
    }
    return element('input', { id, type: 'text', inputMode: 'numeric', size: 6,
      placeholder: `${row.low}-${row.high}` });
  }

  function keyButton(row) {
    const b = element('button', { type: 'button', id: `setting-key-${row.name}` });
    b.setAttribute('aria-label', `${row.label} key`);
    b.onclick = () => {
      stopBinding();
      binding = keyButtons.indexOf(b);
      b.textContent = 'press a key';
      b.classList.add('binding');
      say(`${row.label}: press the key for it (Esc keeps the one it has).`);
    };
    keyButtons.push(b);
    return b;
  }

  function field(row) {
    const id = `setting-${row.name}`;
    const caption = `${row.label} (${row.name})`;
    const beside = (control, text) => element('label', { className: 'row' },
      element('span', { textContent: text }), control);
    switch (row.kind) {
    case 'binding':
      return beside(keyButton(row), row.label);
    case 'flag':
      return element('label', {}, element('input', { id, type: 'checkbox' }), ` ${caption}`);
    case 'colour':
      return element('label', {}, element('input', { id, type: 'color' }), ` ${row.label}`);
    case 'number':
      return beside(numberField(row), caption);
    default:
      return beside(element('input', { id, type: 'text' }), caption);
    }
  }

  // A section's fieldset: colours in a grid, flags after the other fields.
  function fieldset(section, legend) {
    const mine = rows.filter((r) => r.section === section);
    const grid = mine.some((r) => r.kind === 'colour') ? { className: 'colours' } : {};
    const set = element('fieldset', grid, element('legend', { textContent: legend }));
    const flags = mine.filter((r) => r.kind === 'flag');
    for (const row of mine.filter((r) => r.kind !== 'flag').concat(flags))
      set.append(field(row));
    return set;
  }

  function build() {
    rows = kravoltSettings.rows('WebSettingRows');
    why = element('p', { id: 'settings-why', role: 'alert' });
    const sets = SECTIONS.map(([section, legend]) => fieldset(section, legend));
    const reset = element('button', { type: 'button', id: 'settings-reset', textContent: 'Reset to defaults' });
    const save = element('button', { type: 'submit', id: 'settings-save', value: 'save', textContent: 'Save' });
    // Cancel submits nothing, so that no field can hold the panel open.
    const cancel = element('button', { type: 'button', id: 'settings-cancel', textContent: 'Cancel' });
    const form = element('form', { method: 'dialog', noValidate: true }, ...sets, why,
      element('p', { className: 'buttons' }, reset, ' ', save, ' ', cancel));
    box = element('dialog', { id: 'settings-box' },
      element('h3', { id: 'settings-caption', textContent: 'Settings' }),
      element('p', { id: 'settings-when', textContent: WHEN }), form);
    box.setAttribute('aria-labelledby', 'settings-caption');
    document.body.append(box);

    // A change is set in the working copy at once and shown back as the
    // game will read it (a clamp); a refusal says why, and the field shows
    // what the working copy kept.
    form.addEventListener('change', (event) => {
      const t = event.target;
      const row = rows.find((r) => r.kind !== 'binding' && t.id === `setting-${r.name}`);
      if (!row)
        return;
      const text = t.type === 'checkbox' ? (t.checked ? '1' : '0') : t.type === 'color' ? rgb(t.value) : t.value;
      const refused = withWorking(() => setValue(row.section, row.name, text));
      say(refused ? `${row.name}: not ${text.trim() || 'empty'}; ${refused}.` : '');
      fill();
    });
    cancel.onclick = () => {
      stopBinding();
      box.close('cancel');
    };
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
      page.showMessage('Settings saved: the keys count at once, the rest from the next New Game.');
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

  page.starts.push(() => {
    build();
    document.getElementById('settings').onclick = open;
  });
})();
