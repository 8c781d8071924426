// Sharing what the page shows. The address holds the current view as
// #view=VIEW, brought up to date a few times a second (not every frame);
// opening such a link, or changing the address to one, shows that view.
// A "link" button copies the link; a "rec" button records the canvas as
// a WebM video until it is pressed again, then offers the file.
(function () {
  'use strict';
  var Module = window.Module;
  if (!Module) return; // the page could not start the viewer
  var bar = document.getElementById('bar');
  var canvas = document.getElementById('canvas');
  var kUpdateMs = 250;

  // A note at the bottom left that goes by itself.
  var note = document.createElement('div');
  note.id = 'share-note';
  note.className = 'panel';
  note.setAttribute('role', 'status');
  note.hidden = true;
  note.style.cssText = 'left:12px;bottom:12px;padding:6px 10px;max-width:32em;font-size:12px;';
  document.body.appendChild(note);
  var noteTimer = 0;
  function tell(text) {
    note.textContent = text;
    note.hidden = false;
    clearTimeout(noteTimer);
    noteTimer = setTimeout(function () { note.hidden = true; }, 5000);
  }

  // As it stands: a view needs no escaping in an address.
  function viewInAddress() {
    var m = /^#view=(.*)$/.exec(location.hash);
    return m ? m[1] : null;
  }

  // The view of the link the page was opened with is the viewer's start
  // (index.html hands it to the viewer before it runs).
  var shown = viewInAddress();
  function running() {
    return document.body.dataset.vexlor === 'running' && typeof Module.ccall === 'function';
  }

  // Once the viewer runs: a link whose view could not be opened is told.
  var startTold = false;
  function tellStart() {
    if (startTold || !running()) return;
    startTold = true;
    var why = Module.ccall('vexlor_start_view_error', 'string', [], []);
    if (why) tell('This link\'s view cannot be opened: ' + why + '. The viewer starts as usual.');
  }
  function currentView() {
    return running() ? Module.ccall('vexlor_view_string', 'string', [], []) : '';
  }
  function updateAddress() {
    tellStart();
    var view = currentView();
    if (!view || view === shown) return;
    shown = view;
    history.replaceState(history.state, '', location.pathname + location.search + '#view=' + view);
  }
  setInterval(updateAddress, kUpdateMs);

  // An address changed by hand, or a link followed within the page.
  window.addEventListener('hashchange', function () {
    var view = viewInAddress();
    if (view === null || view === shown || !running()) return;
    var why = Module.ccall('vexlor_open_view', 'string', ['string'], [view]);
    if (why) tell('This link\'s view cannot be opened: ' + why + '.');
    else shown = view;
  });

  function addButton(id, label, tip, onClick) {
    var b = document.createElement('button');
    b.id = id;
    b.textContent = label;
    b.title = tip;
    b.addEventListener('click', function () {
      onClick(b);
      b.blur();
    });
    // Beside the page's own view buttons, before the help.
    var help = document.getElementById('help');
    help.parentNode.insertBefore(b, help);
    return b;
  }

  addButton('copy-link', 'link', 'copy a link to this view', function () {
    updateAddress();
    var link = location.href;
    function byHand() { window.prompt('Copy this link to the view:', link); }
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(link).then(function () { tell('Link to this view copied.'); }, byHand);
    else
      byHand();
  });

  // Recording needs MediaRecorder and a canvas stream; browsers without
  // them get no button.
  if (typeof MediaRecorder !== 'function' || typeof canvas.captureStream !== 'function') return;
  var recorder = null;
  addButton('record', 'rec', 'record the canvas as a WebM video; press again to stop', function (b) {
    if (recorder) {
      recorder.stop();
      return;
    }
    var chunks = [];
    var type = ['video/webm;codecs=vp9', 'video/webm;codecs=vp8', 'video/webm'].filter(function (t) {
      return !MediaRecorder.isTypeSupported || MediaRecorder.isTypeSupported(t);
    })[0];
    try {
      recorder = new MediaRecorder(canvas.captureStream(), type ? { mimeType: type } : {});
    } catch (e) {
      tell('This browser cannot record the canvas: ' + e.message);
      recorder = null;
      return;
    }
    recorder.ondataavailable = function (e) { if (e.data && e.data.size) chunks.push(e.data); };
    recorder.onstop = function () {
      recorder = null;
      b.textContent = 'rec';
      b.classList.remove('recording');
      var file = new Blob(chunks, { type: 'video/webm' });
      var a = document.createElement('a');
      a.href = URL.createObjectURL(file);
      a.download = 'vexlor-' + new Date().toISOString().replace(/[:.]/g, '-').slice(0, 19) + '.webm';
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
      tell('Recording saved as ' + a.download + ' (' + Math.round(file.size / 1024) + ' kB).');
    };
    recorder.start(1000);
    b.textContent = 'stop';
    b.classList.add('recording');
    tell('Recording; press stop to save the video.');
  });
})();
