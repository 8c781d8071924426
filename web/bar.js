// The bar of controls. On a large screen it shows the twelve figures in a
// row and the view's controls side by side; on a narrow or a short screen
// (a phone held either way) it is one row of large controls, icons with
// their labels (figure, look, pause, reset, more, ?), and the rest wait in
// menus that open above it: "figure" (the twelve, and from figure to
// figure), "look" (the ways of looking) and "more" (the other controls).
// The look menu is a menu on every screen, so the bar keeps its rows.
// Buttons added to the row later (by the viewer or another script) find
// their place by themselves.
(function () {
  'use strict';
  // One rule for "small", which layout.css follows through body.compact.
  var small = window.matchMedia('(max-width: 599px), (max-height: 459px)');
  var view = document.getElementById('view');
  var more = document.getElementById('more');
  var help = document.getElementById('help');
  var toggles = Array.prototype.slice.call(document.querySelectorAll('#bar .toggle'));

  // The row's own controls on a small screen, besides the menus' toggles
  // and "?": pause (P) and reset (Home), each with its icon.
  var kRowIcons = { 80: '\u2016', 36: '\u2302' };
  function inRow(b) {
    return b.classList.contains('toggle') || b === help || kRowIcons[b.dataset.key] !== undefined;
  }

  // Each control's place in the large screen's row, so that it goes back
  // there: a newcomer takes a place between its neighbours'.
  function numberPlaces() {
    var before = -1;
    var kids = view.children;
    for (var i = 0; i < kids.length; i++) {
      var b = kids[i];
      if (kRowIcons[b.dataset.key] && !b.dataset.icon) b.dataset.icon = kRowIcons[b.dataset.key];
      if (b.dataset.place === undefined) {
        var after = before + 2;
        for (var j = i + 1; j < kids.length; j++) {
          if (kids[j].dataset.place !== undefined) { after = Number(kids[j].dataset.place); break; }
        }
        b.dataset.place = String((before + after) / 2);
      }
      before = Number(b.dataset.place);
    }
  }
  function putByPlace(into, b) {
    var place = Number(b.dataset.place);
    var next = Array.prototype.find.call(into.children, function (k) { return Number(k.dataset.place) > place; });
    into.insertBefore(b, next || null);
  }

  function closeMenus(except) {
    toggles.forEach(function (t) {
      var open = t === except;
      t.setAttribute('aria-expanded', open ? 'true' : 'false');
      document.getElementById(t.getAttribute('aria-controls')).classList.toggle('open', open);
    });
  }
  window.vexlorCloseMenus = function () { closeMenus(null); };

  function arrange() {
    document.body.classList.toggle('compact', small.matches);
    numberPlaces();
    if (small.matches) {
      Array.prototype.filter.call(view.children, function (b) { return !inRow(b); })
        .forEach(function (b) { putByPlace(more, b); });
    } else {
      Array.prototype.slice.call(more.children).forEach(function (b) { putByPlace(view, b); });
    }
  }

  toggles.forEach(function (t) {
    t.addEventListener('click', function () {
      closeMenus(t.getAttribute('aria-expanded') === 'true' ? null : t);
      t.blur();
    });
  });
  // A figure chosen, or another control used, closes its menu; the look
  // menu stays for the next step (a slice moved again, the far side).
  ['figure-menu', 'more'].forEach(function (id) {
    document.getElementById(id).addEventListener('click', function (e) {
      if (e.target.closest('button')) closeMenus(null);
    });
  });
  // The figure itself, touched or clicked, closes any menu.
  document.getElementById('canvas').addEventListener('pointerdown', function () { closeMenus(null); });
  window.addEventListener('keydown', function (e) { if (e.key === 'Escape') closeMenus(null); }, true);

  new MutationObserver(arrange).observe(view, { childList: true });
  function turned() {
    closeMenus(null);
    arrange();
  }
  if (small.addEventListener) small.addEventListener('change', turned);
  else small.addListener(turned);
  arrange();
})();
