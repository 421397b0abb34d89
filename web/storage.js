// The page's storage: the settings' INI text in localStorage under
// kravolt.ini, the copies kept of a text the game could not wholly read
// (kravolt.ini.bad, then kravolt.ini.bad.2 and on, none written over while
// a name is free), whether the browser keeps anything at all (private modes, a full
// quota or storage turned off refuse it, by throwing), and the lock that
// keeps two pages of the game from saving over each other at once.
const kravoltStorage = (function () {
  'use strict';

  const KEY = 'kravolt.ini';
  const KEPT = 'kravolt.ini.bad';
  const KEPT_NAMES = 99;
  let refusal = '';  // why the browser keeps nothing, once it has refused

  function refused(e) {
    if (!refusal)
      refusal = (e && (e.name || e.message)) || String(e);
    return '';
  }

  // Reading localStorage itself throws where storage is turned off.
  function store() {
    return window.localStorage;
  }

  return {
    read() {
      try {
        return store().getItem(KEY) || '';
      } catch (e) {
        return refused(e);
      }
    },

    write(text) {
      try {
        store().setItem(KEY, text);
        return true;
      } catch (e) {
        refused(e);
        return false;
      }
    },

    // Whether a write is taken, tried once at start with a key of its own.
    probe() {
      try {
        store().setItem('kravolt.probe', '1');
        store().removeItem('kravolt.probe');
      } catch (e) {
        refused(e);
      }
    },

    // The name of the kept copy holding text: one that holds it already,
    // else the first free one, written now; '' when none could be (a full
    // storage refuses a large copy, and still keeps the rest). When every
    // name is taken the oldest copy goes, the others move up a name and
    // this one takes the last: a copy is never refused for want of a name.
    keep(text) {
      const name = (n) => (n === 1 ? KEPT : KEPT + '.' + n);
      try {
        for (let n = 1; n <= KEPT_NAMES; n++) {
          const held = store().getItem(name(n));
          if (held === text)
            return name(n);
          if (held === null) {
            store().setItem(name(n), text);
            return name(n);
          }
        }
        for (let n = 1; n < KEPT_NAMES; n++)
          store().setItem(name(n), store().getItem(name(n + 1)));
        store().removeItem(name(KEPT_NAMES));
        store().setItem(name(KEPT_NAMES), text);
        return name(KEPT_NAMES);
      } catch (e) {
        // told by the note on the text, which says it is left as it is
      }
      return '';
    },

    // Runs save with the storage to itself: another page of the game saving
    // meanwhile waits for it, so that neither writes over what the other
    // has just read. Where the browser has no locks (a page opened from
    // disk), save runs at once.
    exclusive(save) {
      let ran = false;
      const run = () => {
        ran = true;
        save();
      };
      try {
        navigator.locks.request('kravolt.storage', run).catch(() => ran || run());
      } catch (e) {
        run();
      }
    },

    refusal: () => refusal,
  };
})();
