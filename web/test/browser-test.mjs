// The web build in a real browser (headless Chromium through puppeteer-core), run by scripts/web-test.
// Checks that the page loads and shows the game, that every scenario input played in the page ends
// in the state hash the native headless run prints, and that progress kept in one page load is there
// in the next. Prints the load and frame-rate figures it saw; it never fails on them.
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
                '.data': 'application/octet-stream', '.txt': 'text/plain' };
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
let inputs = fs.readdirSync(opts.inputs).filter((f) => /\.(txt|in)$/.test(f)).sort();
const stem = (f) => f.replace(/\.(txt|in)$/, '');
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
  // WebGL on the CPU (no GPU here); root needs --no-sandbox.
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--window-size=1280,720', '--autoplay-policy=no-user-gesture-required'],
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

  // 2. The frame rate at 1280 × 720: a level played for 10 s of game frames, as fast as the page runs.
  {
    const context = await browser.createBrowserContext();
    const { page } = await openPage(context, '?level=movement-lab&frames=600&mute');
    const st = await waitEnded(page, 120);
    figures.fps = st.ended.fps;
    figures.framesStepped = st.ended.frames;
    figures.framesDrawn = st.ended.drawn;
    check(st.ended.code === 0 && st.ended.frames === 600, `a counted run ends cleanly (code ${st.ended.code})`);
    await context.close();
  }

  // 2b. Content the game refuses ends the run with its code and line, as on the desktop: content
  // errors are C++ exceptions, which the page's build must carry to the runner rather than abort.
  {
    const context = await browser.createBrowserContext();
    const { page } = await openPage(context, '?level=no-such-level&frames=10&mute');
    const st = await waitEnded(page, 60);
    check(st.ended.code === 3 && st.errors.some((l) => l.includes('no-such-level')),
          `a level that does not exist is refused with code 3 (code ${st.ended.code}: ${st.errors.slice(-1)[0]})`);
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
  {
    const context = await browser.createBrowserContext();
    const win = scenarioOf('movement-lab-win.txt');
    fs.copyFileSync(path.join(opts.inputs, win.file), path.join(siteRoot, 'inputs', win.file));
    const first = await openPage(context, `?level=movement-lab&frames=${win.frames}&input=inputs/${win.file}&dump&mute`);
    const a = await waitEnded(first.page, win.frames / 20 + 60);
    // The copy into IndexedDB is asynchronous: wait for it as a closing tab's last moments would.
    await first.page.waitForFunction(() => window.cloudhop.storageCopies > 0 && !window.cloudhop.storageBusy,
                                     { timeout: 10000, polling: 50 });
    await first.page.close();
    const second = await openPage(context, '?level=movement-lab&frames=1&dump&mute');
    const b = await waitEnded(second.page, 60);
    const kept = (a.dump && a.dump.prefs) || {};
    const read = (b.dump && b.dump.prefs) || {};
    const keys = Object.keys(kept);
    check(a.storageReady && keys.length > 0 && keys.every((k) => read[k] === kept[k]),
          `progress written in one load (${JSON.stringify(kept)}) is read in the next (${JSON.stringify(read)})`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(siteRoot, { recursive: true, force: true });
}

console.log(`figures: first frame ${figures.firstFrameMs === null ? 'none' : Math.round(figures.firstFrameMs) + ' ms'}` +
            ` after navigation; ${figures.fps ? figures.fps.toFixed(1) : '?'} fps at 1280x720` +
            ` (${figures.framesDrawn} drawn for ${figures.framesStepped} stepped)`);
fs.writeFileSync(path.join(opts.out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
if (failures.length) {
  console.log(`browser-test: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log('browser-test: all checks passed');
