// When the page saves what the player has: as soon as a game is over (it
// counts then, whatever the player does next), so that a browser killed or
// a tab closed later loses nothing, as the page may get no word before it
// goes; and when the page is left or hidden. The settings with the high
// score first, then the best games, run after the page's script and its
// best games (web/page.js, web/best.js).
(function () {
  'use strict';

  const page = Module.kravoltPage;

  let over = false;
  function seeGameOver() {
    const now = !page.watching() && page.call('WebGameOver') !== 0;
    if (now === over)
      return;
    over = now;
    if (now)
      kravoltStorage.exclusive(() => {
        page.call('WebCountGameOver');
        page.saveSettings();
        page.bestGames.gameOver();
      });
  }

  // No lock here: the page may be gone before one is granted. A module
  // that failed is asked nothing more.
  function leaving() {
    if (page.failed())
      return;
    page.saveSettings();
    page.bestGames.leaving();
  }

  page.starts.push(() => {
    page.afterFrames.push(seeGameOver);
    window.addEventListener('pagehide', leaving);
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden')
        leaving();
    });
  });
})();
