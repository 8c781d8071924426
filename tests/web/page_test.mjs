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
//   - Escape ends it and the page says so;
//   - on a 1920x1080 canvas, where a frame outlasts the 5 ms period, the
//     page still answers;
//   - a link with #view= opens that view, at the native picture of it; the
//     address follows the view (a paused view's picture is the native
//     one's), changing the address opens its view, a link that holds no
//     view is told and the viewer starts as usual; "link" copies the
//     address and "rec" records the canvas into a WebM file;
//   - nothing is written to the console as an error.
// Exit status: 0 all passed, 1 a check failed, 2 the test could not run.
//
//   usage: node page_test.mjs --page DIR --snap NATIVE_SNAP --probe IMAGE_PROBE
//                             [--chromium PATH] [--plant swap-red-blue]
// --plant puts a fault into the page on purpose (red and blue swapped on
// the way to the canvas): the test must then fail.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { chromium } from 'playwright-core';

import { startPageServer } from '../../scripts/page_server.mjs';

const W = 640;
const H = 480;

function parseArgs(argv) {
  const args = { chromium: '/usr/bin/chromium', plant: '' };
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (!['page', 'snap', 'probe', 'chromium', 'plant'].includes(name) || i + 1 >= argv.length)
      throw new Error(`unknown or incomplete argument: ${argv[i]}`);
    args[name] = argv[i + 1];
  }
  for (const name of ['page', 'snap', 'probe'])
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
  nativePicture(name, steps) {
    const file = path.join(this.work, `native-${name}.png`);
    execFileSync(this.args.snap, ['--size', `${W}x${H}`, '--frames', '1', ...steps, `snap:${file}`]);
    return file;
  }

  async canvasPicture(name) {
    const url = await this.page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
    const file = path.join(this.work, `page-${name}.png`);
    fs.writeFileSync(file, Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
    return file;
  }

  // How many pixels of the canvas differ from the native picture.
  async differFromNative(name, steps) {
    const out = execFileSync(this.args.probe, ['diff', this.nativePicture(name, steps), await this.canvasPicture(name)]);
    const m = /differ=(\d+)/.exec(out.toString());
    return m ? Number(m[1]) : -1;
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
    this.check(size[2] === 'Vexlor', `the page is titled "Vexlor": "${size[2]}"`);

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
    this.check((await page.locator('#bar button[data-key]').count()) === 12, 'twelve figure buttons');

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

    await page.keyboard.press('Escape');
    await page.waitForSelector('#message:not([hidden])', { timeout: 5000 });
    const ended = await page.textContent('#message');
    const framesAtEnd = await this.framesShown();
    await page.waitForTimeout(100);
    this.check(/has ended/.test(ended) && (await this.framesShown()) === framesAtEnd,
      `Escape ends the viewer and the page says so: "${ended.split('\n')[0]}"`);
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
    checks.check((await page.evaluate(() => location.hash)) === `#view=${view}`,
      'the address keeps the view while it stands still');

    // Resumed, turned on, paused again: the address holds the new view.
    await page.keyboard.press('p');
    await linkChecks.waitFrames(12);
    await page.keyboard.press('p');
    await linkChecks.waitFrames(2);
    await page.waitForTimeout(600);
    const hash = await page.evaluate(() => location.hash);
    const later = hash.replace(/^#view=/, '');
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

    // "link" copies the address.
    await page.click('#copy-link');
    await page.waitForSelector('#share-note:not([hidden])', { timeout: 5000 });
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    checks.check(copied === (await page.evaluate(() => location.href)) && copied.includes(`#view=${view}`),
      `"link" copies the link to the view: ${copied.slice(0, 60)}...`);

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
    const context = await browser.newContext({ viewport: { width: W, height: H }, deviceScaleFactor: 1, hasTouch: true });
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
