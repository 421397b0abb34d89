// The settings as the page's scripts see them: rows of the module's table
// of settings (web/settings_panel.cpp), and values read and set one at a
// time through the module's settings document, in the table's names and
// conversions. The document holds another text only during withText; it
// holds what the storage holds otherwise, as the page's saves expect.
const kravoltSettings = (function () {
  'use strict';

  const page = () => Module.kravoltPage;

  function withStrings(strings, f) {
    const bound = (i, args) => (i === strings.length ? f(...args)
      : page().withText(strings[i], (p) => bound(i + 1, args.concat([p]))));
    return bound(0, []);
  }

  // Loads text into the document; false when some of its lines are not
  // understood (they are left out).
  function begin(text) {
    return page().withText(text, (p, n) => page().call('WebSettingsBegin', p, n)) !== 0;
  }

  return {
    begin,

    // Section, name, kind, label, range and default of each row the
    // module's export gives, a tab apart.
    rows(exported) {
      return UTF8ToString(page().call(exported)).split('\n').filter((line) => line)
        .map((line) => {
          const [section, name, kind, label, low, high, byDefault] = line.split('\t');
          return { section, name, kind, label, low: Number(low), high: Number(high), byDefault };
        });
    },

    // f with text in the document; back to the storage's text after it.
    withText(text, f) {
      begin(text);
      try {
        return f();
      } finally {
        begin(page().readStoredSettings());
      }
    },

    // These work on whatever the document holds: a row's value as the game
    // reads it, and why the module refuses text for it ('' when it is set).
    value(row) {
      return withStrings([row.section, row.name],
        (s, n) => UTF8ToString(page().call('WebSettingValue', s, n)));
    },
    set(row, text) {
      return withStrings([row.section, row.name, text],
        (s, n, t) => UTF8ToString(page().call('WebSetSettingValue', s, n, t)));
    },
    text: () => UTF8ToString(page().call('WebSettingsText')),
  };
})();
