// The page's own speed: the page in headless chromium at 1920x1080 (device
// pixel ratio 1) shows each figure turning as the benchmarks turn it (the
// pointer a third of the way from the centre to the bottom-right corner,
// one press of Down) and the page itself counts, over a window of SECONDS:
// the frames shown per second, and per frame the time from the tick to the
// picture on the canvas and the part of it spent putting it there.
//
//   usage: node bench/page_fps.mjs PAGE_DIR SECONDS FIGURES_TSV [NATIVE_JSON] [MARKDOWN_OUT]
// FIGURES_TSV is what vexlor-snap --list-figures prints.
// NATIVE_JSON, the benchmark program's JSON, puts the native frame times
// beside the page's; MARKDOWN_OUT gets the section of BENCHMARKS.md.

import fs from 'node:fs';
import os from 'node:os';

import { chromium } from 'playwright-core';

import { startPageServer } from '../scripts/page_server.mjs';

const W = 1920;
const H = 1080;
const [pageDir, secondsArg, figuresTsv, nativeJson, markdownOut] = process.argv.slice(2);
if (!pageDir || !(Number(secondsArg) > 0) || !figuresTsv) {
  console.error('usage: node bench/page_fps.mjs PAGE_DIR SECONDS FIGURES_TSV [NATIVE_JSON] [MARKDOWN_OUT]');
  process.exit(2);
}
const seconds = Number(secondsArg);
// Key and file name of each figure, in slot order, as vexlor-snap
// --list-figures prints them; the file names are the benchmark cases' names.
const FIGURES = fs.readFileSync(figuresTsv, 'utf8').trim().split('\n').map((line) => line.split('\t').slice(0, 2));

// Native frame medians at 1920x1080 in us (CPU), by figure name.
function nativeFrames() {
  const frames = {};
  if (!nativeJson || !fs.existsSync(nativeJson)) return frames;
  for (const b of JSON.parse(fs.readFileSync(nativeJson, 'utf8')).benchmarks) {
    // The page draws on one thread: its match is the one-thread frame.
    const m = /^frame1t\/1920x1080\/([^/]+)(\/process_time)?$/.exec(b.run_name || '');
    if (m && b.aggregate_name === 'median') {
      const scale = { ns: 1e-3, us: 1, ms: 1e3, s: 1e6 }[b.time_unit];
      frames[m[1]] = b.cpu_time * scale;
    }
  }
  return frames;
}

async function measure(page) {
  return page.evaluate(() => ({
    frames: Module._vexlor_frames_shown(),
    frameMs: Module._vexlor_frame_ms_total(),
    presentMs: Module._vexlor_present_ms_total(),
    now: performance.now(),
  }));
}

const server = await startPageServer(pageDir);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium' });
const version = browser.version();
const load = os.loadavg().map((n) => n.toFixed(2)).join(' ');
const rows = [];
try {
  const context = await browser.newContext({ viewport: { width: W, height: H }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => document.body.dataset.vexlor === 'running' && Module._vexlor_frames_shown() > 0);
  await page.mouse.move(W / 2 + W / 6, H / 2 + H / 6);
  await page.keyboard.press('ArrowDown');
  for (const [key, name] of FIGURES) {
    await page.keyboard.press(key);
    await page.waitForTimeout(1000);
    const a = await measure(page);
    await page.waitForTimeout(seconds * 1000);
    const b = await measure(page);
    const frames = b.frames - a.frames;
    rows.push({
      name,
      fps: frames / ((b.now - a.now) / 1000),
      frameMs: (b.frameMs - a.frameMs) / frames,
      presentMs: (b.presentMs - a.presentMs) / frames,
    });
    const r = rows[rows.length - 1];
    console.log(`${name}: ${r.fps.toFixed(1)} frames/s, ${r.frameMs.toFixed(2)} ms a frame, ${r.presentMs.toFixed(2)} ms of it on the canvas`);
  }
} finally {
  await browser.close();
  server.close();
}

if (markdownOut) {
  const native = nativeFrames();
  const out = [];
  const w = (line) => out.push(line);
  w('## The page in headless chromium');
  w('');
  w(`The page (build-web, emscripten -O3) in headless chromium ${version} at`);
  w(`${W}x${H}, device pixel ratio 1: each figure turns as above (the pointer a third`);
  w('of the way from the centre to the bottom-right corner, one press of Down),');
  w(`measured in the page for ${seconds} s after a second of turning. A frame is`);
  w('one tick of the 5 ms interval that drew: from the tick to the picture put');
  w('on the canvas (putImageData, with the conversion of the pixels to the');
  w("canvas's bytes); \"on the canvas\" is that last part alone. The native frame");
  w("is the benchmark program's `frame1t` at 1920x1080 (one thread, as the page");
  w('has; median CPU time) from the');
  w('run just before this one, on the same machine under the same load: the');
  w('ratio is the cost of the browser.');
  w(`Load average before the page's run: ${load}.`);
  w('');
  w('| figure | frames/s (interval asks 200) | frame ms | on the canvas ms | native frame ms | page / native |');
  w('|---|---:|---:|---:|---:|---:|');
  for (const r of rows) {
    const n = native[r.name];
    const nativeCells = n ? `${(n / 1000).toFixed(2)} | ${(r.frameMs / (n / 1000)).toFixed(1)}x` : '- | -';
    w(`| ${r.name} | ${r.fps.toFixed(1)} | ${r.frameMs.toFixed(2)} | ${r.presentMs.toFixed(2)} | ${nativeCells} |`);
  }
  const share = rows.reduce((sum, r) => sum + r.presentMs / r.frameMs, 0) / rows.length;
  w('');
  w(`On the canvas is ${(100 * share).toFixed(0)} % of the page's frame on average: headless chromium`);
  w('draws its canvas in software here (no GPU), and a 1920x1080 putImageData');
  w(`is a copy of ${(W * H * 4 / 1e6).toFixed(1)} MB. The load average counts the machine's other work: with`);
  w(`${os.cpus().length} cores, a load above ${os.cpus().length} stretches the page's and the native times alike.`);
  w('');
  w('Reproduce: `bench/page_fps.sh` (bench/run.sh runs it and puts this section');
  w('here; `SECONDS_TO_MEASURE` changes the window, default 3 s a figure).');
  fs.writeFileSync(markdownOut, out.join('\n') + '\n');
}
