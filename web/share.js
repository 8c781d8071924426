// Sharing what the page shows. The address holds the figure shown and the
// current view as #figure=FIGURE&view=VIEW, brought up to date a few times
// a second (not every frame), and at once when another figure is shown;
// opening such a link, or changing the address to one, shows them. The
// view names its figure too; where the two differ (an address changed by
// hand), the figure shows in the view's place and the rest of the view
// stands. Either part alone works: #figure=x3o3o5o shows that figure as it
// starts, and #view=VIEW, as links made before the figure was in the
// address, that view.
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

  // The address's figure and view; null for a part it does not hold. A
  // view needs no escaping in an address; a figure's name or diagram may
  // (x5o%20x8o).
  function address() {
    var parts = new URLSearchParams(location.hash.slice(1));
    return { figure: parts.get('figure'), view: parts.get('view') };
  }

  // The link the page was opened with is the viewer's start (index.html
  // hands its view and figure to the viewer before it runs).
  var shown = address().view;
  var shownFigure = address().figure;
  function running() {
    return document.body.dataset.vexlor === 'running' && typeof Module.ccall === 'function';
  }

  // Once the viewer runs: a link whose view could not be opened is told.
  var startTold = false;
  function tellStart() {
    if (startTold || !running()) return;
    startTold = true;
    var why = (window.vexlorStartFaults && window.vexlorStartFaults.view) ||
              Module.ccall('vexlor_start_view_error', 'string', [], []);
    if (why) tell('This link\'s view cannot be opened: ' + why + '. The viewer starts as usual.');
  }
  function currentView() {
    return running() ? Module.ccall('vexlor_view_string', 'string', [], []) : '';
  }
  function updateAddress() {
    tellStart();
    var view = currentView();
    var figure = window.vexlorShownFigure ? window.vexlorShownFigure() : null;
    var figureText = figure ? figure.address : null;
    if (!view || (view === shown && figureText === shownFigure)) return;
    shown = view;
    shownFigure = figureText;
    var hash = '#' + (figureText ? 'figure=' + encodeURIComponent(figureText) + '&' : '') + 'view=' + view;
    history.replaceState(history.state, '', location.pathname + location.search + hash);
  }
  setInterval(updateAddress, kUpdateMs);
  // Another figure shown (chooser.js tells): the address names it at once.
  window.vexlorFigureShown = updateAddress;

  // An address changed by hand, or a link followed within the page.
  window.addEventListener('hashchange', function () {
    if (!running()) return;
    var wanted = address();
    if (wanted.view !== null && wanted.view !== shown) {
      var why = window.vexlorTextFault(wanted.view, 'view') ||
                Module.ccall('vexlor_open_view', 'string', ['string'], [wanted.view]);
      if (why) tell('This link\'s view cannot be opened: ' + why + '.');
      else shown = wanted.view;
    }
    var figure = window.vexlorShownFigure ? window.vexlorShownFigure() : null;
    if (wanted.figure && window.vexlorChooseFigure && (!figure || wanted.figure !== figure.address))
      window.vexlorChooseFigure(wanted.figure); // a refusal is shown by the chooser
    // The address is written again from what is shown, whatever it held.
    shownFigure = undefined;
    updateAddress();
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

  // "link" and Ctrl+C (index.html) copy the link to the view.
  function copyLink() {
    updateAddress();
    var link = location.href;
    function byHand() { window.prompt('Copy this link to the view:', link); }
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(link).then(function () { tell('Link to this view copied.'); }, byHand);
    else
      byHand();
  }
  window.vexlorCopyLink = copyLink;
  addButton('copy-link', 'link', 'copy a link to this view (Ctrl+C)', copyLink);

  // A saved picture carries the view it shows as the PNG text chunk
  // "Vexlor view", as the desktop's and vexlor-snap's pictures do, so that
  // any of the three opens it again.
  var kViewKeyword = 'Vexlor view';
  var crcTable = null;
  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (var n = 0; n < 256; n++) {
        var c = n;
        for (var k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
      }
    }
    var crc = 0xffffffff;
    for (var i = 0; i < bytes.length; i++) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  }
  function ascii(text) {
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  }
  // The PNG in png (a Uint8Array) with the view's chunk after its header.
  function withView(png, view) {
    var data = ascii(kViewKeyword + '\0' + view);
    var chunk = new Uint8Array(12 + data.length);
    var dv = new DataView(chunk.buffer);
    dv.setUint32(0, data.length);
    chunk.set(ascii('tEXt'), 4);
    chunk.set(data, 8);
    dv.setUint32(8 + data.length, crc32(chunk.subarray(4, 8 + data.length)));
    var kHeaderEnd = 8 + 12 + 13; // signature, then IHDR's 13 bytes in their chunk
    var out = new Uint8Array(png.length + chunk.length);
    out.set(png.subarray(0, kHeaderEnd), 0);
    out.set(chunk, kHeaderEnd);
    out.set(png.subarray(kHeaderEnd), kHeaderEnd + chunk.length);
    return out;
  }
  // The bounds the desktop walks a picture with: a text chunk longer than
  // kMaxTextChunk is someone else's and is passed over unread, and a file
  // of more than kMaxChunks chunks before its view carries none.
  var kMaxTextChunk = 64 * 1024;
  var kMaxChunks = 100000;
  // The view a PNG carries: { view: TEXT }, or { why: WHY } saying in the
  // page's words why there is none to read.
  function viewOf(png) {
    var dv = new DataView(png.buffer, png.byteOffset, png.byteLength);
    var signature = [137, 80, 78, 71, 13, 10, 26, 10];
    for (var i = 0; i < 8; i++) if (png[i] !== signature[i]) return { why: 'is not a PNG picture' };
    var noView = { why: 'carries no Vexlor view: open a picture saved by Vexlor' };
    var keyword = ascii(kViewKeyword + '\0');
    for (var at = 8, chunks = 0; at + 12 <= png.length; chunks++) {
      if (chunks === kMaxChunks) return noView;
      var length = dv.getUint32(at);
      if (length > 0x7fffffff) return { why: 'is a damaged PNG picture (a chunk\'s length is out of range)' };
      if (at + 12 + length > png.length) return noView;
      var type = String.fromCharCode(png[at + 4], png[at + 5], png[at + 6], png[at + 7]);
      if (type === 'tEXt' && length <= kMaxTextChunk && length >= keyword.length) {
        var isView = true;
        for (var k = 0; k < keyword.length && isView; k++) isView = png[at + 8 + k] === keyword[k];
        if (isView) {
          if (crc32(png.subarray(at + 4, at + 8 + length)) !== dv.getUint32(at + 8 + length))
            return { why: 'carries a damaged Vexlor view (the chunk\'s CRC does not match)' };
          // Byte by byte, as the view's letters are: no call with a
          // spread of arguments, which long text would overflow.
          var view = '';
          for (var b = at + 8 + keyword.length; b < at + 8 + length; b++) view += String.fromCharCode(png[b]);
          return { view: view };
        }
      }
      if (type === 'IEND') return noView;
      at += 12 + length;
    }
    return noView;
  }
  // What the page's save (F12, "save") writes: the canvas's PNG with the
  // view it showed, which the save takes when it takes the picture.
  window.vexlorCurrentView = currentView;
  window.vexlorPictureWithView = function (blob, view, done) {
    if (!view) { done(blob); return; }
    blob.arrayBuffer().then(function (buffer) {
      done(new Blob([withView(new Uint8Array(buffer), view)], { type: 'image/png' }));
    }, function () { done(blob); });
  };

  // "open": a picture saved by Vexlor (here, on the desktop or by
  // vexlor-snap) shows its view.
  var chooser = document.createElement('input');
  chooser.type = 'file';
  chooser.accept = 'image/png';
  chooser.hidden = true;
  chooser.id = 'open-picture';
  document.body.appendChild(chooser);
  chooser.addEventListener('change', function () {
    var file = chooser.files && chooser.files[0];
    chooser.value = '';
    if (!file) return;
    file.arrayBuffer().then(function (buffer) {
      var found = viewOf(new Uint8Array(buffer));
      var why = found.why || window.vexlorTextFault(found.view, 'view');
      if (why) {
        tell(file.name + ' ' + (found.why ? why : 'carries a view that cannot be opened: ' + why) + '.');
        return;
      }
      location.hash = '#view=' + found.view; // the address's handler opens it, figure and all
    }, function () { tell(file.name + ' cannot be read.'); });
  });
  addButton('open', 'open', 'open a picture saved by Vexlor at the view it shows', function () {
    chooser.click();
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
