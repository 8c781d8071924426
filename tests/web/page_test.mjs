// The page in a real browser: serves the page folder on 127.0.0.1 as
// ./run.sh --web does, opens it in headless chromium (the system's, driven
// by playwright-core) and checks, by reading the canvas, what a person
// would see:
//   - the 16-cell on black, at the canvas's size, equal to the native
//     picture of that size;
//   - the pointer off the centre turns it;
//   - Space (with the pointer at the centre) brings back the start;
//   - key 5, and the "5" button, show the 600-cell, equal to the native one;
//     e and Shift+R choose their figures, the keypad's 5 none; Up turns the
//     figure in the (z, w) plane and Down stops it again;
//   - a one-finger touch drag turns it; a second finger held moves the eye;
//   - the legend is the viewer's table of controls (vexlor --help), with
//     the page's own words for F12, F1/H, F11 and Escape and no "quit";
//     H, F1 and "?" hide and show it;
//   - after N ticks the picture is the native one after N frames, whatever
//     the browser's frame rate, 200 ticks a second, at most a second's
//     worth after a stall; P pauses, Home brings back the start;
//   - the canvas follows the page's size (and the pixel ratio, capped at
//     3840x2160 pixels), and after a resize the picture is the native one
//     at the new size; a storm of resizes leaves it answering;
//   - reaching the figure buttons across the canvas steers nothing;
//   - F12 and the save button download the picture on the canvas (Shift+F12
//     and the SVG button as an SVG with its view), F11 and
//     the full-screen button enter full screen and Escape leaves it;
//   - on a phone the buttons name their figures and the legend is for
//     fingers;
//   - on a 1920x1080 canvas, where a frame outlasts the 5 ms period, the
//     page still answers;
//   - a link with #view= opens that view, at the native picture of it; the
//     address follows the view (a paused view's picture is the native
//     one's), changing the address opens its view, a link that holds no
//     view is told and the viewer starts as usual; "link" copies the
//     address and "rec" records the canvas into a WebM file;
//   - the page as an app: the manifest and its icons, Chromium's install
//     criteria, the service worker's files against the folder's, a reload
//     with the server stopped, a newer build taken whole after one reload;
//   - text far longer than any view or name (in the address or the chooser)
//     and a figure holding a NUL are refused in the page's words, and the
//     viewer goes on answering; a picture whose PNG carries a large text
//     chunk before its view opens, as on the desktop;
//   - nothing is written to the console as an error.
// Exit status: 0 all passed, 1 a check failed, 2 the test could not run.
//
//   usage: node page_test.mjs --page DIR --snap NATIVE_SNAP --probe IMAGE_PROBE
//                             --viewer NATIVE_VEXLOR [--chromium PATH]
//                             [--plant swap-red-blue]
// --plant puts a fault into the page on purpose (red and blue swapped on
// the way to the canvas): the test must then fail.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { startPageServer } from '../../scripts/page_server.mjs';

const W = 640;
const H = 480;

function parseArgs(argv) {
  const args = { chromium: '/usr/bin/chromium', plant: '' };
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (!['page', 'snap', 'probe', 'viewer', 'chromium', 'plant'].includes(name) || i + 1 >= argv.length)
      throw new Error(`unknown or incomplete argument: ${argv[i]}`);
    args[name] = argv[i + 1];
  }
  for (const name of ['page', 'snap', 'probe', 'viewer'])
    if (!args[name]) throw new Error(`--${name} is needed`);
  if (args.plant && args.plant !== 'swap-red-blue') throw new Error(`unknown fault to plant: ${args.plant}`);
  return args;
}

// A wrong channel order on the way to the canvas, as a backend could have.
function plantSwapRedBlue() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    const d = image.data;
    for (let i = 0; i < d.length; i += 4) {
      const r = d[i];
      d[i] = d[i + 2];
      d[i + 2] = r;
    }
    return put.call(this, image, ...rest);
  };
}

class PageChecks {
  constructor(args, work) {
    this.args = args;
    this.work = work;
    this.failures = [];
    this.passed = 0;
  }

  check(ok, what) {
    if (ok) {
      this.passed += 1;
      console.log(`ok   ${what}`);
    } else {
      this.failures.push(what);
      console.log(`FAIL ${what}`);
    }
  }

  // The native tool's picture after the steps, at the canvas's size.
  nativePicture(name, steps, size = [W, H], frames = 1) {
    const file = path.join(this.work, `native-${name}.png`);
    execFileSync(this.args.snap, ['--size', `${size[0]}x${size[1]}`, '--frames', String(frames), ...steps, `snap:${file}`]);
    return file;
  }

  async canvasPicture(name) {
    const url = await this.page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
    const file = path.join(this.work, `page-${name}.png`);
    fs.writeFileSync(file, Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
    return file;
  }

  // How many pixels of a picture differ from the native one.
  differ(nativeFile, otherFile) {
    const out = execFileSync(this.args.probe, ['diff', nativeFile, otherFile]);
    const m = /differ=(\d+)/.exec(out.toString());
    return m ? Number(m[1]) : -1;
  }

  // How many pixels of the canvas differ from the native picture.
  async differFromNative(name, steps, size = [W, H], frames = 1) {
    return this.differ(this.nativePicture(name, steps, size, frames), await this.canvasPicture(name));
  }

  // Read in the page: a hash of the canvas's pixels, quick at any size.
  async canvasHash() {
    return this.page.evaluate(async () => {
      const c = document.getElementById('canvas');
      const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', data));
      return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
    });
  }

  async framesShown() {
    return this.page.evaluate(() => Module._vexlor_frames_shown());
  }

  // Waits until n more frames have been shown (input before them is handled).
  async waitFrames(n) {
    const target = (await this.framesShown()) + n;
    await this.page.waitForFunction((t) => Module._vexlor_frames_shown() >= t, target, { timeout: 10000 });
  }

  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map(([x, y], id) => ({ x, y, id })),
    });
  }

  async run(url) {
    const { page } = this;
    await page.goto(url);
    await page.waitForFunction(() => document.body.dataset.vexlor === 'running' && Module._vexlor_frames_shown() >= 3,
      null, { timeout: 20000 });

    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.width, c.height, document.title];
    });
    this.check(size[0] === W && size[1] === H, `the canvas fills the page in device pixels: ${size[0]}x${size[1]}`);
    this.check(size[2] === 'Vexlor \u2014 16-cell', `the tab's title names the figure: "${size[2]}"`);
    await this.checkLegend();

    const start = await this.canvasHash();
    const startDiffer = await this.differFromNative('start', []);
    this.check(startDiffer === 0, `the 16-cell on black at the start, as the native picture: ${startDiffer} pixels differ`);
    await this.waitFrames(5);
    this.check((await this.canvasHash()) === start, 'before any input the figure stands still');

    // The pointer off the centre sets two turning speeds.
    await page.mouse.move(W / 2 + 70, H / 2 - 45);
    await this.waitFrames(10);
    const turned1 = await this.canvasHash();
    await this.waitFrames(10);
    const turned2 = await this.canvasHash();
    this.check(turned1 !== start && turned2 !== turned1, 'the pointer off the centre turns the figure, and it keeps turning');

    // At the centre both speeds are 0; Space puts the figure back.
    await page.mouse.move(W / 2, H / 2);
    await this.waitFrames(3);
    await page.keyboard.press('Space');
    await this.waitFrames(3);
    this.check((await this.canvasHash()) === start, 'Space with the pointer at the centre brings back the start');

    await page.keyboard.press('5');
    await this.waitFrames(3);
    const cell600 = await this.canvasHash();
    const cell600Differ = await this.differFromNative('600-cell', ['key:5']);
    this.check(cell600Differ === 0, `key 5 shows the 600-cell, as the native picture: ${cell600Differ} pixels differ`);

    await page.keyboard.press('1');
    await this.waitFrames(3);
    this.check((await this.canvasHash()) === start, 'key 1 shows the 16-cell again');
    await page.click('#bar button[data-key="53"]');
    await this.waitFrames(3);
    this.check((await this.canvasHash()) === cell600, 'the "5" button shows the 600-cell');
    this.check((await page.locator('#figures button[data-key]').count()) === 12, 'twelve figure buttons');

    // Letters by what they type, with or without Shift; the keypad's
    // digits choose nothing.
    await page.keyboard.press('e');
    await this.waitFrames(3);
    const meridiansDiffer = await this.differFromNative('icosa-meridians', ['key:E']);
    this.check(meridiansDiffer === 0, `key e shows the icosahedral meridians: ${meridiansDiffer} pixels differ`);
    await page.keyboard.press('Shift+R');
    await this.waitFrames(3);
    const layers = await this.canvasHash();
    const layersDiffer = await this.differFromNative('icosa-layers', ['key:R']);
    this.check(layersDiffer === 0, `Shift+R shows the layered icosahedra: ${layersDiffer} pixels differ`);
    await page.keyboard.press('Numpad5');
    await this.waitFrames(3);
    this.check((await this.canvasHash()) === layers, 'the keypad\'s 5 chooses nothing');

    // PageUp from the first figure: the last of the uniform family, as the
    // picture tool draws it; PageDown goes back to the first.
    await page.keyboard.press('1');
    await page.keyboard.press('PageUp');
    await this.waitFrames(3);
    const familyDiffer = await this.differFromNative('family-last', ['key:PageUp']);
    this.check(familyDiffer === 0,
      `PageUp from the 16-cell shows the last figure of the uniform family: ${familyDiffer} pixels differ`);
    await page.keyboard.press('PageDown');
    await this.waitFrames(3);
    this.check((await this.canvasHash()) === start, 'PageDown from the last figure is back at the 16-cell');
    await page.keyboard.press('r');
    await this.waitFrames(3);

    // Up starts a turn in the (z, w) plane; Down takes it back to a stop.
    await page.keyboard.press('ArrowUp');
    await this.waitFrames(5);
    const up1 = await this.canvasHash();
    await this.waitFrames(5);
    const up2 = await this.canvasHash();
    await page.keyboard.press('ArrowDown');
    await this.waitFrames(3);
    const down1 = await this.canvasHash();
    await this.waitFrames(5);
    this.check(up1 !== layers && up2 !== up1 && (await this.canvasHash()) === down1,
      'Up turns the figure in the (z, w) plane, and Down after it stops the turn');
    await page.keyboard.press('1');

    // One finger: the pointer with no button. Put down at the centre (no
    // turning), then dragged away: the figure turns.
    await this.touch('touchStart', [[W / 2, H / 2]]);
    await this.waitFrames(3);
    await page.keyboard.press('Space');
    await this.waitFrames(3);
    this.check((await this.canvasHash()) === start, 'a finger put down at the centre leaves the figure still');
    for (let i = 1; i <= 4; i += 1) await this.touch('touchMove', [[W / 2 - 15 * i, H / 2 + 10 * i]]);
    await this.touch('touchEnd', []);
    await this.waitFrames(10);
    const touched1 = await this.canvasHash();
    await this.waitFrames(10);
    this.check(touched1 !== start && (await this.canvasHash()) !== touched1, 'a touch drag turns the figure');

    // Two fingers: the first one moves with the left button held, which
    // sets the eye distance and the range; nothing turns.
    await this.touch('touchStart', [[W / 2, H / 2]]);
    await this.waitFrames(3);
    await page.keyboard.press('Space');
    await this.waitFrames(3);
    await this.touch('touchStart', [[W / 2, H / 2], [W / 2 + 100, H / 2 + 50]]);
    await this.touch('touchMove', [[W / 2 - 40, H / 2 - 60], [W / 2 + 100, H / 2 + 50]]);
    await this.touch('touchEnd', []);
    await this.waitFrames(3);
    const pinched = await this.canvasHash();
    const eyeDiffer = await this.differFromNative('eye', [`move:${W / 2 - 40},${H / 2 - 60}:left`]);
    this.check(pinched !== start && eyeDiffer === 0,
      `a second finger held acts as the left button: ${eyeDiffer} pixels differ from the native picture`);

    await this.checkTicks();
    await this.checkPauseAndHome();
    await this.checkButtonsDoNotSteer();
    await this.checkSave();
    await this.checkFullScreen();
    await this.checkResize();

    // A page is left by closing it: Escape ends nothing.
    const framesBefore = await this.framesShown();
    await page.keyboard.press('Escape');
    await this.waitFrames(3);
    this.check((await page.evaluate(() => document.body.dataset.vexlor)) === 'running' &&
               (await this.framesShown()) > framesBefore && (await page.locator('#message').isHidden()),
      'Escape does not end the viewer on a page');
  }

  // The controls of vexlor --help: [input, effect] rows.
  nativeControls() {
    const help = execFileSync(this.args.viewer, ['--help']).toString();
    const section = help.slice(help.indexOf('Controls:\n') + 'Controls:\n'.length).split('\n\n')[0];
    return section.split('\n').map((line) => /^  (.+?)\s{2,}(.+)$/.exec(line)).filter(Boolean).map((m) => [m[1], m[2]]);
  }

  async legendRows(list) {
    return this.page.evaluate((id) => Array.from(document.querySelectorAll(`#${id} dt`),
      (dt) => [dt.textContent, dt.nextElementSibling.textContent]), list);
  }

  async legendShown() {
    return this.page.locator('#legend').isVisible();
  }

  async checkLegend() {
    const { page } = this;
    const table = this.nativeControls();
    const rows = await this.legendRows('keys');
    // The page's own keys in the page's words: no pictures folder, no
    // window, no quitting.
    const pageWords = { 'F12, Print': /^save the picture as a PNG file \(F12 or the save button\)$/,
                        'Ctrl+C': /^copy a link to this view \(also the link button\)$/,
                        '/': /^find a figure: the chooser's text field/,
                        'Insert, Tab': /\(Insert; Tab moves between the page's buttons\)$/,
                        'F1, H': /^show or hide these controls$/, F11: /^full screen on or off/,
                        Escape: /^leave full screen$/,
                        'Shift+F12': /^save the picture as an SVG file \(Shift\+F12 or the SVG button\)$/,
                        'Ctrl+F12': /^save a PDF: the desktop viewer's/, M: /^save an STL model: the desktop viewer's/ };
    const wrong = [];
    if (rows.length !== table.length || table.length < 10) wrong.push(`${rows.length} rows, ${table.length} in the table`);
    table.forEach(([input, effect], i) => {
      const row = rows[i] || ['', ''];
      if (row[0] !== input) wrong.push(`row ${i + 1} is "${row[0]}", the table's "${input}"`);
      else if (pageWords[input] ? !pageWords[input].test(row[1]) : row[1] !== effect)
        wrong.push(`${input}: "${row[1]}"`);
    });
    this.check(wrong.length === 0, `the legend is the table of vexlor --help, with the page's words for its own keys${
      wrong.length ? ': ' + wrong.join('; ') : ''}`);
    const text = await page.textContent('#legend');
    this.check(!/quit/i.test(text), 'the legend promises no quitting');
    // This page has a touch screen and no mouse that hovers: the legend
    // speaks of fingers (a desktop's is checked with the pixel ratios).
    this.check(await this.legendShown() && await page.locator('#touch').isVisible() &&
               await page.locator('#keys').isHidden(), 'on a touch screen the legend for fingers shows at the start');
    await page.keyboard.press('h');
    await this.waitFrames(2);
    const hiddenByH = !(await this.legendShown());
    await page.keyboard.press('F1');
    await this.waitFrames(2);
    const shownByF1 = await this.legendShown();
    await page.click('#help');
    await this.waitFrames(2);
    this.check(hiddenByH && shownByF1 && !(await this.legendShown()), 'H hides the legend, F1 shows it, "?" hides it');
  }

  // The picture after N ticks of the page is the native one after N
  // frames: the ticks are counted from a Space (the start orientation)
  // with the pointer off the centre, whatever the browser's frame rate.
  async checkTicks() {
    const { page } = this;
    // The whole view as it started (the fingers moved the eye), then a
    // pointer off the centre.
    await page.keyboard.press('Home');
    const [x, y] = [W / 2 + 61, H / 2 - 37];
    await page.mouse.move(x, y);
    await this.waitFrames(3);
    const t0 = await page.evaluate(() => { Module._vexlor_press_key(32); return Module._vexlor_ticks_taken(); });
    await page.waitForTimeout(400);
    const [t1, shown, url] = await page.evaluate(() => [Module._vexlor_ticks_taken(), Module._vexlor_frames_shown(),
      document.getElementById('canvas').toDataURL('image/png')]);
    const file = path.join(this.work, 'page-ticks.png');
    fs.writeFileSync(file, Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
    const n = t1 - t0;
    const differ = this.differ(this.nativePicture('ticks', [`move:${x},${y}`, 'key:Space', `frames:${n}`], [W, H], 0), file);
    this.check(n >= 40 && differ === 0,
      `after ${n} ticks in 400 ms the picture is the native one after ${n} frames: ${differ} pixels differ`);
    const ticksPerSecond = await page.evaluate(async () => {
      const t = Module._vexlor_ticks_taken();
      const start = performance.now();
      await new Promise((r) => setTimeout(r, 500));
      return (Module._vexlor_ticks_taken() - t) * 1000 / (performance.now() - start);
    });
    this.check(ticksPerSecond > 170 && ticksPerSecond < 230,
      `the page turns at the desktop's 200 ticks a second: ${ticksPerSecond.toFixed(0)}`);
    // A tab the browser hid, or a stall of the page, owes many ticks: a
    // second's worth are taken, and the rest of the time is let go.
    const afterStall = await page.evaluate(async () => {
      const t = Module._vexlor_ticks_taken();
      const end = performance.now() + 3000;
      while (performance.now() < end) { /* the page stalls */ }
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      return Module._vexlor_ticks_taken() - t;
    });
    this.check(afterStall >= 200 && afterStall < 300,
      `after a stall of 3 s the page takes a second's worth of the 600 ticks owed: ${afterStall}`);
    await page.mouse.move(W / 2, H / 2);
    await page.keyboard.press('Space');
    await this.waitFrames(3);
  }

  async checkPauseAndHome() {
    const { page } = this;
    const start = await this.canvasHash();
    await page.mouse.move(W / 2 + 80, H / 2 + 50);
    await this.waitFrames(5);
    await page.keyboard.press('p');
    await this.waitFrames(2);
    const paused = await this.canvasHash();
    await this.waitFrames(5);
    const stillPaused = (await this.canvasHash()) === paused;
    await page.keyboard.press('p');
    await this.waitFrames(5);
    this.check(paused !== start && stillPaused && (await this.canvasHash()) !== paused, 'P pauses the turning and resumes it');
    await page.mouse.move(W / 3, H / 4, { steps: 1 });
    await page.mouse.down();
    await page.mouse.move(W / 4, H / 5);
    await page.mouse.up();
    await page.keyboard.press('Home');
    await this.waitFrames(3);
    this.check((await this.canvasHash()) === start, 'Home brings back the whole starting view');
  }

  // The pointer rests at the centre, then crosses the canvas to a figure
  // button: the figure is chosen and nothing turns.
  async checkButtonsDoNotSteer() {
    const { page } = this;
    await page.mouse.move(W / 2, H / 2);
    await page.keyboard.press('Space');
    await this.waitFrames(3);
    await page.waitForTimeout(400);
    const box = await page.locator('#figures button[data-key="53"]').boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2, { steps: 8 });
    await page.mouse.down();
    await page.mouse.up();
    // On its way the pointer turned the figure for a moment; once there,
    // the figure stands still again.
    await this.waitFrames(5);
    const arrived = await this.canvasHash();
    await this.waitFrames(10);
    const chosen = await page.evaluate(() => Module._vexlor_frames_shown());
    this.check((await this.canvasHash()) === arrived && chosen > 0,
      'reaching the "5" button across the canvas leaves the figure standing still');
    await page.mouse.move(W / 2, H / 2);
    await page.keyboard.press('1');
    await page.keyboard.press('Space');
    await this.waitFrames(3);
  }

  async checkSave() {
    const { page } = this;
    for (const [how, act] of [['F12', () => page.keyboard.press('F12')], ['the save button', () => page.click('#save')]]) {
      const [download] = await Promise.all([page.waitForEvent('download', { timeout: 5000 }), act()]);
      const file = path.join(this.work, `saved-${how.replace(/\W/g, '')}.png`);
      await download.saveAs(file);
      const differ = this.differ(this.nativePicture('saved', []), file);
      this.check(/^vexlor-\d{4}(-\d\d){5}\.png$/.test(download.suggestedFilename()) && differ === 0,
        `${how} downloads the picture as ${download.suggestedFilename()}: ${differ} pixels differ from the native one`);
    }
    // The vector picture: the frame's strokes as SVG, with the view.
    const view = await page.evaluate(() => Module.ccall('vexlor_view_string', 'string', [], []));
    for (const [how, act] of [['Shift+F12', () => page.keyboard.press('Shift+F12')], ['the SVG button', () => page.click('#save-svg')]]) {
      const [download] = await Promise.all([page.waitForEvent('download', { timeout: 5000 }), act()]);
      const file = path.join(this.work, `saved-${how.replace(/\W/g, '')}.svg`);
      await download.saveAs(file);
      const svg = fs.readFileSync(file, 'utf8');
      this.check(/^vexlor-\d{4}(-\d\d){5}\.svg$/.test(download.suggestedFilename()) && svg.startsWith('<?xml') &&
        svg.includes(`<vexlor:view>${view}</vexlor:view>`) && svg.includes('stroke-linecap="round"') && svg.includes('<path '),
        `${how} downloads the picture as an SVG with its view: ${download.suggestedFilename()}, ${svg.length} bytes`);
    }
  }

  async checkFullScreen() {
    const { page } = this;
    const inFullScreen = () => page.evaluate(() => document.fullscreenElement !== null);
    await page.keyboard.press('F11');
    await page.waitForTimeout(300);
    const byKey = await inFullScreen();
    await page.keyboard.press('Escape');
    await page.waitForTimeout(300);
    const leftByEscape = !(await inFullScreen());
    await page.click('#fullscreen');
    await page.waitForTimeout(300);
    const byButton = await inFullScreen();
    await page.click('#fullscreen');
    await page.waitForTimeout(300);
    this.check(byKey && leftByEscape && byButton && !(await inFullScreen()),
      `F11 enters full screen (${byKey}), Escape leaves it (${leftByEscape}), the button enters (${byButton}) and leaves it`);
    await page.setViewportSize({ width: W, height: H });
    await this.waitFrames(3);
  }

  // The canvas follows the page: a new size gives a canvas of that size
  // whose picture is the native one at that size; a storm of sizes leaves
  // the page answering at the last one.
  async checkResize() {
    const { page } = this;
    // Paused: a browser moves the pointer over a page that changed its
    // size under it, which would set speeds.
    await page.mouse.move(W / 2, H / 2);
    await page.keyboard.press('Home');
    await page.keyboard.press('p');
    await this.waitFrames(3);
    // A size small enough for the phone's layout: the canvas is the page
    // above the bar's one row.
    const [w2, h2] = [517, 371];
    await page.setViewportSize({ width: w2, height: h2 });
    await this.waitFrames(3);
    const [size, rowTop] = await page.evaluate(() => [[canvas.width, canvas.height],
      document.getElementById('bar').getBoundingClientRect().top]);
    const differ = await this.differFromNative('resized', [], [w2, rowTop]);
    this.check(size[0] === w2 && size[1] === rowTop && rowTop > h2 * 0.8 && differ === 0,
      `after a resize to ${w2}x${h2} the canvas is ${size[0]}x${size[1]}, the page above the bar's row ` +
      `(from ${rowTop}), as the native picture: ${differ} pixels differ`);
    for (let i = 0; i < 60; i += 1)
      await page.setViewportSize({ width: 200 + ((i * 97) % 900), height: 150 + ((i * 53) % 700) });
    await page.setViewportSize({ width: W, height: H });
    await this.waitFrames(3);
    const after = await page.evaluate(() => [canvas.width, canvas.height, document.body.dataset.vexlor]);
    const afterDiffer = await this.differFromNative('after-storm', []);
    this.check(after[0] === W && after[1] === H && after[2] === 'running' && afterDiffer === 0,
      `after 60 resizes in a row the page runs at ${after[0]}x${after[1]}: ${afterDiffer} pixels differ from the native picture`);
    await page.keyboard.press('p');
  }
}

// A pixel ratio above 1: the canvas has the page's size times the ratio,
// up to 3840x2160 pixels, beyond which the browser scales it.
async function checkPixelRatio(browser, url, checks) {
  for (const [width, height, ratio] of [[400, 300, 2], [2400, 1500, 3]]) {
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio });
    try {
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForFunction(() => document.body.dataset.vexlor === 'running' && Module._vexlor_frames_shown() >= 3,
        null, { timeout: 20000 });
      // The canvas's box on the page: the whole page, or on a small one the
      // page above the bar's row.
      const [cw, ch, bw, bh] = await page.evaluate(() => {
        const box = canvas.getBoundingClientRect();
        return [canvas.width, canvas.height, box.width, box.height];
      });
      if (ratio === 2) {
        checks.check(await page.locator('#keys').isVisible() && await page.locator('#touch').isHidden(),
          'with a mouse the legend for keys and the mouse shows at the start');
      }
      const want = bw * bh * ratio * ratio <= 3840 * 2160 ? [bw * ratio, bh * ratio] : null;
      const ok = bw === width && bh >= height * 0.75 &&
        (want ? cw === want[0] && ch === want[1]
              : cw * ch <= 3840 * 2160 && cw * ch > 0.99 * 3840 * 2160 && Math.abs(cw / ch - bw / bh) < 0.01);
      checks.check(ok, `${width}x${height} at ratio ${ratio}: a canvas of ${cw}x${ch} pixels on a box of ${bw}x${bh}`);
    } finally {
      await context.close();
    }
  }
}

// Boxes on the page, measured as the browser lays them out: every element
// the selector finds that takes room, in page pixels.
async function boxesOf(page, selector) {
  return page.$$eval(selector, (elements) => elements.map((e) => {
    const r = e.getBoundingClientRect();
    return { name: e.id || e.textContent.trim(), x: r.x, y: r.y, w: r.width, h: r.height, right: r.right, bottom: r.bottom };
  }).filter((b) => b.w > 0 && b.h > 0));
}
const boxText = (b) => `${b.name} ${Math.round(b.w)}x${Math.round(b.h)}+${Math.round(b.x)}+${Math.round(b.y)}`;
const kTouchTarget = 44; // the least side a finger's target has

// The keys the look menu's buttons press, in order: [code, with Shift].
const kLookKeys = [[86, false], [66, false], [70, false], [67, false], [86, true], [66, true], [70, true], [67, true],
  [83, false], [189, false], [187, false], [75, false], [88, false], [188, false], [190, false], [68, false],
  [219, false], [221, false]];

// The bar on a small screen: one row of large controls at the bottom, each
// a touch target, the canvas above it. Returns the row's box.
async function checkRow(page, checks, where, width, height) {
  const row = await boxesOf(page, '#view > button');
  const bar = (await boxesOf(page, '#bar'))[0];
  const canvas = (await boxesOf(page, '#canvas'))[0];
  const pixels = await page.evaluate(() => [canvas.width, canvas.height]);
  row.sort((a, b) => a.x - b.x);
  const names = row.map((b) => b.name).join(',');
  const small = row.filter((b) => b.w < kTouchTarget || b.h < kTouchTarget || b.x < 0 || b.right > width);
  checks.check(names === 'figure-toggle,look-toggle,pause,reset,more-toggle,help' &&
    row.every((b) => Math.abs(b.y - row[0].y) < 1) && small.length === 0,
    `${where}: one row of ${row.length} controls, each at least ${kTouchTarget} px a side (${
      row.map(boxText).join('; ')})${small.length ? '; too small or off the screen: ' + small.map(boxText).join('; ') : ''}`);
  const menus = await boxesOf(page, '#figure-menu, #look, #more');
  checks.check(menus.length === 0, `${where}: the row's menus start closed${
    menus.length ? ': open are ' + menus.map(boxText).join('; ') : ''}`);
  checks.check(Math.abs(bar.bottom - height) < 1 && bar.h <= 72 && canvas.y === 0 && canvas.w === width &&
    Math.abs(canvas.bottom - bar.y) < 1 && pixels[0] === canvas.w && pixels[1] === canvas.h,
    `${where}: the canvas (${boxText(canvas)}, ${pixels.join('x')} pixels) stands above the bar (${boxText(bar)})`);
  return { bar, canvas };
}

// A menu of the row opened by its toggle: every button in it a touch
// target, the whole menu on the screen above the row.
async function checkMenu(page, checks, where, toggle, menu, buttons, count, bar) {
  await page.tap(toggle);
  const box = (await boxesOf(page, menu))[0];
  const inside = await boxesOf(page, `${menu} ${buttons}`);
  const small = inside.filter((b) => b.h < kTouchTarget || b.w < kTouchTarget || b.y < 0 || b.bottom > bar.y);
  checks.check(box && box.y >= 0 && Math.abs(box.bottom - bar.y) <= 1.5 && inside.length === count && small.length === 0,
    `${where}: ${toggle} opens ${box ? boxText(box) : 'nothing'} above the row with ${inside.length} buttons, each ` +
    `a touch target on the screen${small.length ? '; not: ' + small.map(boxText).join('; ') : ''}`);
  return inside;
}

// A phone held upright (390x844, touch): the bar is one row of large
// controls under the canvas, the twelve and the other controls in menus
// above it, the legend shown on the first visit only, the chooser a line
// at the top whose text follows the figure, the tab's title the figure's.
async function checkPhone(browser, url, checks) {
  const [width, height] = [390, 844];
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1,
                                             isMobile: true, hasTouch: true });
  try {
    const page = await context.newPage();
    const started = () => page.waitForFunction(
      () => document.body.dataset.vexlor === 'running' && Module._vexlor_frames_shown() >= 3, null, { timeout: 20000 });
    const named = (name) => page.waitForFunction((n) => document.getElementById('figure-name').textContent === n,
      name, { timeout: 10000 });
    await page.goto(url);
    await started();
    const where = `at ${width}x${height}`;
    const label = await page.textContent('#figures button[data-key="53"]');
    const touchLegend = await page.locator('#touch').isVisible() && await page.locator('#keys').isHidden();
    const views = await page.locator('#view button[data-key], #more button[data-key]').count();
    checks.check(/600-cell/.test(label) && touchLegend && views >= 5,
      `on a phone the "5" button says "${label}", the legend is for fingers (${touchLegend}), ${views} view buttons`);
    const chooserClosed = await page.evaluate(() => !document.getElementById('chooser').open);
    const name = await page.textContent('#figure-name');
    const title = await page.title();
    checks.check(chooserClosed && name === '16-cell' && title === 'Vexlor \u2014 16-cell',
      `on a phone the chooser starts closed (${chooserClosed}) and names the figure: "${name}"; the tab: "${title}"`);

    const { bar } = await checkRow(page, checks, where, width, height);
    // The first visit: the legend, above the row and below the chooser's line.
    const legend = (await boxesOf(page, '#legend'))[0];
    const line = (await boxesOf(page, '#chooser'))[0];
    checks.check(legend && legend.bottom <= bar.y && legend.y >= line.bottom && legend.h <= height / 2 &&
      line.h >= kTouchTarget && line.h <= 64 && line.w <= width,
      `${where} the first visit shows the legend (${legend ? boxText(legend) : 'not shown'}) between the chooser's ` +
      `line (${boxText(line)}) and the row`);
    // A touch on the figure puts the legend away.
    await page.touchscreen.tap(width / 2, 300);
    await page.waitForSelector('#legend', { state: 'hidden', timeout: 5000 });

    // The twelve, in a menu; a figure chosen there closes it, and the
    // chooser's line, its text and the tab's title name it.
    await checkMenu(page, checks, where, '#figure-toggle', '#figure-menu', 'button', 16, bar);
    await page.tap('#figures button[data-key="53"]');
    await named('600-cell');
    const after600 = await page.evaluate(() => [document.title, document.getElementById('figure-text').value,
      document.getElementById('figure-menu').classList.contains('open')]);
    checks.check(after600[0] === 'Vexlor \u2014 600-cell' && after600[1] === '600-cell' && !after600[2],
      `the "5" of the menu shows the 600-cell and closes the menu; the tab is "${after600[0]}", the chooser's ` +
      `text "${after600[1]}"`);
    await page.tap('#figure-toggle');
    await page.tap('#steps button[data-key="34"]');
    await page.waitForFunction(() => document.getElementById('figure-name').textContent !== '600-cell', null,
      { timeout: 10000 });
    const next = await page.evaluate(() => document.getElementById('figure-name').textContent);
    checks.check(next === '120-cell', `"figure \u25b6" in the menu shows the next figure: ${next}`);

    // The ways of looking, in their menu; each button presses its key.
    await page.evaluate(() => {
      window.pressed = [];
      // Each export replaces itself with the bare function at its first
      // call: called once (with no key) first, it stays wrapped.
      Module._vexlor_press_key(0);
      Module._vexlor_press_shifted_key(0);
      const plain = Module._vexlor_press_key;
      const shifted = Module._vexlor_press_shifted_key;
      Module._vexlor_press_key = (k) => { window.pressed.push([k, false]); plain(k); };
      Module._vexlor_press_shifted_key = (k) => { window.pressed.push([k, true]); shifted(k); };
    });
    const look = await checkMenu(page, checks, where, '#look-toggle', '#look', 'button', kLookKeys.length, bar);
    for (let i = 0; i < look.length; i += 1) await page.tap(`#look button >> nth=${i}`);
    const pressed = await page.evaluate(() => window.pressed);
    checks.check(JSON.stringify(pressed) === JSON.stringify(kLookKeys),
      `the look menu's ${look.length} buttons press their keys, in order: ${JSON.stringify(pressed)}`);
    await page.tap('#look-toggle');
    await page.waitForFunction(() => Module._vexlor_frames_shown() > 0 && document.body.dataset.vexlor === 'running');

    // The other controls: "more".
    const more = await checkMenu(page, checks, where, '#more-toggle', '#more', 'button', await page.locator('#more button').count(), bar);
    const moreNames = more.map((b) => b.name).join(',');
    checks.check(/start/.test(moreNames) && /save/.test(moreNames) && /fullscreen/.test(moreNames) &&
      /copy-link/.test(moreNames), `"more" holds the other controls: ${moreNames}`);
    await page.tap('#more button[data-key="32"]');
    checks.check(await page.evaluate(() => !document.getElementById('more').classList.contains('open')),
      'a control used in "more" closes the menu');

    // The chooser: opened, its controls are touch targets; a diagram's
    // node rung shows its figure and the text follows it.
    await page.tap('#chooser summary');
    const controls = await boxesOf(page, '#chooser select, #chooser input, #chooser button');
    const smallControls = controls.filter((b) => b.h < kTouchTarget || b.right > width);
    checks.check(controls.length >= 7 && smallControls.length === 0,
      `${where} the chooser's ${controls.length} controls are touch targets on the screen${
        smallControls.length ? ': not ' + smallControls.map(boxText).join('; ') : ''}`);
    await page.tap('#diagram .node >> nth=0');
    await page.waitForFunction(() => document.getElementById('figure-name').textContent !== '120-cell', null,
      { timeout: 10000 });
    const diagramShown = await page.evaluate(() => [document.getElementById('figure-name').textContent,
      document.getElementById('figure-text').value, document.title]);
    checks.check(diagramShown[1] === diagramShown[0] && diagramShown[2] === `Vexlor \u2014 ${diagramShown[0]}`,
      `a node rung shows the ${diagramShown[0]}; the chooser's text is "${diagramShown[1]}", the tab "${diagramShown[2]}"`);
    await page.fill('#figure-text', 'tesseract');
    await page.press('#figure-text', 'Enter');
    await named('tesseract');
    checks.check(await page.evaluate(() => !document.getElementById('chooser').open),
      'on a phone a figure typed into the chooser closes it, to show the figure');

    // The next visit: no legend until "?" is touched.
    await page.reload();
    await started();
    await page.waitForTimeout(300);
    const legendAgain = await page.locator('#legend').isVisible();
    await page.tap('#help');
    await page.waitForSelector('#legend', { state: 'visible', timeout: 5000 });
    checks.check(!legendAgain, 'the next visit starts without the legend, and "?" shows it');
  } finally {
    await context.close();
  }
}

// A phone held sideways (844x390, touch): the canvas keeps at least 70 %
// of the height, the closed chooser keeps beside the figure, the menus fit.
async function checkPhoneSideways(browser, url, checks) {
  const [width, height] = [844, 390];
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1,
                                             isMobile: true, hasTouch: true });
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => document.body.dataset.vexlor === 'running' && Module._vexlor_frames_shown() >= 3,
      null, { timeout: 20000 });
    const where = `at ${width}x${height}`;
    const { bar, canvas } = await checkRow(page, checks, where, width, height);
    // The figure stands in the middle of the canvas, in a square of its height.
    const square = { x: canvas.x + (canvas.w - canvas.h) / 2, right: canvas.x + (canvas.w + canvas.h) / 2 };
    const line = (await boxesOf(page, '#chooser'))[0];
    checks.check(canvas.h >= 0.7 * height && line.right <= square.x && line.h >= kTouchTarget && line.h <= 64,
      `${where} the canvas keeps ${(100 * canvas.h / height).toFixed(0)} % of the height, and the chooser's line ` +
      `(${boxText(line)}) keeps beside the figure (from x ${Math.round(square.x)})`);
    const legend = (await boxesOf(page, '#legend'))[0];
    checks.check(legend && legend.y >= line.bottom && legend.bottom <= bar.y && legend.right <= width / 2 + 1,
      `${where} the first visit's legend (${legend ? boxText(legend) : 'not shown'}) keeps to the left half, ` +
      'between the chooser\'s line and the row');
    await page.touchscreen.tap(width / 2, height / 2);
    await checkMenu(page, checks, where, '#figure-toggle', '#figure-menu', 'button', 16, bar);
    await page.tap('#figure-toggle');
    await checkMenu(page, checks, where, '#look-toggle', '#look', 'button', kLookKeys.length, bar);
  } finally {
    await context.close();
  }
}

// A full-HD canvas, where a frame takes longer than the 5 ms period: the
// page must still get its turns (answer, take keys) while the figure turns.
async function checkLargeCanvas(browser, url, checks, consoleErrors) {
  const context = await browser.newContext({ viewport: { width: 1920, height: 1080 }, deviceScaleFactor: 1 });
  try {
    const page = await context.newPage();
    page.on('console', (msg) => { if (msg.type() === 'error') consoleErrors.push(msg.text()); });
    page.on('pageerror', (err) => consoleErrors.push(String(err)));
    await page.goto(url);
    await page.waitForFunction(() => document.body.dataset.vexlor === 'running' && Module._vexlor_frames_shown() >= 3,
      null, { timeout: 20000 });
    await page.mouse.move(1920 / 2 + 300, 1080 / 2 + 200);
    await page.keyboard.press('6');
    const answered = [];
    for (let i = 0; i < 5; i += 1) {
      const asked = Date.now();
      const reply = await Promise.race([
        page.evaluate(() => [Module._vexlor_frames_shown(), Module._vexlor_frame_ms_total()]),
        new Promise((resolve) => setTimeout(() => resolve(null), 3000)),
      ]);
      if (!reply) break;
      answered.push({ frames: reply[0], ms: reply[1], wait: Date.now() - asked });
      await page.waitForTimeout(200);
    }
    const first = answered[0];
    const last = answered[answered.length - 1];
    const msPerFrame = answered.length > 1 ? (last.ms - first.ms) / Math.max(1, last.frames - first.frames) : 0;
    checks.check(answered.length === 5 && last.frames > first.frames,
      `at 1920x1080 (${msPerFrame.toFixed(1)} ms a frame) the page answers while the figure turns`);
  } finally {
    await context.close();
  }
}

// The view in the address, on a page of its own.
async function checkViewLinks(browser, url, checks, args, work) {
  // A paused view from the native tool: its picture stands still in the page.
  const scene = ['key:4', `move:${W / 2 + 90},${H / 2 - 60}`, 'key:Up', 'frames:17', 'key:P', 'frames:2'];
  const nativeFile = path.join(work, 'native-view.png');
  execFileSync(args.snap, ['--size', `${W}x${H}`, '--frames', '1', ...scene, `snap:${nativeFile}`]);
  const view = execFileSync(args.probe, ['view', nativeFile]).toString().trim();
  const differ = (a, b) => {
    const m = /differ=(\d+)/.exec(execFileSync(args.probe, ['diff', a, b]).toString());
    return m ? Number(m[1]) : -1;
  };

  const context = await browser.newContext({ viewport: { width: W, height: H }, deviceScaleFactor: 1 });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const errors = [];
  try {
    const page = await context.newPage();
    page.on('console', (msg) => { if (msg.type() === 'error') errors.push(msg.text()); });
    page.on('pageerror', (err) => errors.push(String(err)));
    const linkChecks = Object.create(checks);
    linkChecks.page = page;
    await page.goto(`${url}#view=${view}`);
    await page.waitForFunction(() => document.body.dataset.vexlor === 'running' && Module._vexlor_frames_shown() >= 3,
      null, { timeout: 20000 });
    const opened = differ(nativeFile, await linkChecks.canvasPicture('view'));
    checks.check(opened === 0, `a #view= link opens its view, as the native picture: ${opened} pixels differ`);
    await page.waitForTimeout(600);
    const kept = await page.evaluate(() => location.hash);
    checks.check(kept === `#figure=24-cell&view=${view}`,
      `the address keeps the view while it stands still, and names its figure: ${kept.slice(0, 40)}...`);

    // Resumed, turned on, paused again: the address holds the new view.
    await page.keyboard.press('p');
    await linkChecks.waitFrames(12);
    await page.keyboard.press('p');
    await linkChecks.waitFrames(2);
    await page.waitForTimeout(600);
    const hash = await page.evaluate(() => location.hash);
    const later = new URLSearchParams(hash.slice(1)).get('view');
    const laterFile = path.join(work, 'native-view-later.png');
    execFileSync(args.snap, ['--size', `${W}x${H}`, `view:${later}`, `snap:${laterFile}`]);
    const laterDiffer = differ(laterFile, await linkChecks.canvasPicture('view-later'));
    checks.check(later !== view && laterDiffer === 0,
      `the address follows the view, and its view is the canvas, as the native picture: ${laterDiffer} pixels differ`);

    // The address changed by hand opens its view.
    await page.evaluate((v) => { location.hash = `#view=${v}`; }, view);
    await linkChecks.waitFrames(3);
    const back = differ(nativeFile, await linkChecks.canvasPicture('view-back'));
    checks.check(back === 0, `a view put into the address is shown, as the native picture: ${back} pixels differ`);

    // "open" shows the view a picture carries: the native tool's picture
    // (paused), opened while the page has turned on from it.
    await page.keyboard.press('p');
    await linkChecks.waitFrames(12);
    await page.waitForTimeout(600);
    await page.setInputFiles('#open-picture', nativeFile);
    await page.waitForFunction((v) => location.hash === `#figure=24-cell&view=${v}`, view, { timeout: 5000 });
    await linkChecks.waitFrames(3);
    const openedPicture = differ(nativeFile, await linkChecks.canvasPicture('view-opened'));
    checks.check(openedPicture === 0,
      `"open" shows the view a native picture carries: ${openedPicture} pixels differ from it`);

    // The page's own picture carries its view, which the native tool draws
    // again at the same pixels.
    const [savedDownload] = await Promise.all([page.waitForEvent('download', { timeout: 5000 }),
      page.keyboard.press('F12')]);
    const saved = path.join(work, 'page-saved-view.png');
    await savedDownload.saveAs(saved);
    const savedView = execFileSync(args.probe, ['view', saved]).toString().trim();
    const redrawn = path.join(work, 'native-from-page-view.png');
    execFileSync(args.snap, ['--size', `${W}x${H}`, `view:${savedView}`, `snap:${redrawn}`]);
    const savedDiffer = differ(redrawn, saved);
    checks.check(savedView.startsWith('v1.') && savedDiffer === 0,
      `F12 on the page saves a picture carrying its view, which vexlor-snap draws again: ${savedDiffer} pixels differ`);

    // "link" copies the address.
    await page.click('#copy-link');
    await page.waitForSelector('#share-note:not([hidden])', { timeout: 5000 });
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    checks.check(copied === (await page.evaluate(() => location.href)) && copied.includes(`&view=${view}`),
      `"link" copies the link to the view: ${copied.slice(0, 60)}...`);
    // Ctrl+C, as the legend says, copies it too; with text selected in the
    // page it leaves the copy of that text to the browser.
    await page.evaluate(() => navigator.clipboard.writeText('-'));
    await page.keyboard.press('Control+c');
    await page.waitForFunction(async () => (await navigator.clipboard.readText()) !== '-', null, { timeout: 5000 })
      .catch(() => {});
    const byKey = await page.evaluate(() => navigator.clipboard.readText());
    await page.evaluate(() => {
      const legend = document.getElementById('legend');
      legend.hidden = false;
      getSelection().selectAllChildren(legend.querySelector('h1'));
    });
    await page.evaluate(() => navigator.clipboard.writeText('-'));
    await page.keyboard.press('Control+c');
    await page.waitForTimeout(300);
    const selected = await page.evaluate(() => navigator.clipboard.readText());
    await page.evaluate(() => { getSelection().removeAllRanges(); document.getElementById('legend').hidden = true; });
    checks.check(byKey === (await page.evaluate(() => location.href)) && selected !== byKey,
      `Ctrl+C copies the link to the view (${byKey.slice(0, 40)}...); with text selected, not the link ("${selected}")`);

    // "rec" records the canvas until pressed again, then offers the file.
    await page.keyboard.press('p');
    await page.click('#record');
    await page.waitForTimeout(700);
    const [download] = await Promise.all([page.waitForEvent('download', { timeout: 10000 }), page.click('#record')]);
    const video = path.join(work, 'recording.webm');
    await download.saveAs(video);
    const head = fs.readFileSync(video).subarray(0, 4).toString('hex');
    checks.check(head === '1a45dfa3' && /^vexlor-.*\.webm$/.test(download.suggestedFilename()),
      `"rec" records the canvas into a WebM file: ${download.suggestedFilename()}, ${fs.statSync(video).size} bytes`);
    checks.check(errors.length === 0, `no console errors on the view's page${errors.length ? ': ' + errors.join(' | ') : ''}`);

    // A link that holds no view: told, and the viewer starts as usual.
    const bad = await context.newPage();
    await bad.goto(`${url}#view=v1.600-cell.nonsense`);
    await bad.waitForFunction(() => document.body.dataset.vexlor === 'running' && Module._vexlor_frames_shown() >= 3,
      null, { timeout: 20000 });
    await bad.waitForSelector('#share-note:not([hidden])', { timeout: 5000 });
    const told = await bad.textContent('#share-note');
    const badChecks = Object.create(checks);
    badChecks.page = bad;
    const startDiffer = differ(badChecks.nativePicture('bad-link', []), await badChecks.canvasPicture('bad-link'));
    checks.check(/cannot be opened: its data is/.test(told) && startDiffer === 0,
      `a link without a readable view is told ("${told}") and the viewer starts as usual: ${startDiffer} pixels differ`);
  } finally {
    await context.close();
  }
}

// The line vexlor-snap refuses a figure: step with: "bad figure 'TEXT': WHY".
function nativeRefusal(snap, text) {
  try {
    execFileSync(snap, ['--size', '8x8', `figure:${text}`, 'snap:/dev/null'], { stdio: 'pipe' });
  } catch (e) {
    const m = /^vexlor-snap: '[^']*': (bad figure .*) \(try 'vexlor-snap --help'\)$/m.exec(e.stderr.toString());
    if (m) return m[1];
  }
  throw new Error(`vexlor-snap did not refuse the figure '${text}'`);
}

// What vexlor-snap --describe says of a figure: its name, diagram and counts.
function nativeDescription(snap, text) {
  const out = execFileSync(snap, [`--describe=${text}`]).toString();
  const field = (name) => new RegExp(`^${name}: (.*)$`, 'm').exec(out)[1];
  return { name: field('name'), diagram: field('diagram'), vertices: field('vertices'), edges: field('edges') };
}

// The chooser, on a page of its own opened with a figure's link.
async function checkChooser(browser, url, checks, args, work) {
  const context = await browser.newContext({ viewport: { width: W, height: H }, deviceScaleFactor: 1 });
  const errors = [];
  try {
    const page = await context.newPage();
    page.on('console', (msg) => { if (msg.type() === 'error') errors.push(msg.text()); });
    page.on('pageerror', (err) => errors.push(String(err)));
    const c = Object.create(checks);
    c.page = page;
    const started = () => page.waitForFunction(
      () => document.body.dataset.vexlor === 'running' && Module._vexlor_frames_shown() >= 3, null, { timeout: 20000 });
    const named = (name) => page.waitForFunction((n) => document.getElementById('figure-name').textContent === n,
      name, { timeout: 20000 });
    const chooserState = () => page.evaluate(() => ({
      name: document.getElementById('figure-name').textContent,
      facts: document.getElementById('figure-facts').textContent,
      error: document.getElementById('figure-error').hidden ? '' : document.getElementById('figure-error').textContent,
      place: document.getElementById('figure-list').value,
      nodes: [...document.querySelectorAll('#diagram .node')].map((n) => n.getAttribute('aria-pressed') === 'true'),
      hash: location.hash,
    }));
    // The address's figure once it has caught up: as the view names it.
    const addressNames = async (figureText) => {
      await page.waitForFunction((f) => location.hash.startsWith(`#figure=${f}&view=v1.${f}.`), figureText,
        { timeout: 5000 }).catch(() => {});
      return (await page.evaluate(() => location.hash)).startsWith(`#figure=${figureText}&view=v1.${figureText}.`);
    };
    const listing = execFileSync(args.snap, ['--list-figures']).toString().split('\n').filter(Boolean)
      .map((line) => line.split('\t'));

    // A link names a figure by a diagram, URL-encoded.
    await page.goto(`${url}#figure=x5o%20x8o`);
    await started();
    const duo = nativeDescription(args.snap, 'x5o x8o');
    let st = await chooserState();
    let differ = await c.differFromNative('chooser-link', ['figure:x5o x8o']);
    checks.check(differ === 0 && st.name === duo.name && st.facts === `${duo.diagram} \u00b7 ${duo.vertices} vertices, ` +
      `${duo.edges} edges`, `a #figure=x5o%20x8o link shows the ${st.name} (${st.facts}), as the native picture: ` +
      `${differ} pixels differ`);
    checks.check(await addressNames('5-8-duoprism'), 'the address names the figure as the view does: #figure=5-8-duoprism&view=...');

    // The list: every line of --list-figures, the twelve first, then the
    // family in its groups.
    const list = await page.evaluate(() => {
      const l = document.getElementById('figure-list');
      return { options: l.options.length, groups: [...l.querySelectorAll('optgroup')].map((g) => g.label) };
    });
    const groups = ['the twelve', ...new Set(listing.filter((f) => f[0] === '-').map((f) => f[4]))];
    checks.check(list.options === listing.length && String(list.groups) === String(groups),
      `the list holds the ${list.options} figures of --list-figures in the groups ${list.groups.join(', ')}`);
    const snubPlace = listing.findIndex((f) => f[2] === 'snub 24-cell');
    await page.selectOption('#figure-list', String(snubPlace));
    await named('snub 24-cell');
    await c.waitFrames(3);
    differ = await c.differFromNative('chooser-list', ['figure:snub 24-cell']);
    checks.check(differ === 0 && await addressNames('snub-24-cell'),
      `the snub 24-cell picked from the list shows, as the native picture (${differ} pixels differ), and goes into the address`);

    // The diagram: B4, its first and last nodes ringed.
    await page.selectOption('#diagram-group', { label: 'B4 [4,3,3]' });
    await page.click('#diagram .node >> nth=0');
    await named('tesseract');
    await page.click('#diagram .node >> nth=3');
    await named('runcinated tesseract');
    await c.waitFrames(3);
    st = await chooserState();
    differ = await c.differFromNative('chooser-diagram', ['figure:x4o3o3x']);
    const runcinated = listing.findIndex((f) => f[3] === 'x4o3o3x');
    checks.check(differ === 0 && String(st.nodes) === 'true,false,false,true' && st.place === String(runcinated),
      `ringing the ends of B4's diagram shows the runcinated tesseract (x4o3o3x), as the native picture: ` +
      `${differ} pixels differ; the list follows`);
    // Every node unringed: refused in vexlor-snap's words, nothing changes.
    await page.click('#diagram .node >> nth=0');
    await named('16-cell');
    await c.waitFrames(3);
    const before = await c.canvasHash();
    const beforeState = await chooserState();
    await page.click('#diagram .node >> nth=3');
    await c.waitFrames(3);
    st = await chooserState();
    const unringed = nativeRefusal(args.snap, 'o4o3o3o');
    checks.check(st.error === unringed && (await c.canvasHash()) === before && st.name === '16-cell' &&
      st.hash === beforeState.hash && String(st.nodes) === 'false,false,false,true',
      `a diagram with no node ringed is refused as vexlor-snap refuses it ("${st.error}"), and nothing changes`);

    // A name typed, and a diagram the resolver refuses.
    await page.fill('#figure-text', '7-gonal antiprismatic prism');
    await page.press('#figure-text', 'Enter');
    await named('7-gonal antiprismatic prism');
    await c.waitFrames(3);
    st = await chooserState();
    differ = await c.differFromNative('chooser-typed', ['figure:7-gonal antiprismatic prism']);
    checks.check(differ === 0 && st.error === '' && await addressNames('7-gonal-antiprismatic-prism'),
      `"7-gonal antiprismatic prism" typed shows that figure, as the native picture: ${differ} pixels differ`);
    const typedHash = await c.canvasHash();
    await page.fill('#figure-text', 'x3o3o3o3o');
    await page.press('#figure-text', 'Enter');
    await c.waitFrames(3);
    st = await chooserState();
    const fiveNodes = nativeRefusal(args.snap, 'x3o3o3o3o');
    checks.check(st.error === fiveNodes && (await c.canvasHash()) === typedHash && st.name === '7-gonal antiprismatic prism',
      `a bad diagram typed shows vexlor-snap's words ("${st.error}") and the figure stays`);
    // Keys typed into the field were the field's: no figure key took them.
    await page.fill('#figure-text', '');
    await page.locator('#figure-text').pressSequentially('5 ');
    await c.waitFrames(3);
    checks.check((await c.canvasHash()) === typedHash, 'keys typed into the chooser choose no figure and turn nothing');

    // The best matches list as a text is typed, ranked by the viewer's
    // finder: a classical name's beginning finds the tesseract; Down and
    // Enter show it, and the field then holds its name.
    await page.fill('#figure-text', '');
    await page.locator('#figure-text').pressSequentially('hypercub');
    await page.waitForSelector('#figure-matches:not([hidden])', { timeout: 5000 });
    const found = await page.$$eval('#figure-matches button', (bs) => bs.map((b) => b.firstChild.textContent));
    await page.press('#figure-text', 'ArrowDown');
    await page.press('#figure-text', 'Enter');
    await named('tesseract');
    const afterFind = await page.evaluate(() => [document.getElementById('figure-text').value,
      document.getElementById('figure-matches').hidden, document.activeElement.id]);
    checks.check(found[0] === 'tesseract' && afterFind[0] === 'tesseract' && afterFind[1] && afterFind[2] !== 'figure-text',
      `"hypercub" typed lists ${found.join(', ')}; Down and Enter show the first, the field names it ` +
      `("${afterFind[0]}") and the list closes`);
    // A name the resolver refuses: the page's words, with the name meant.
    const meant = /did you mean '([^']*)'\?/.exec(nativeRefusal(args.snap, 'hypercubez'))[1];
    await page.fill('#figure-text', 'hypercubez');
    await page.press('#figure-text', 'Enter');
    st = await chooserState();
    checks.check(st.error.startsWith(`no figure is called 'hypercubez'; did you mean '${meant}'?`) &&
      !/--list-figures|--figure/.test(st.error) && st.name === 'tesseract',
      `a name the resolver refuses is told in the page's words: "${st.error}"`);
    // Escape leaves the field with the figure's name back in it; "/" opens
    // the chooser at its field again.
    // (the first Escape closes the list of matches, when there is one)
    if (await page.locator('#figure-matches').isVisible()) await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    const left = await page.evaluate(() => [document.getElementById('figure-text').value, document.activeElement.id]);
    await page.keyboard.press('/');
    const found2 = await page.evaluate(() => [document.activeElement.id, document.getElementById('chooser').open]);
    checks.check(left[0] === 'tesseract' && left[1] !== 'figure-text' && found2[0] === 'figure-text' && found2[1],
      `Escape leaves the field with the figure's name back ("${left[0]}"), and "/" brings the keys back to it`);
    await page.locator('#figure-text').blur();

    // PageDown from the last of the twelve: the first of the family, named
    // by the chooser, the list and the address as the native view names it.
    // The chooser's name clicked first closes it, and lets the keys go on
    // to the viewer.
    await page.click('#chooser summary');
    const closed = await page.evaluate(() => !document.getElementById('chooser').open);
    await page.keyboard.press('r');
    await page.keyboard.press('PageDown');
    const first = listing.find((f) => f[0] === '-');
    await named(first[2]);
    await c.waitFrames(3);
    const nativeFirst = c.nativePicture('chooser-pagedown', ['key:R', 'key:PageDown']);
    const firstText = execFileSync(args.probe, ['view', nativeFirst]).toString().trim().split('.')[1];
    differ = c.differ(nativeFirst, await c.canvasPicture('chooser-pagedown'));
    st = await chooserState();
    checks.check(closed && differ === 0 && st.place === '12' && st.facts.startsWith(first[3]) &&
      await addressNames(firstText),
      `with the chooser closed by its name, R and PageDown show the ${first[2]} (${st.facts}), as the native ` +
      `picture (${differ} pixels differ); the list and the address (#figure=${firstText}) follow`);
    await page.click('#bar button[data-key="53"]');
    await named('600-cell');
    st = await chooserState();
    checks.check(st.facts === '120 vertices, 720 edges' && st.place === '4' && await addressNames('600-cell'),
      `the "5" button: the chooser names the 600-cell (${st.facts}) and the address too`);

    // The address changed by hand names another figure.
    await page.evaluate(() => { location.hash = '#figure=Grand%20Antiprism'; });
    await named('grand antiprism');
    await c.waitFrames(3);
    differ = await c.differFromNative('chooser-address', ['figure:grand antiprism']);
    checks.check(differ === 0 && await addressNames('grand-antiprism'),
      `#figure=Grand%20Antiprism put into the address shows it, as the native picture (${differ} pixels differ), ` +
      'and the address is written again as the view names it');
    checks.check(errors.length === 0, `no console errors on the chooser's page${errors.length ? ': ' + errors.join(' | ') : ''}`);

    // A link's figure takes the place of its view's; the rest of the view stands.
    const scene = ['key:5', `move:${W / 2 + 90},${H / 2 - 60}`, 'frames:13', 'key:P', 'frames:2'];
    const viewFile = c.nativePicture('chooser-view-scene', scene);
    const view = execFileSync(args.probe, ['view', viewFile]).toString().trim();
    const both = await context.newPage();
    const bc = Object.create(checks);
    bc.page = both;
    await both.goto(`${url}#figure=snub-24-cell&view=${view}`);
    await both.waitForFunction(() => document.body.dataset.vexlor === 'running' && Module._vexlor_frames_shown() >= 3,
      null, { timeout: 20000 });
    differ = await bc.differFromNative('chooser-figure-view', [`view:${view}`, 'figure:snub-24-cell']);
    checks.check(differ === 0, `a link with a figure and a view of another shows the figure at the view, ` +
      `as the native picture: ${differ} pixels differ`);

    // A link whose figure the resolver refuses: told, and the start as usual.
    const bad = await context.newPage();
    const badChecks = Object.create(checks);
    badChecks.page = bad;
    await bad.goto(`${url}#figure=x3o3o3o3o`);
    await bad.waitForFunction(() => document.body.dataset.vexlor === 'running' && Module._vexlor_frames_shown() >= 3,
      null, { timeout: 20000 });
    await bad.waitForSelector('#figure-error:not([hidden])', { timeout: 5000 });
    const told = await bad.textContent('#figure-error');
    differ = await badChecks.differFromNative('chooser-bad-link', []);
    checks.check(told === fiveNodes && differ === 0 && (await bad.textContent('#figure-name')) === '16-cell',
      `a #figure= link the resolver refuses is told ("${told}") and the 16-cell shows: ${differ} pixels differ`);
  } finally {
    await context.close();
  }
}

// The width and height a PNG file's header gives.
function pngSize(file) {
  const head = fs.readFileSync(file).subarray(0, 24);
  return head.toString('latin1', 1, 4) === 'PNG' ? [head.readUInt32BE(16), head.readUInt32BE(20)] : [0, 0];
}

// The files the page's service worker keeps, as sw.js lists them, and the
// name of its cache.
function serviceWorkerList(folder) {
  const text = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
  const files = /^var FILES = \[(.*)\];$/m.exec(text);
  const cache = /^var CACHE = '([^']*)';$/m.exec(text);
  return { files: files ? files[1].split(', ').map((f) => f.replace(/^'|'$/g, '')) : [], cache: cache ? cache[1] : '' };
}

// The page as an app, in a browser profile of its own (the install
// criteria do not hold in a private one), on a copy of the page folder
// served on a port of its own: the manifest and the service worker as
// Chromium reads them, the worker's list against the folder, the page
// offline, and a newer build taking over after one reload.
async function checkInstallable(args, work, checks) {
  const folder = path.join(work, 'app');
  fs.cpSync(args.page, folder, { recursive: true });
  let server = await startPageServer(folder);
  const port = Number(new URL(server.url).port);
  const context = await chromium.launchPersistentContext(path.join(work, 'app-profile'), {
    executablePath: args.chromium, headless: true, viewport: { width: W, height: H } });
  const errors = [];
  try {
    const page = context.pages()[0] || await context.newPage();
    page.on('console', (msg) => { if (msg.type() === 'error') errors.push(msg.text()); });
    page.on('pageerror', (err) => errors.push(String(err)));
    const running = () => page.waitForFunction(
      () => document.body.dataset.vexlor === 'running' && Module._vexlor_frames_shown() >= 3, null, { timeout: 20000 });
    const lit = () => page.evaluate(() => {
      const c = document.getElementById('canvas');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] | d[i + 1] | d[i + 2]) n += 1;
      return n;
    });
    const cacheState = () => page.evaluate(async () => {
      const names = await caches.keys();
      const kept = names.length === 1 ? (await (await caches.open(names[0])).keys()).map((r) => r.url) : [];
      return { names, kept };
    });

    const types = {};
    for (const file of ['vexlor.wasm', 'manifest.webmanifest']) {
      types[file] = (await fetch(server.url + file)).headers.get('content-type');
    }
    checks.check(types['vexlor.wasm'] === 'application/wasm' && types['manifest.webmanifest'] === 'application/manifest+json',
      `the page server gives vexlor.wasm as ${types['vexlor.wasm']}, the manifest as ${types['manifest.webmanifest']}`);

    await page.goto(server.url);
    await running();
    const active = await page.evaluate(async () => {
      const worker = (await navigator.serviceWorker.ready).active;
      for (let t = 0; t < 100 && worker.state !== 'activated'; t += 1) await new Promise((r) => setTimeout(r, 100));
      return worker.state;
    });
    checks.check(active === 'activated', `the service worker is active once the page has run: ${active}`);
    const pageVersion = await page.textContent('#version');
    const nativeVersion = execFileSync(args.viewer, ['--version']).toString().trim().replace(/^vexlor /, '');
    checks.check(pageVersion === nativeVersion, `the legend names the version vexlor --version gives: ${pageVersion}`);

    // The manifest's members, and its icons as files of their sizes.
    const manifest = JSON.parse(fs.readFileSync(path.join(folder, 'manifest.webmanifest'), 'utf8'));
    const icons = (manifest.icons || []).map((i) => `${i.src} ${i.sizes} ${i.type} ${pngSize(path.join(folder, i.src)).join('x')}`);
    checks.check(manifest.name === 'Vexlor' && manifest.short_name === 'Vexlor' && manifest.description.length > 20 &&
      ['fullscreen', 'standalone'].includes(manifest.display) && manifest.start_url === './' && manifest.scope === './' &&
      manifest.theme_color === '#000000' && manifest.background_color === '#000000',
      `the manifest: ${manifest.name} (${manifest.short_name}), ${manifest.display}, start_url ${manifest.start_url}, ` +
      `scope ${manifest.scope}, black theme and background`);
    checks.check(String(icons) === 'vexlor-192.png 192x192 image/png 192x192,vexlor-512.png 512x512 image/png 512x512',
      `the manifest's icons are PNG files of 192 and 512 pixels: ${icons.join('; ')}`);
    const cdp = await context.newCDPSession(page);
    const read = await cdp.send('Page.getAppManifest');
    const installable = await cdp.send('Page.getInstallabilityErrors');
    const said = [...(read.errors || []).map((e) => e.message),
                  ...installable.installabilityErrors.map((e) => e.errorId)];
    checks.check(said.length === 0 && (read.url || '').endsWith('/manifest.webmanifest'),
      `Chromium reads the manifest without an error and finds the page installable${said.length ? ': ' + said.join('; ') : ''}`);

    // The worker keeps every file of the folder, and nothing else.
    const sw = serviceWorkerList(folder);
    const folderFiles = ['./', ...fs.readdirSync(folder).filter((f) => f !== 'sw.js')].sort();
    checks.check(String([...sw.files].sort()) === String(folderFiles),
      `sw.js keeps the folder's files: [${sw.files.join(', ')}]`);
    let kept = await cacheState();
    const keptFiles = kept.kept.map((u) => new URL(u).pathname.replace(/^\//, '') || './').sort();
    checks.check(String(kept.names) === sw.cache && /^vexlor-\d+\.\d+\.\d+-[0-9a-f]{16}$/.test(sw.cache) &&
      String(keptFiles) === String(folderFiles),
      `the browser holds them in one cache, ${kept.names.join(', ')}, named for the version and the files`);

    // Offline: a figure chosen, the server gone, a reload: the page draws
    // that figure again, and the chooser still chooses.
    await page.fill('#figure-text', 'x5o x8o');
    await page.press('#figure-text', 'Enter');
    await page.waitForFunction(() => location.hash.startsWith('#figure=5-8-duoprism&view='), null, { timeout: 5000 });
    await server.close();
    const gone = await fetch(server.url).then(() => false, () => true);
    await page.reload();
    await running();
    const offlineName = await page.textContent('#figure-name');
    const offlineLit = await lit();
    await page.fill('#figure-text', '600-cell');
    await page.press('#figure-text', 'Enter');
    await page.waitForFunction(() => document.getElementById('figure-name').textContent === '600-cell', null, { timeout: 5000 })
      .catch(() => {});
    checks.check(gone && offlineName === '5,8-duoprism' && offlineLit > 100 &&
      (await page.textContent('#figure-name')) === '600-cell' && (await page.evaluate(() => location.hash)).startsWith('#figure=600-cell&'),
      `with the server stopped a reload shows the ${offlineName} of the address (${offlineLit} pixels lit), and the chooser works`);

    // A newer build in the same place: one reload brings it, whole.
    const oldVersion = await page.textContent('#version');
    const indexFile = path.join(folder, 'index.html');
    fs.writeFileSync(indexFile, fs.readFileSync(indexFile, 'utf8').replace(`<small id="version">${oldVersion}</small>`,
      `<small id="version">${oldVersion}-newer</small>`));
    fs.appendFileSync(path.join(folder, 'share.js'), "\nwindow.vexlorBuild = 'newer';\n");
    execFileSync('cmake', [`-DPAGE_DIR=${folder}`, `-DVERSION=${oldVersion}-newer`, '-P',
      path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'web', 'service_worker.cmake')]);
    const newer = serviceWorkerList(folder);
    server = await startPageServer(folder, port);
    await page.reload();
    const mixes = [];
    let state = {};
    for (let t = 0; t < 300; t += 1) {
      // A page whose scripts have all run: its version and its scripts' build.
      state = await page.evaluate(() => ({ loaded: document.readyState === 'complete',
        version: document.getElementById('version').textContent,
        build: window.vexlorBuild || 'older', running: document.body.dataset.vexlor === 'running' }))
        .catch(() => ({}));
      if (state.loaded && (state.version.endsWith('-newer') !== (state.build === 'newer')))
        mixes.push(`${state.version} with ${state.build} scripts`);
      if (state.build === 'newer' && state.running) break;
      await new Promise((r) => setTimeout(r, 100));
    }
    kept = await cacheState();
    checks.check(state.version === `${oldVersion}-newer` && state.build === 'newer' && state.running && mixes.length === 0 &&
      String(kept.names) === newer.cache && newer.cache !== sw.cache,
      `after one reload the newer build runs (${state.version}), whole${mixes.length ? ' (mixed: ' + mixes[0] + ')' : ''}, ` +
      `and only its cache is left: ${kept.names.join(', ')}`);
    checks.check(errors.length === 0, `no console errors on the installed page${errors.length ? ': ' + errors.join(' | ') : ''}`);
  } finally {
    await context.close();
    await server.close();
  }
}

// A PNG with a text chunk of nBytes bytes (keyword "Comment") put after
// its header, before the chunks that follow, the view's among them.
function withLargeTextChunk(png, nBytes) {
  const data = Buffer.concat([Buffer.from('Comment\0', 'latin1'), Buffer.alloc(nBytes - 8, 'a')]);
  const chunk = Buffer.alloc(12 + data.length);
  chunk.writeUInt32BE(data.length, 0);
  chunk.write('tEXt', 4, 'latin1');
  data.copy(chunk, 8);
  let crc = 0xffffffff;
  for (const byte of chunk.subarray(4, 8 + data.length)) {
    crc ^= byte;
    for (let k = 0; k < 8; k++) crc = crc & 1 ? 0xedb88320 ^ (crc >>> 1) : crc >>> 1;
  }
  chunk.writeUInt32BE((crc ^ 0xffffffff) >>> 0, 8 + data.length);
  const kHeaderEnd = 8 + 12 + 13;
  return Buffer.concat([png.subarray(0, kHeaderEnd), chunk, png.subarray(kHeaderEnd)]);
}

// Long text and a NUL, from the address, the chooser and a picture: refused
// in the page's words (or, for a picture's large chunk, passed over), and
// the viewer answers after it as before.
async function checkLongText(browser, url, checks, args, work) {
  const context = await browser.newContext({ viewport: { width: W, height: H }, deviceScaleFactor: 1 });
  const errors = [];
  const kLong = 1400000;
  async function open(hash) {
    const page = await context.newPage();
    page.on('pageerror', (err) => errors.push(String(err).slice(0, 200)));
    // A megabyte of address takes the browser a while to settle: the page is
    // waited for by its viewer, not by its load event.
    await page.goto(`${url}${hash}`, { waitUntil: 'commit' });
    await page.waitForFunction(() => document.body !== null && document.body.dataset.vexlor === 'running' &&
      Module._vexlor_frames_shown() >= 3, null, { timeout: 90000 });
    return page;
  }
  // The viewer still answers: key 5 shows the 600-cell and the view names it.
  async function answers(page) {
    await page.keyboard.press('5');
    try {
      await page.waitForFunction(() => Module.ccall('vexlor_view_string', 'string', [], []).startsWith('v1.600-cell.'),
        null, { timeout: 5000 });
      return true;
    } catch (e) {
      return false;
    }
  }
  try {
    const longView = await open(`#view=${'A'.repeat(kLong)}`);
    // The note goes by itself after a few seconds: its text is read, shown or not.
    await longView.waitForFunction(() => document.getElementById('share-note').textContent !== '', null,
      { timeout: 10000 });
    const toldView = await longView.textContent('#share-note');
    checks.check(toldView.includes(`the view is ${kLong} characters long`) && await answers(longView),
      `a #view= of ${kLong} characters is told ("${toldView.slice(0, 90)}...") and the viewer answers`);

    const longFigure = await open(`#figure=${'x'.repeat(kLong)}`);
    await longFigure.waitForSelector('#figure-error:not([hidden])', { timeout: 5000 });
    const toldFigure = await longFigure.textContent('#figure-error');
    checks.check(toldFigure.startsWith(`bad figure '${'x'.repeat(40)}...': it is ${kLong} characters long`) &&
      await answers(longFigure), `a #figure= of ${kLong} characters is told ("${toldFigure.slice(0, 90)}...") ` +
      'and the viewer answers');

    const typed = await open('');
    await typed.evaluate((n) => {
      document.getElementById('chooser').open = true;
      document.getElementById('figure-text').value = 'x'.repeat(n);
      document.getElementById('figure-form').requestSubmit();
    }, kLong);
    await typed.waitForSelector('#figure-error:not([hidden])', { timeout: 5000 });
    const toldTyped = await typed.textContent('#figure-error');
    checks.check(toldTyped.includes(`it is ${kLong} characters long`) && await answers(typed),
      `${kLong} characters typed into the chooser are told and the viewer answers`);

    // The desktop refuses a NUL in a figure's name; so does the page.
    const nul = await open('#figure=x3o3o5o%00junk');
    await nul.waitForSelector('#figure-error:not([hidden])', { timeout: 5000 });
    const toldNul = await nul.textContent('#figure-error');
    checks.check(toldNul === "bad figure 'x3o3o5o\\x00junk': it holds a NUL character, which no name or diagram holds" &&
      (await nul.textContent('#figure-name')) === '16-cell',
      `#figure=x3o3o5o%00junk is refused ("${toldNul}") and the 16-cell shows`);

    // A picture with a text chunk of 200 kB before its view opens.
    const viewFile = checks.nativePicture('long-chunk-view', ['key:4', 'move:400,200', 'frames:9', 'key:P']);
    const view = execFileSync(args.probe, ['view', viewFile]).toString().trim();
    const chunked = path.join(work, 'large-chunk-first.png');
    fs.writeFileSync(chunked, withLargeTextChunk(fs.readFileSync(viewFile), 200 * 1024));
    const picture = await open('');
    await picture.setInputFiles('#open-picture', chunked);
    let opened = true;
    try {
      await picture.waitForFunction((v) => location.hash === `#figure=24-cell&view=${v}`, view, { timeout: 5000 });
    } catch (e) {
      opened = false;
    }
    checks.check(opened, 'a picture whose PNG carries a 200 kB text chunk before its view opens that view');
    checks.check(errors.length === 0, `no page errors with long text${errors.length ? ': ' + errors.join(' | ').slice(0, 300) : ''}`);
  } finally {
    await context.close();
  }
}

async function main() {
  let args;
  try {
    args = parseArgs(process.argv.slice(2));
  } catch (e) {
    console.error(`page_test: ${e.message}`);
    return 2;
  }
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vexlor-page-'));
  let server;
  try {
    server = await startPageServer(args.page);
  } catch (e) {
    console.error(`page_test: cannot serve the page: ${e.message}`);
    return 2;
  }
  let browser;
  const checks = new PageChecks(args, work);
  const consoleErrors = [];
  try {
    try {
      browser = await chromium.launch({ executablePath: args.chromium, headless: true });
    } catch (e) {
      console.error(`page_test: cannot start the browser ${args.chromium}: ${e.message.split('\n')[0]}`);
      return 2;
    }
    const context = await browser.newContext({ viewport: { width: W, height: H }, deviceScaleFactor: 1, hasTouch: true,
                                               acceptDownloads: true });
    if (args.plant === 'swap-red-blue') await context.addInitScript(plantSwapRedBlue);
    const page = await context.newPage();
    page.on('console', (msg) => { if (msg.type() === 'error') consoleErrors.push(msg.text()); });
    page.on('pageerror', (err) => consoleErrors.push(String(err)));
    checks.page = page;
    checks.cdp = await context.newCDPSession(page);
    try {
      await checks.run(server.url);
    } catch (e) {
      checks.check(false, `the page went through every step: ${e.message.split('\n')[0]}`);
    }
    if (!args.plant) {
      for (const extra of [checkPixelRatio, checkPhone, checkPhoneSideways]) {
        try {
          await extra(browser, server.url, checks);
        } catch (e) {
          checks.check(false, `${extra.name}: ${e.message.split('\n')[0]}`);
        }
      }
      try {
        await checkLargeCanvas(browser, server.url, checks, consoleErrors);
      } catch (e) {
        checks.check(false, `at 1920x1080 the page answers while the figure turns: ${e.message.split('\n')[0]}`);
      }
      try {
        await checkViewLinks(browser, server.url, checks, args, work);
      } catch (e) {
        checks.check(false, `the page's view links went through every step: ${e.message.split('\n')[0]}`);
      }
      try {
        await checkChooser(browser, server.url, checks, args, work);
      } catch (e) {
        checks.check(false, `the chooser went through every step: ${e.message.split('\n')[0]}`);
      }
      try {
        await checkInstallable(args, work, checks);
      } catch (e) {
        checks.check(false, `the page as an app went through every step: ${e.message.split('\n')[0]}`);
      }
      try {
        await checkLongText(browser, server.url, checks, args, work);
      } catch (e) {
        checks.check(false, `long text went through every step: ${e.message.split('\n')[0]}`);
      }
    }
    checks.check(consoleErrors.length === 0, `no console errors${consoleErrors.length ? ': ' + consoleErrors.join(' | ') : ''}`);
  } finally {
    if (browser) await browser.close();
    server.close();
    if (checks.failures.length === 0) fs.rmSync(work, { recursive: true, force: true });
    else console.log(`pictures kept in ${work}`);
  }
  // With a planted fault the failures are the point; the count is worded
  // so that no summary of the suite mistakes it for a failed run.
  if (args.plant) console.log(`with the fault ${args.plant} planted: ${checks.failures.length} of ${checks.passed + checks.failures.length} checks failed`);
  else console.log(`${checks.passed} passed, ${checks.failures.length} failed`);
  return checks.failures.length === 0 ? 0 : 1;
}

process.exitCode = await main();
