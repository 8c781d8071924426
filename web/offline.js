// Makes the page work offline and brings in a newer build whole: sw.js
// keeps the page's files. When a newer build's worker has its files, it is
// told to take over, and the page reloads once it has: the page that runs
// is always wholly one build (its view stays, in the address).
(function () {
  'use strict';
  // Service workers run only in a secure context (https, or this machine).
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  var controlled = navigator.serviceWorker.controller !== null;
  var reloading = false;
  navigator.serviceWorker.addEventListener('controllerchange', function () {
    // The first worker of a page that had none changes nothing it shows.
    if (!controlled || reloading) return;
    reloading = true;
    location.reload();
  });
  // A newer build's worker, once it holds all its files, takes over; the
  // first worker of a page takes over by itself.
  function whenInstalled(worker) {
    if (!worker || !controlled) return;
    if (worker.state === 'installed') worker.postMessage('take-over');
    else worker.addEventListener('statechange', function () { whenInstalled(worker); });
  }
  navigator.serviceWorker.register('sw.js').then(function (registration) {
    whenInstalled(registration.waiting);
    whenInstalled(registration.installing);
    registration.addEventListener('updatefound', function () { whenInstalled(registration.installing); });
  }).catch(function (e) {
    console.warn('vexlor: the page will not work offline: ' + e.message);
  });
})();
