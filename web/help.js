// The Help box: the keys (as every build of the game has them), the page's
// buttons, the game controller and the touch controls; then the settings
// as the page keeps them.
(function () {
  'use strict';

  const page = Module.kravoltPage;

  function text(which) {
    return UTF8ToString(page.call('WebPageHelp', which)).replace(/\r/g, '');
  }

  function showHelp() {
    const box = document.getElementById('help-box');
    const caption = document.getElementById('help-caption');
    const body = document.getElementById('help-text');
    const next = document.getElementById('help-next');
    caption.textContent = text(0);
    body.textContent = [1, 2, 3, 4].map(text).join('\n\n');
    next.hidden = false;
    next.onclick = (event) => {
      event.preventDefault();
      caption.textContent = text(5);
      body.textContent = text(6);
      body.parentElement.scrollTop = 0;
      next.hidden = true;
      document.getElementById('help-ok').focus();
    };
    box.showModal();
    box.scrollTop = 0;
  }

  page.starts.push(() => {
    document.getElementById('help').onclick = showHelp;
  });
})();
