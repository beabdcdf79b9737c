// The web build in a real browser (headless Chromium through puppeteer-core), run by scripts/web-test.
// Checks that the page loads and shows the game, that every scenario input played in the page ends
// in the state hash the native headless run prints, that real touches (two fingers at once) on the
// on-screen buttons move the player, that a link opens a tab of its own, that the game pauses behind
// the "Turn your phone" card, and that progress kept in one page load is there in the next, even
// when the tab closes before IndexedDB has its copy. Prints the load and frame-rate figures it saw,
// and where a frame's time goes (the game's callback, the GPU process); it never fails on them.
//
// usage: node browser-test.mjs --site DIR --native BINARY --inputs DIR --out DIR [--chromium PATH]
//        [--only NAME] (one scenario input, by file stem)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const opts = {};
for (let i = 2; i < process.argv.length; i += 2) opts[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['site', 'native', 'inputs', 'assets', 'out']) {
  if (!opts[need]) { console.error(`browser-test: --${need} is required`); process.exit(2); }
}
const chromiumPath = opts.chromium || '/usr/bin/chromium';
fs.mkdirSync(opts.out, { recursive: true });

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// --- the site, served with the types and compression a static host would use --------------------
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.txt': 'text/plain', '.json': 'application/json' };
const gzipCache = new Map();
function serve(root) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
    const target = url.pathname.endsWith('/') ? path.join(file, 'index.html') : file;
    if (!target.startsWith(root) || !fs.existsSync(target) || !fs.statSync(target).isFile()) {
      res.writeHead(404); res.end(); return;
    }
    if (!gzipCache.has(target)) gzipCache.set(target, zlib.gzipSync(fs.readFileSync(target), { level: 9 }));
    const body = gzipCache.get(target);
    res.writeHead(200, { 'Content-Type': types[path.extname(target)] || 'application/octet-stream',
                         'Content-Encoding': 'gzip', 'Content-Length': body.length, 'Cache-Control': 'no-cache' });
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The site and the scenario inputs side by side, as the page fetches its input from its own site.
const siteRoot = fs.mkdtempSync(path.join(os.tmpdir(), 'cloudhop-web-'));
for (const f of fs.readdirSync(opts.site)) fs.copyFileSync(path.join(opts.site, f), path.join(siteRoot, f));
fs.mkdirSync(path.join(siteRoot, 'inputs'));
let inputs = fs.readdirSync(opts.inputs).filter((f) => /\.in$/.test(f)).sort();
const stem = (f) => f.replace(/\.in$/, '');
if (opts.only) inputs = inputs.filter((f) => stem(f) === opts.only);
for (const f of inputs) fs.copyFileSync(path.join(opts.inputs, f), path.join(siteRoot, 'inputs', f));

// A scenario's level is the longest scene of the project its file name starts with (boss-1-win →
// boss-1, world1-2.in → world1-2); it runs
// for 15 s past its last event so the outcome (a won level and its stored progress) has time to show.
function scenarioOf(file) {
  const text = fs.readFileSync(path.join(opts.inputs, file), 'utf8');
  let last = 0;
  for (const line of text.split('\n')) {
    const m = /^\s*(\d+)\s/.exec(line);
    if (m) last = Math.max(last, Number(m[1]));
  }
  const level = sceneNames.filter((n) => stem(file) === n || stem(file).startsWith(n + '-'))
    .sort((a, b) => b.length - a.length)[0] || null;
  return { file, level, frames: last + 900 };
}

const project = JSON.parse(fs.readFileSync(path.join(opts.assets, 'project.json'), 'utf8'));
const sceneNames = (project.scenes || []).map((sc) => (typeof sc === 'string' ? sc : sc.name)).filter(Boolean);

function nativeHash(s) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'cloudhop-native-'));
  try {
    const out = execFileSync(opts.native, ['--headless', '--level', s.level, '--frames', String(s.frames),
      '--data-dir', data, '--input', path.join(opts.inputs, s.file), '--state-hash'], { encoding: 'utf8' });
    return out.trim().split('\n').pop();
  } catch (e) {
    return 'native run failed: ' + String(e.stderr || e.message).trim();
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

// The centre of a UI object in the page's CSS pixels, placed as the game places it (UiSystem) on a
// screen of the reference resolution: the tests' 1280x720 viewport, one logical pixel per CSS pixel.
function uiCentre(file, names) {
  const doc = JSON.parse(fs.readFileSync(path.join(opts.assets, file), 'utf8'));
  const [W, H] = project.referenceResolution || [1280, 720];
  let nodes = Array.isArray(doc) ? doc : [doc];
  let box = { x0: 0, y0: 0, x1: W, y1: H };  // y grows upwards, as in the layout
  for (const name of names) {
    const o = nodes.find((n) => n.name === name);
    if (!o) throw new Error(`${file}: no ${names.join('/')}`);
    const r = (o.components || []).find((c) => c.type === 'UiRect');
    if (r) {
      const [ax0, ay0] = r.anchorMin || [0.5, 0.5], [ax1, ay1] = r.anchorMax || [0.5, 0.5];
      const [px, py] = r.pivot || [0.5, 0.5], [dx, dy] = r.sizeDelta || [100, 100];
      const [ox, oy] = r.anchoredPosition || [0, 0];
      const sw = box.x1 - box.x0, sh = box.y1 - box.y0;
      const lo = [box.x0 + ax0 * sw, box.y0 + ay0 * sh], hi = [box.x0 + ax1 * sw, box.y0 + ay1 * sh];
      const size = [hi[0] - lo[0] + dx, hi[1] - lo[1] + dy];
      const at = [lo[0] + (hi[0] - lo[0]) * px + ox, lo[1] + (hi[1] - lo[1]) * py + oy];
      box = { x0: at[0] - px * size[0], y0: at[1] - py * size[1] };
      box.x1 = box.x0 + size[0]; box.y1 = box.y0 + size[1];
    }
    nodes = o.children || [];
  }
  return { x: (box.x0 + box.x1) / 2, y: H - (box.y0 + box.y1) / 2 };
}

function nativeDump(level, frames) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'cloudhop-native-'));
  try {
    const file = path.join(data, 'state.json');
    execFileSync(opts.native, ['--headless', '--level', level, '--frames', String(frames), '--data-dir', data,
      '--dump-state', file], { encoding: 'utf8' });
    return JSON.parse(fs.readFileSync(file, 'utf8'));
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}
const objectNamed = (dump, name) => ((dump && dump.objects) || []).find((o) => o.name === name || o.path === name);
const componentOf = (obj, type) => ((obj && obj.components) || []).find((c) => c.type === type);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- PNG reading, enough for a screenshot: how many colours, how much is not background ----------
function pngStats(buf) {
  let pos = 8, width = 0, height = 0, idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('latin1', pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 6 && body[9] !== 2) || body[12] !== 0) throw new Error('unexpected PNG layout');
    }
    if (type === 'IDAT') idat.push(body);
    pos += 12 + len;
  }
  const bpp = buf[8 + 8 + 9] === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp, px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? px[y * stride + x - bpp] : 0, b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? px[(y - 1) * stride + x - bpp] : 0;
      let v = src[x];
      if (f === 1) v += a; else if (f === 2) v += b; else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                          v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      px[y * stride + x] = v & 255;
    }
  }
  const colours = new Set();
  let dark = 0;
  for (let i = 0; i < px.length; i += bpp) {
    colours.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    if (px[i] + px[i + 1] + px[i + 2] < 30) dark++;
  }
  return { width, height, colours: colours.size, darkShare: dark / (width * height) };
}

// --- the browser ------------------------------------------------------------------------------
const server = await serve(siteRoot);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: chromiumPath,
  headless: true,
  // WebGL on the CPU (no GPU here); root needs --no-sandbox. No name but this machine's resolves: a
  // link the game opens makes its tab, and goes no further.
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--window-size=1280,720', '--autoplay-policy=no-user-gesture-required',
         '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'],
  defaultViewport: { width: 1280, height: 720 },
});

async function openPage(context, query) {
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.goto(base + query, { waitUntil: 'load' });
  return { page, log };
}
async function waitEnded(page, seconds) {
  await page.waitForFunction(() => window.cloudhop && window.cloudhop.ended, { timeout: seconds * 1000, polling: 250 });
  return page.evaluate(() => window.cloudhop);
}

// The GPU process's main thread from a Chromium trace: its busy time per frame it showed (per swap),
// and the swap's own share (where SwiftShader runs the frame's drawing).
function gpuPerFrame(traceFile) {
  const events = JSON.parse(fs.readFileSync(traceFile, 'utf8')).traceEvents || [];
  const threads = new Map();
  for (const e of events) {
    if (e.ph === 'M' && e.name === 'thread_name') threads.set(`${e.pid}/${e.tid}`, e.args.name);
  }
  const onGpu = (e) => e.ph === 'X' && threads.get(`${e.pid}/${e.tid}`) === 'CrGpuMain';
  const busy = events.filter((e) => onGpu(e) && e.name === 'ThreadControllerImpl::RunTask').reduce((a, e) => a + e.dur, 0);
  const swaps = events.filter((e) => onGpu(e) && e.name === 'SkiaOutputSurfaceImplOnGpu::SwapBuffers');
  return { busyMs: swaps.length ? busy / 1000 / swaps.length : NaN,
           swapMs: swaps.length ? swaps.reduce((a, e) => a + e.dur, 0) / 1000 / swaps.length : NaN };
}
fs.writeFileSync(path.join(siteRoot, 'empty-canvas.html'), `<!doctype html>
<style>html, body { margin: 0; height: 100%; background: #000; overflow: hidden; }
canvas { position: fixed; inset: 0; width: 100vw; height: 100vh; display: block; }</style>
<canvas></canvas><script>
const canvas = document.querySelector('canvas');
canvas.width = innerWidth * devicePixelRatio; canvas.height = innerHeight * devicePixelRatio;
const gl = canvas.getContext('webgl', { alpha: false, depth: false, antialias: false });
(function frame() { gl.clearColor(0.4, 0.6, 0.9, 1); gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(frame); })();
</script>
`);

const figures = {};
try {
  // 1. The page loads and shows the game: first frame, then a screenshot of a level in play.
  {
    const context = await browser.createBrowserContext();
    const { page, log } = await openPage(context, '?level=movement-lab&mute');
    let first = null;
    try {
      await page.waitForFunction(() => window.cloudhop.firstFrameMs !== null, { timeout: 30000, polling: 100 });
      first = await page.evaluate(() => window.cloudhop.firstFrameMs);
    } catch (e) { /* reported below */ }
    check(first !== null, 'the page loads and draws its first frame' + (first === null ? `\n${log.join('\n')}` : ''));
    figures.firstFrameMs = first;
    if (first !== null) {
      // Let it play a few seconds, then count frames over a fixed real-time window.
      await new Promise((r) => setTimeout(r, 3000));
      const shot = path.join(opts.out, 'movement-lab.png');
      await page.screenshot({ path: shot });
      const stats = pngStats(fs.readFileSync(shot));
      check(stats.width === 1280 && stats.height === 720 && stats.colours > 24 && stats.darkShare < 0.5,
            `the screenshot shows the game (${shot}: ${stats.width}x${stats.height}, ${stats.colours} colours, ` +
            `${Math.round(stats.darkShare * 100)}% dark)`);
      // The canvas as the compositor can take it most cheaply: opaque, no depth buffer, no
      // antialiasing, not kept between frames, and not scaled (its pixels are the page's).
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        const gl = c.getContext('webgl2') || c.getContext('webgl');
        const a = gl ? gl.getContextAttributes() : {};
        const box = c.getBoundingClientRect();
        return { alpha: a.alpha, depth: a.depth, antialias: a.antialias, preserveDrawingBuffer: a.preserveDrawingBuffer,
                 pixels: [c.width, c.height], css: [box.width * devicePixelRatio, box.height * devicePixelRatio] };
      });
      check(canvas.alpha === false && canvas.depth === false && canvas.antialias === false &&
            canvas.preserveDrawingBuffer === false && canvas.pixels[0] === canvas.css[0] && canvas.pixels[1] === canvas.css[1],
            `the canvas is opaque, without depth, antialiasing or a kept buffer, at its own size (${JSON.stringify(canvas)})`);
    }
    await context.close();
  }

  // 1b. A phone held upright is asked to turn; held the wide way it shows the game.
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const shown = async (width, height) => {
      await page.setViewport({ width, height, isMobile: true, hasTouch: true, isLandscape: width > height });
      return page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    };
    await page.goto(base + '?level=movement-lab&frames=1&mute', { waitUntil: 'load' });
    const upright = await shown(390, 844);
    const wide = await shown(844, 390);
    check(upright && !wide, `a portrait phone sees the turn card (upright ${upright}, wide ${wide})`);
    await context.close();
  }

  // 1c. A download that fails says which file and why, with a Retry button; Retry, once the file
  //     is let through, brings the game up (the files already in are not fetched again).
  for (const c of [{ file: 'cloudhop.data', fail: (req) => req.respond({ status: 404, body: '' }), says: '404' },
                   { file: 'cloudhop.wasm', fail: (req) => req.abort('internetdisconnected'), says: 'cloudhop.wasm' }]) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    await page.setRequestInterception(true);
    let blocked = true;
    const asked = [];
    page.on('request', (req) => {
      const name = new URL(req.url()).pathname.slice(1);
      asked.push(name);
      if (blocked && name === c.file) c.fail(req); else req.continue();
    });
    await page.goto(base + '?level=movement-lab&mute', { waitUntil: 'load' });
    const card = () => page.evaluate(() => ({
      card: !document.getElementById('load').hidden, error: document.querySelector('#load .error').textContent,
      retry: !document.querySelector('#load .retry').hidden, loading: window.cloudhop.loading,
      first: window.cloudhop.firstFrameMs }));
    let failed = null;
    try {
      await page.waitForFunction(() => window.cloudhop.loading.failed, { timeout: 30000, polling: 100 });
      failed = await card();
    } catch (e) { /* reported below */ }
    check(failed && failed.card && failed.retry && failed.error.includes(c.file) && failed.error.includes(c.says),
          `a failed download of ${c.file} shows the file, why, and Retry (${JSON.stringify(failed && failed.error)})`);
    blocked = false;
    const before = asked.length;
    let after = null;
    try {
      await page.click('#load .retry');
      await page.waitForFunction(() => window.cloudhop.firstFrameMs !== null, { timeout: 60000, polling: 100 });
      after = await card();
    } catch (e) { /* reported below */ }
    const again = asked.slice(before);
    check(after && !after.card && after.loading.tries === 2 && again.includes(c.file) &&
          !again.some((f) => f !== c.file && f !== 'cloudhop.js' && /^cloudhop\./.test(f)),
          `Retry fetches what was missing and the game starts (asked again: ${again.join(', ')})`);
    await context.close();
  }

  // 1d. On a phone's link (9 Mbit/s, four times slower CPU) the bar moves while the files come in;
  //     the bytes before the first frame and the time it took are printed against their goals.
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true });
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40,
      downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8 });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    let wire = 0;
    let counting = true;
    cdp.on('Network.loadingFinished', (e) => { if (counting) wire += e.encodedDataLength; });
    await page.evaluateOnNewDocument(() => {
      window.cloudhopProgress = [];
      const look = setInterval(() => {
        const st = window.cloudhop;
        if (!st) return;
        const last = window.cloudhopProgress[window.cloudhopProgress.length - 1];
        if (st.loading.percent !== last) window.cloudhopProgress.push(st.loading.percent);
        if (st.firstFrameMs !== null) clearInterval(look);
      }, 50);
    });
    await page.goto(base + '?level=movement-lab&mute', { waitUntil: 'load' });
    let first = null;
    try {
      await page.waitForFunction(() => window.cloudhop.loading.percent >= 30, { timeout: 60000, polling: 50 });
      await page.screenshot({ path: path.join(opts.out, 'loading-844x390.png') });
      await page.waitForFunction(() => window.cloudhop.firstFrameMs !== null, { timeout: 120000, polling: 100 });
      first = await page.evaluate(() => window.cloudhop.firstFrameMs);
    } catch (e) { /* reported below */ }
    counting = false;
    const steps = await page.evaluate(() => window.cloudhopProgress);
    const between = steps.filter((p) => p > 0 && p < 100);
    check(first !== null && between.length >= 3 && steps[steps.length - 1] === 100,
          `on a 9 Mbit/s link the progress bar advances as the files arrive (${steps.join(' ')})`);
    figures.phoneFirstFrameMs = first;
    figures.bytesBeforeFirstFrame = wire;
    if (first !== null) {
      const shot = path.join(opts.out, 'phone-844x390.png');
      await sleep(1500);
      await page.screenshot({ path: shot });
    }
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await context.close();
  }

  // 2. The frame rate at 1280 × 720: a level played for 10 s of game frames, as fast as the page runs.
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    // The animation frames the browser gives after the first frame drawn, up to the run's last one
    // (the next, which ends the run, draws nothing by design): each should draw a frame.
    await page.evaluateOnNewDocument(() => {
      const ticks = { n: 0 };
      window.cloudhopTicks = ticks;
      const raf = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (cb) => raf((t) => {
        const st = window.cloudhop;
        const counted = st && st.firstFrameMs !== null && !st.ended;
        cb(t);
        if (counted && !st.ended) ticks.n++;
      });
    });
    await page.goto(base + '?level=movement-lab&frames=600&mute', { waitUntil: 'load' });
    const st = await waitEnded(page, 120);
    figures.ticksAfterFirst = await page.evaluate(() => window.cloudhopTicks.n);
    // The whole run, its first frame's loading included, and the frames after the first one alone.
    figures.fpsWholeRun = st.ended.fps;
    figures.fps = st.firstFrameMs !== null && st.ended.atMs > st.firstFrameMs
      ? (st.ended.drawn - 1) / ((st.ended.atMs - st.firstFrameMs) / 1000) : null;
    figures.framesStepped = st.ended.frames;
    figures.framesDrawn = st.ended.drawn;
    check(st.ended.code === 0 && st.ended.frames === 600, `a counted run ends cleanly (code ${st.ended.code})`);
    await context.close();
  }

  // 2a. Where a frame's time goes at 1280 × 720, in a level at play: the game's own frame (its
  // animation-frame callback: the steps and the drawing commands) and the GPU process (Chromium's
  // compositing and the WebGL commands, which SwiftShader runs on this machine's CPU), from a trace.
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    await page.evaluateOnNewDocument(() => {
      const probe = { frames: 0, ms: [], draws: 0 };
      window.cloudhopProbe = probe;
      const gl = WebGLRenderingContext.prototype, drawArrays = gl.drawArrays, drawElements = gl.drawElements;
      gl.drawArrays = function (...a) { probe.draws++; return drawArrays.apply(this, a); };
      gl.drawElements = function (...a) { probe.draws++; return drawElements.apply(this, a); };
      const raf = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (cb) => raf((t) => {
        const start = performance.now();
        cb(t);
        probe.ms.push(performance.now() - start);
        probe.frames++;
      });
    });
    await page.goto(base + '?level=movement-lab&mute', { waitUntil: 'load' });
    await page.waitForFunction(() => window.cloudhop.firstFrameMs !== null, { timeout: 30000, polling: 100 });
    await sleep(2000);
    const traceFile = path.join(opts.out, 'frame-trace.json');
    await page.tracing.start({ path: traceFile, categories: ['gpu', 'viz', 'toplevel'] });
    await page.evaluate(() => { const p = window.cloudhopProbe; p.frames = 0; p.ms = []; p.draws = 0; });
    const t0 = Date.now();
    await sleep(3000);
    const probe = await page.evaluate(() => window.cloudhopProbe);
    const seconds = (Date.now() - t0) / 1000;
    await page.tracing.stop();
    await context.close();
    const gpu = gpuPerFrame(traceFile);
    const ms = probe.ms.sort((a, b) => a - b);
    const at = (q) => (ms.length ? ms[Math.min(ms.length - 1, Math.floor(ms.length * q))] : NaN);
    figures.frame = {
      animationFramesPerSecond: probe.frames / seconds,
      gameFrameMsP50: at(0.5), gameFrameMsP90: at(0.9),
      drawCallsPerFrame: probe.frames ? probe.draws / probe.frames : NaN,
      gpuBusyMsPerShownFrame: gpu.busyMs,
      gpuSwapMs: gpu.swapMs,
    };
    // Chromium's own share: the same trace of a page whose whole screen is a WebGL canvas of the
    // game's kind (opaque, no depth buffer, no antialiasing) cleared at every animation frame.
    const blank = await browser.createBrowserContext();
    const empty = await blank.newPage();
    await empty.setViewport({ width: 1280, height: 720 });
    await empty.goto(base + 'empty-canvas.html', { waitUntil: 'load' });
    await sleep(1000);
    await empty.tracing.start({ path: traceFile, categories: ['gpu', 'viz', 'toplevel'] });
    await sleep(3000);
    await empty.tracing.stop();
    await blank.close();
    figures.frame.emptyCanvasGpuBusyMs = gpuPerFrame(traceFile).busyMs;
    fs.rmSync(traceFile, { force: true });
  }

  // 2b. Content the game refuses ends the run with its code and line, as on the desktop: content
  // errors are C++ exceptions, which the page's build must carry to the runner rather than abort.
  {
    const context = await browser.createBrowserContext();
    const { page } = await openPage(context, '?level=no-such-level&frames=10&mute');
    const st = await waitEnded(page, 60);
    const card = await page.evaluate(() => !document.getElementById('load').hidden &&
                                           document.querySelector('#load .error').textContent);
    check(st.ended.code === 3 && st.errors.some((l) => l.includes('no-such-level')) &&
          typeof card === 'string' && card.includes('code 3') && card.includes('no-such-level'),
          `a level that does not exist is refused with code 3, and the page says so (code ${st.ended.code}: ${card})`);
    await context.close();
  }

  // 2c. Real touches: one thumb holds the on-screen Right button, and while it is down a second
  // finger presses Jump. The run ends with both still down: the end state shows both buttons held,
  // the player gone right of where an untouched run leaves it, and the jump it made.
  {
    const frames = 420;
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 720, hasTouch: true, isLandscape: true });
    await page.goto(base + `?level=movement-lab&frames=${frames}&dump&mute`, { waitUntil: 'load' });
    await page.bringToFront();
    await page.waitForFunction(() => window.cloudhop.firstFrameMs !== null, { timeout: 30000, polling: 50 });
    const right = uiCentre('templates/Level.json', ['Level', 'Canvas', 'GUI', 'Controls', 'Right']);
    const jump = uiCentre('templates/Level.json', ['Level', 'Canvas', 'GUI', 'Controls', 'Jump']);
    await sleep(3000);  // the level's start panel gives way to the controls after 2 s
    const thumb = await page.touchscreen.touchStart(right.x, right.y);
    await sleep(1500);
    const finger = await page.touchscreen.touchStart(jump.x, jump.y);
    const st = await waitEnded(page, 60);
    await finger.end();
    await thumb.end();
    const untouched = nativeDump('movement-lab', frames);
    const player = componentOf(objectNamed(st.dump, 'Player'), 'Player');
    const x = (objectNamed(st.dump, 'Player') || { position: [NaN] }).position[0];
    const x0 = (objectNamed(untouched, 'Player') || { position: [NaN] }).position[0];
    const held = (name) => {
      const b = componentOf(objectNamed(st.dump, `Level/Canvas/GUI/Controls/${name}`), 'UiButton');
      return !!(b && b.fields.isPressed);
    };
    const jumps = ((st.dump && st.dump.sounds) || []).filter((e) => e.clip === 'jump');
    const speed = player ? player.fields.velocity[0] : NaN;
    check(st.ended.code === 0 && held('Right') && held('Jump') && x > x0 + 5 && jumps.length > 0 && speed > 0,
          `two fingers on the touch buttons: Right held ${held('Right')}, Jump held ${held('Jump')}, ` +
          `player at x ${x.toFixed(2)} (untouched ${x0.toFixed(2)}), ${jumps.length} jump(s), speed ${speed.toFixed(2)}`);
    await context.close();
  }

  // 2d. A link of the main menu opens a tab of its own at its address; the game stays where it is,
  // and the new tab has no handle back to the game's page.
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 720, hasTouch: true, isLandscape: true });
    const gameUrl = base + '?scene=MainMenu&mute';
    await page.goto(gameUrl, { waitUntil: 'load' });
    await page.waitForFunction(() => window.cloudhop.firstFrameMs !== null, { timeout: 30000, polling: 50 });
    await sleep(1000);
    const settings = JSON.parse(fs.readFileSync(path.join(opts.assets, 'settings.json'), 'utf8'));
    const link = settings.social.facebook;
    const button = uiCentre('ui/MainMenu.json', ['MainMenu', 'StartMenu', 'FacebookButton']);
    const opened = context.waitForTarget((t) => t.url() === link, { timeout: 15000 }).catch(() => null);
    await page.touchscreen.tap(button.x, button.y);
    const tab = await opened;
    let separate = null;
    if (tab) {
      const cdp = await browser.target().createCDPSession();
      const { targetInfos } = await cdp.send('Target.getTargets');
      const info = targetInfos.find((t) => t.url === link);
      separate = info ? info.canAccessOpener === false : null;
      await cdp.detach();
    }
    const stays = page.url() === gameUrl && (await page.evaluate(() => window.cloudhop.ended === null));
    check(tab !== null && tab.type() === 'page' && separate === true && stays,
          `a menu link opens a new tab at ${link} (opened ${tab !== null}, cut off from the game ${separate}), ` +
          `the game stays (${stays})`);
    await context.close();
  }

  // 2e. Held upright, a phone sees the turn card and the game pauses under it; turned back, it goes
  // on. The game time a counted run ends with falls short of its frames by the time under the card.
  {
    const frames = 600;
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const phone = (width, height) => page.setViewport({ width, height, isMobile: true, hasTouch: true,
                                                         isLandscape: width > height });
    await phone(1280, 720);
    await page.goto(base + `?level=movement-lab&frames=${frames}&dump&mute`, { waitUntil: 'load' });
    await page.bringToFront();
    await page.waitForFunction(() => window.cloudhop.firstFrameMs !== null, { timeout: 30000, polling: 50 });
    await sleep(2500);
    // The game hears of the card at its next frame.
    const turned = async (covered) => {
      const seen = await page.waitForFunction((c) => window.cloudhop.covered === c, { timeout: 5000, polling: 'raf' },
                                              covered).then(() => true, () => false);
      return page.evaluate((seen) => ({ t: performance.now(), covered: seen && window.cloudhop.covered,
        card: getComputedStyle(document.getElementById('turn')).display !== 'none' }), seen);
    };
    await phone(720, 1280);
    const upright = await turned(true);
    await sleep(2000);
    await phone(1280, 720);
    const wide = await turned(false);
    const st = await waitEnded(page, 60);
    const coveredSeconds = (wide.t - upright.t) / 1000;
    const pausedSeconds = frames / 60 - ((st.dump && st.dump.time) || 0);
    // Under the card the frames step (paused) but none is drawn: about a second's worth of frames
    // per second covered go undrawn, where an uncovered run draws at each.
    const undrawn = st.ended.frames - st.ended.drawn;
    check(st.ended.code === 0 && upright.covered && upright.card && !wide.covered && !wide.card &&
          Math.abs(pausedSeconds - coveredSeconds) < 0.5 && undrawn >= coveredSeconds * 60 * 0.7,
          `the game pauses behind the turn card and draws nothing there: ${pausedSeconds.toFixed(2)} s of game time` +
          ` missed and ${undrawn} frames not drawn for ${coveredSeconds.toFixed(2)} s under the card, then it goes on` +
          ` (card ${upright.card}, then ${wide.card}; code ${st.ended.code})`);
    await context.close();
  }

  // 3. Every scenario input, played in the page, ends in the native run's state hash. Each runs on
  // fresh storage (its own browser context), as the native run starts from an empty data folder.
  const scenarios = inputs.map(scenarioOf);
  const running = new Set();
  const results = [];
  for (const s of scenarios) {
    if (!s.level) {
      results.push({ s, expected: 'a scene', got: 'no scene of the project matches the file name', code: null, log: [] });
      continue;
    }
    const job = (async () => {
      const expected = nativeHash(s);
      const context = await browser.createBrowserContext();
      const { page, log } = await openPage(context,
        `?level=${s.level}&frames=${s.frames}&input=inputs/${s.file}&hash&mute`);
      let got = null, code = null;
      try {
        const st = await waitEnded(page, s.frames / 20 + 60);
        code = st.ended.code;
        got = st.output.length ? st.output[st.output.length - 1] : null;
      } catch (e) { got = 'no end: ' + e.message; }
      await context.close();
      results.push({ s, expected, got, code, log });
    })();
    running.add(job);
    job.finally(() => running.delete(job));
    if (running.size >= 3) await Promise.race(running);
  }
  await Promise.all(running);
  for (const r of results.sort((a, b) => a.s.file.localeCompare(b.s.file))) {
    check(r.code === 0 && r.got === r.expected,
          `${r.s.file}: ${r.s.level}, ${r.s.frames} frames: page ${r.got} (code ${r.code}), native ${r.expected}` +
          (r.got === r.expected ? '' : `\n  ${r.log.slice(-10).join('\n  ')}`));
  }

  // 4. Progress kept in one load is read in the next: win movement-lab, reload, read the store.
  const win = scenarioOf('movement-lab-win.in');
  fs.copyFileSync(path.join(opts.inputs, win.file), path.join(siteRoot, 'inputs', win.file));
  const winQuery = `?level=movement-lab&frames=${win.frames}&input=inputs/${win.file}&dump&mute`;
  const keptSame = (a, b) => {
    const kept = (a.dump && a.dump.prefs) || {}, read = (b.dump && b.dump.prefs) || {};
    const keys = Object.keys(kept);
    return { ok: keys.length > 0 && keys.every((k) => read[k] === kept[k]),
             text: `${JSON.stringify(kept)}, then ${JSON.stringify(read)}` };
  };
  {
    // IndexedDB's copy on its own: the page's synchronous copy is cleared before the reload.
    const context = await browser.createBrowserContext();
    const first = await openPage(context, winQuery);
    const a = await waitEnded(first.page, win.frames / 20 + 60);
    await first.page.waitForFunction(() => window.cloudhop.storageCopies > 0 && !window.cloudhop.storageBusy,
                                     { timeout: 10000, polling: 50 });
    await first.page.evaluate(() => localStorage.clear());
    await first.page.close();
    const second = await openPage(context, '?level=movement-lab&frames=1&dump&mute');
    const b = await waitEnded(second.page, 60);
    const same = keptSame(a, b);
    check(a.storageReady && same.ok, `progress written in one load is read from IndexedDB in the next (${same.text})`);
    await context.close();
  }
  {
    // The tab closes while IndexedDB's copy is still under way (here: copies out never finish).
    // What the game acknowledged must be there at the next load all the same.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    await page.evaluateOnNewDocument(() => {
      let module = null;
      Object.defineProperty(window, 'Module', { configurable: true, get: () => module, set: (m) => {
        if (m === module) return;
        module = m;
        let fsObject = null;
        Object.defineProperty(m, 'FS', { configurable: true, get: () => fsObject, set: (v) => {
          fsObject = v;
          const syncfs = v.syncfs.bind(v);
          v.syncfs = (populate, done) => (populate ? syncfs(populate, done) : undefined);
        } });
      } });
    });
    await page.goto(base + winQuery, { waitUntil: 'load' });
    const a = await waitEnded(page, win.frames / 20 + 60);
    await page.close();
    const second = await openPage(context, '?level=movement-lab&frames=1&dump&mute');
    const b = await waitEnded(second.page, 60);
    const same = keptSame(a, b);
    check(a.storageCopies === 0 && a.kept > 0 && same.ok && !b.errors.some((l) => l.startsWith('Cannot restore')),
          `progress acknowledged just before the tab closed, with no IndexedDB copy finished (${a.storageCopies}), ` +
          `is read in the next load (${same.text})`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(siteRoot, { recursive: true, force: true });
}

console.log(`figures: first frame ${figures.firstFrameMs === null ? 'none' : Math.round(figures.firstFrameMs) + ' ms'}` +
            ` after navigation; ${figures.fps ? figures.fps.toFixed(1) : '?'} fps at 1280x720 after the first frame` +
            ` (${figures.fpsWholeRun ? figures.fpsWholeRun.toFixed(1) : '?'} over the whole run, its loading included;` +
            ` ${figures.framesDrawn} drawn for ${figures.framesStepped} stepped; of the ${figures.ticksAfterFirst}` +
            ` animation frames after the first frame, ${figures.ticksAfterFirst - (figures.framesDrawn - 1)} drew nothing;` +
            ` Chromium had ${os.availableParallelism()} cores, and SwiftShader draws on them)`);
console.log(`figures: on a 9 Mbit/s link with a 4x slower CPU, the first frame ${figures.phoneFirstFrameMs == null ? 'never came' :
            Math.round(figures.phoneFirstFrameMs) + ' ms'} after navigation (goal: 3000 ms), after` +
            ` ${((figures.bytesBeforeFirstFrame || 0) / 1e6).toFixed(2)} MB on the wire (goal: 3 MB)`);
if (figures.frame) {
  const f = figures.frame;
  console.log(`figures: per frame in play, ${f.animationFramesPerSecond.toFixed(1)} animation frames/s; the game's own` +
              ` frame ${f.gameFrameMsP50.toFixed(2)} ms (p50), ${f.gameFrameMsP90.toFixed(2)} ms (p90),` +
              ` ${f.drawCallsPerFrame.toFixed(1)} draw calls; the GPU process ${f.gpuBusyMsPerShownFrame.toFixed(2)} ms` +
              ` busy per frame shown (its swap, where SwiftShader draws, ${f.gpuSwapMs.toFixed(2)} ms), against` +
              ` ${f.emptyCanvasGpuBusyMs.toFixed(2)} ms for a page that is one empty WebGL canvas of the same size`);
}
fs.writeFileSync(path.join(opts.out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
if (failures.length) {
  console.log(`browser-test: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log('browser-test: all checks passed');
