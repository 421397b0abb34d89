// The page's notes to the player beside the game: what the settings in
// storage held that the game could not read, and a browser that keeps
// nothing. Each stays until its OK; a note given again replaces its text.
const kravoltNotes = (function () {
  'use strict';

  function area() {
    let box = document.getElementById('notes');
    if (!box) {
      box = document.createElement('div');
      box.id = 'notes';
      box.setAttribute('role', 'status');
      box.style.cssText = 'position:absolute;left:12px;bottom:12px;max-width:40em;' +
        'display:flex;flex-direction:column;gap:8px;z-index:1';
      (document.fullscreenElement || document.body).appendChild(box);
    }
    return box;
  }

  function show(name, text, whenRead) {
    const id = 'note-' + name;
    let note = document.getElementById(id);
    if (!note) {
      note = document.createElement('div');
      note.id = id;
      note.className = 'note';
      note.style.cssText = 'background:#fff3c0;color:#000;padding:10px;white-space:pre-wrap;' +
        'font:13px sans-serif;max-height:40vh;overflow:auto';
      area().appendChild(note);
    }
    note.textContent = text + '\n\n';
    const ok = document.createElement('button');
    ok.textContent = 'OK';
    ok.onclick = () => {
      note.remove();
      if (whenRead)
        whenRead();
    };
    note.appendChild(ok);
  }

  return { show };
})();
