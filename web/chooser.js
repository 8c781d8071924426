// The figure chooser: every figure the viewer can show, besides the twelve
// buttons. A list holds them all as --list-figures lists them (the twelve,
// then the uniform family by group); a text field takes any name, short
// name or diagram vexlor --figure takes ("5,8-duoprism", "sadi", "x5o
// x8o"), and lists the best matches under it as it is typed, ranked as the
// desktop's find line ranks them (Up and Down choose one, Enter or a touch
// shows it, Escape closes the list); and a diagram
// of four nodes in a row, in one of the groups A4, B4, F4 and H4, shows its
// figure as its nodes are ringed and unringed. The viewer's one resolver
// reads them all, and its refusal is shown in the page's words (with the
// figure most likely meant); the figure shown then stays. Whichever way a figure comes (a button, a
// key, PageDown, the chooser, a link), the chooser names it with its
// diagram and counts, its text field holds its name, the tab's title names
// it, and share.js puts it into the address. "/" opens the chooser at its
// text field. On a small screen (body.compact) a figure chosen from the
// list or by name closes the chooser, to show the figure.
(function () {
  'use strict';
  var Module = window.Module;
  if (!Module) return; // the page could not start the viewer
  var chooser = document.getElementById('chooser');
  var list = document.getElementById('figure-list');
  var form = document.getElementById('figure-form');
  var text = document.getElementById('figure-text');
  var groupChoice = document.getElementById('diagram-group');
  var diagramRow = document.getElementById('diagram');
  var errorLine = document.getElementById('figure-error');
  var matchList = document.getElementById('figure-matches');
  var kMatches = 8;

  // The groups of a diagram of four nodes in a row: its branches, left to
  // right.
  var kGroups = [
    { name: 'A4', branches: [3, 3, 3] },
    { name: 'B4', branches: [4, 3, 3] },
    { name: 'F4', branches: [3, 4, 3] },
    { name: 'H4', branches: [5, 3, 3] },
  ];
  var group = 0;
  var ringed = [false, false, false, false];
  var nodes = [];

  function running() {
    return document.body.dataset.vexlor === 'running' && typeof Module.ccall === 'function';
  }
  function callText(name, types, args) {
    return Module.ccall(name, 'string', types || [], args || []);
  }

  function tellError(line) {
    errorLine.textContent = line;
    errorLine.hidden = !line;
  }

  // Keys typed into the chooser's field and lists are theirs: the viewer
  // would take the digits for figures, Space for its start and the arrows
  // for turning. Its name, once clicked, lets the keys go on to the viewer.
  chooser.addEventListener('keydown', function (e) {
    if (e.target.tagName === 'INPUT' || e.target.tagName === 'SELECT') e.stopPropagation();
  });
  var summary = chooser.querySelector('summary');
  summary.addEventListener('click', function () { setTimeout(function () { summary.blur(); }, 0); });

  // The diagram: a group, and four nodes joined by the group's branches.
  kGroups.forEach(function (g, i) {
    groupChoice.add(new Option(g.name + ' [' + g.branches.join(',') + ']', String(i)));
  });
  for (var i = 0; i < 4; i++) {
    if (i > 0) {
      var branch = document.createElement('span');
      branch.className = 'branch';
      diagramRow.appendChild(branch);
    }
    var node = document.createElement('button');
    node.type = 'button';
    node.className = 'node';
    node.dataset.node = String(i);
    node.addEventListener('click', toggleNode.bind(null, i));
    diagramRow.appendChild(node);
    nodes.push(node);
  }
  function drawDiagram() {
    groupChoice.value = String(group);
    var branches = diagramRow.querySelectorAll('.branch');
    for (var b = 0; b < 3; b++) branches[b].textContent = String(kGroups[group].branches[b]);
    nodes.forEach(function (node, n) {
      node.setAttribute('aria-pressed', ringed[n] ? 'true' : 'false');
      node.title = 'node ' + (n + 1) + (ringed[n] ? ', ringed: press to unring it' : ', plain: press to ring it');
      node.setAttribute('aria-label', node.title);
    });
  }
  // "x4o3o3x" for the group and nodes given.
  function diagramText(g, rings) {
    var out = '';
    for (var n = 0; n < 4; n++) out += (n > 0 ? kGroups[g].branches[n - 1] : '') + (rings[n] ? 'x' : 'o');
    return out;
  }
  // The diagram of the figure shown, when it is four nodes x or o in a row
  // of one of the groups, read in either direction; else the nodes unringed.
  function followDiagram(diagram) {
    var m = /^([xo])(\d)([xo])(\d)([xo])(\d)([xo])$/.exec(diagram);
    ringed = [false, false, false, false];
    if (m) {
      var rings = [m[1], m[3], m[5], m[7]].map(function (c) { return c === 'x'; });
      var branches = [Number(m[2]), Number(m[4]), Number(m[6])];
      var reversed = branches.slice().reverse();
      kGroups.forEach(function (g, gi) {
        if (String(g.branches) === String(branches)) {
          group = gi;
          ringed = rings;
        } else if (String(g.branches) === String(reversed)) {
          group = gi;
          ringed = rings.slice().reverse();
        }
      });
    }
    drawDiagram();
  }

  // Shows the figure a name or diagram names; false, with the refusal
  // shown, when the viewer refuses it.
  function showNamed(name) {
    var why = window.vexlorTextFault(name, 'figure') || callText('vexlor_show_figure', ['string'], [name]);
    tellError(why);
    followShown();
    return !why;
  }
  window.vexlorChooseFigure = showNamed;

  function toggleNode(n) {
    var rings = ringed.slice();
    rings[n] = !rings[n];
    nodes[n].blur();
    if (running()) showNamed(diagramText(group, rings));
  }
  groupChoice.addEventListener('change', function () {
    var chosen = Number(groupChoice.value);
    groupChoice.blur();
    // With no node ringed there is no figure to show yet.
    if (!running() || ringed.indexOf(true) < 0) {
      group = chosen;
      drawDiagram();
    } else if (!showNamed(diagramText(chosen, ringed))) {
      drawDiagram(); // refused: the group of the figure shown stays
    }
  });

  // A figure chosen by name or from the list: on a small screen the
  // chooser makes way for it.
  function chosen() {
    if (document.body.classList.contains('compact')) chooser.open = false;
  }

  // The best matches of the text typed, as the viewer's finder ranks
  // them: {place, name, group, matched, how}; place -1 for a figure the
  // list leaves out, shown by the name it matched.
  var matches = [];
  var pick = -1; // the match Up and Down have chosen, or none
  function findMatches() {
    var typed = text.value.trim();
    matches = [];
    pick = -1;
    // (text the viewer would refuse outright is not ranked either)
    if (typed && running() && !window.vexlorTextFault(typed, 'figure')) {
      callText('vexlor_find_figures', ['string', 'number'], [typed, kMatches]).split('\n').forEach(function (line) {
        var f = line.split('\t');
        if (f.length >= 5) matches.push({ place: Number(f[0]), name: f[1], group: f[2], matched: f[3], how: f[4] });
      });
    }
    drawMatches();
  }
  function drawMatches() {
    matchList.textContent = '';
    matches.forEach(function (m, i) {
      var b = document.createElement('button');
      b.type = 'button';
      b.setAttribute('role', 'option');
      b.setAttribute('aria-selected', i === pick ? 'true' : 'false');
      b.textContent = m.name;
      var more = document.createElement('span');
      more.textContent = (m.matched.toLowerCase() !== m.name.toLowerCase() ? m.matched + ' \u00b7 ' : '') + m.group;
      b.appendChild(more);
      // The field keeps the keyboard while a match is pressed.
      b.addEventListener('mousedown', function (e) { e.preventDefault(); });
      b.addEventListener('click', function () { showMatch(m); });
      matchList.appendChild(b);
    });
    matchList.hidden = matches.length === 0;
  }
  function closeMatches() {
    matches = [];
    pick = -1;
    drawMatches();
  }
  function showMatch(m) {
    var why = m.place >= 0 ? callText('vexlor_show_listed_figure', ['number'], [m.place])
                           : callText('vexlor_show_figure', ['string'], [m.matched]);
    tellError(why);
    closeMatches();
    text.blur();
    followShown();
    if (!why) chosen();
  }
  text.addEventListener('input', findMatches);

  form.addEventListener('submit', function (e) {
    e.preventDefault();
    if (pick >= 0 && running()) {
      showMatch(matches[pick]);
      return;
    }
    var name = text.value.trim();
    if (!name || !running()) return;
    if (showNamed(name)) {
      closeMatches();
      text.blur();
      chosen();
    }
  });
  // Up and Down choose among the matches; Escape closes their list, and
  // then leaves the field with the name of the figure shown back in it.
  text.addEventListener('keydown', function (e) {
    if ((e.key === 'ArrowDown' || e.key === 'ArrowUp') && matches.length > 0) {
      e.preventDefault();
      pick = e.key === 'ArrowDown' ? Math.min(pick + 1, matches.length - 1) : Math.max(pick - 1, -1);
      drawMatches();
      return;
    }
    if (e.key !== 'Escape') return;
    if (matches.length > 0) {
      closeMatches();
      return;
    }
    text.blur();
    if (shown) text.value = shown.name;
  });

  list.addEventListener('change', function () {
    var why = callText('vexlor_show_listed_figure', ['number'], [Number(list.value)]);
    tellError(why);
    list.blur();
    followShown();
    if (!why) chosen();
  });

  // "/": the chooser opened at its text field, ready for a name.
  window.vexlorFindFigure = function () {
    if (window.vexlorCloseMenus) window.vexlorCloseMenus();
    chooser.open = true;
    text.focus();
    text.select();
  };

  // The list: the twelve (KEY, FILE-NAME, NAME), then the family (-,
  // FILE-NAME, NAME, DIAGRAM, GROUP), each group its own part.
  function fillList() {
    var parts = {};
    callText('vexlor_figure_listing').split('\n').forEach(function (line, place) {
      var f = line.split('\t');
      if (f.length < 3) return;
      var twelve = f[0] !== '-';
      var label = twelve ? f[0] + '  ' + f[2] : f[2] + '  (' + f[3] + ')';
      var partName = twelve ? 'the twelve' : f[4];
      if (!parts[partName]) {
        parts[partName] = document.createElement('optgroup');
        parts[partName].label = partName;
        list.appendChild(parts[partName]);
      }
      parts[partName].appendChild(new Option(label, String(place)));
    });
  }

  // The figure shown, as the viewer gives it (see vexlor_shown_figure),
  // read again whenever another figure is shown.
  var shownNumber = null;
  var shown = null;
  function followShown() {
    if (!running()) return shown;
    var number = Module.ccall('vexlor_shown_figure_number', 'number', [], []);
    if (number === shownNumber) return shown;
    var f = callText('vexlor_shown_figure').split('\t');
    if (f.length < 6) return shown;
    shownNumber = number;
    shown = { place: Number(f[0]), address: f[1], name: f[2], diagram: f[3],
              vertices: Number(f[4]), edges: Number(f[5]) };
    document.getElementById('figure-name').textContent = shown.name;
    document.title = 'Vexlor \u2014 ' + shown.name;
    // The field follows the figure, unless the visitor is typing in it.
    if (document.activeElement !== text) text.value = shown.name;
    document.getElementById('figure-facts').textContent = (shown.diagram !== '-' ? shown.diagram + ' \u00b7 ' : '') +
      shown.vertices + ' vertices, ' + shown.edges + ' edges';
    list.value = String(shown.place); // a figure the list does not hold selects none
    followDiagram(shown.diagram);
    if (window.vexlorFigureShown) window.vexlorFigureShown();
    return shown;
  }
  // The figure shown now, for the address (share.js).
  window.vexlorShownFigure = followShown;

  var started = false;
  function frame() {
    if (running()) {
      if (!started) {
        started = true;
        fillList();
        followShown();
        // A link's figure that could not be shown: the viewer starts as usual.
        tellError((window.vexlorStartFaults && window.vexlorStartFaults.figure) ||
                  callText('vexlor_start_figure_error'));
      }
      followShown();
    }
    if (document.body.dataset.vexlor !== 'ended') requestAnimationFrame(frame);
  }
  drawDiagram();
  requestAnimationFrame(frame);
})();
