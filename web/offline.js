// Makes the page an installable app that plays offline once visited: names
// its manifest and registers its worker (service-worker.js), which keeps the
// page's files. Only where both can work, on a page served over http(s)
// from a secure origin: opened from disk, a browser refuses to read the
// manifest and has no workers.
(function () {
  'use strict';
  const served = window.location.protocol === 'http:' || window.location.protocol === 'https:';
  if (!served || !window.isSecureContext || !('serviceWorker' in navigator))
    return;
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'kravolt.webmanifest';
  document.head.appendChild(manifest);
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('service-worker.js').catch(function (e) {
      // The game plays on without it; only the offline copy is lost.
      console.warn('Kravolt: no offline copy: ' + e.message);
    });
  });
})();
