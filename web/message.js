// The message in the page's bar: a pause, a refusal, what stopped the
// game. The bar keeps its height whatever it says (the field would change
// size): a message takes the hint's room, then the high score's while it
// shows if that leaves the bar's rows as they are, and one too long for
// that goes over the field's foot instead (index.html).
const kravoltMessage = (function () {
  'use strict';

  const message = () => document.getElementById('message');

  function fit() {
    const shown = message();
    const highScore = document.getElementById('high-score');
    const bar = document.getElementById('bar');
    const fits = () => shown.scrollWidth <= shown.clientWidth + 1;
    shown.classList.remove('foot');
    highScore.hidden = false;
    if (shown.parentNode !== bar)
      return;  // over the fullscreen field, whole
    if (!shown.textContent || fits())
      return;
    const rows = bar.offsetHeight;
    highScore.hidden = true;
    if (fits() && bar.offsetHeight === rows)
      return;
    highScore.hidden = false;
    shown.classList.add('foot');
  }

  function show(text) {
    const shown = message();
    shown.textContent = text;
    shown.style.display = text ? 'block' : 'none';
    fit();
  }

  return { show, fit };
})();
