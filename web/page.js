'use strict';
// The page around the game's WebAssembly: its downloads (a progress bar, and what failed with a
// Retry button), its command line from the address, lasting storage on IndexedDB, sound that starts on the first touch or key, the "Turn your phone" card (the game
// pauses behind it), and a small status record the browser test (and anyone at the console) can
// read as window.cloudhop.
//
// Address keys (all optional): level=NAME or scene=NAME, seed=N, frames=N, input=FILE (an input file
// on this site, same format as the desktop's --input), hash (print the end state's hash), dump (keep
// the end state as JSON in window.cloudhop.dump), record (keep what the player did, in the input
// file format, in window.cloudhop.record), mute. Nothing else in the address reaches the game.
(function () {
  const params = new URLSearchParams(window.location.search);
  const canvas = document.getElementById('canvas');
  const loadCard = document.getElementById('load');
  const loadFill = loadCard.querySelector('.fill');
  const loadTrack = loadCard.querySelector('.track');
  const loadFigures = loadCard.querySelector('.figures');
  const loadError = loadCard.querySelector('.error');
  const retryButton = loadCard.querySelector('.retry');
  const state = {
    firstFrameMs: null, // since the page began loading
    ended: null,        // {code, frames, drawn, seconds, fps, atMs} once a counted run is over
    output: [],         // the game's standard output, line by line
    errors: [],         // and its log
    dump: null,
    record: null,
    storageReady: false,
    storageBusy: false, // a copy to IndexedDB is running or owed
    storageCopies: 0,
    storageError: null,
    kept: 0,            // files the game acknowledged as written, each copied at once (see keepFile)
    covered: false,     // the turn card is over the game (as of the last frame)
    loading: { loaded: 0, total: 0, percent: 0, failed: null, tries: 0 }, // the downloads before the game starts
  };
  window.cloudhop = state;

  const args = [];
  const name = /^[A-Za-z0-9_-]{1,64}$/;
  const count = /^[0-9]{1,9}$/;
  const refuse = (key) => state.errors.push('Address key ' + key + ' ignored: not a valid value');
  for (const key of ['level', 'scene']) {
    const v = params.get(key);
    if (v === null) continue;
    if (name.test(v)) args.push('--' + key, v); else refuse(key);
  }
  for (const key of ['seed', 'frames']) {
    const v = params.get(key);
    if (v === null) continue;
    if (count.test(v)) args.push('--' + key, v); else refuse(key);
  }
  if (params.has('hash')) args.push('--state-hash');
  if (params.has('mute')) args.push('--mute');
  const dumpFile = '/tmp/cloudhop-state.json';
  if (params.has('dump')) args.push('--dump-state', dumpFile);
  const recordFile = '/tmp/cloudhop-record.txt';
  if (params.has('record')) args.push('--record', recordFile);

  // Only a file of this site: an address elsewhere cannot feed the game's input.
  let inputUrl = null;
  if (params.has('input')) {
    const url = new URL(params.get('input'), window.location.href);
    if (url.origin === window.location.origin) inputUrl = url.href; else refuse('input');
  }
  const inputFile = '/tmp/cloudhop-input.txt';
  if (inputUrl) args.push('--input', inputFile);

  function setStatus(text) {
    loadFigures.textContent = text || '';
  }
  function showFailure(text) {
    loadCard.hidden = false;
    loadError.textContent = text;
    loadError.hidden = false;
    console.error('Cloudhop: ' + text);
  }

  // SDL keeps the player's folder under /libsdl (its preference path); mounting IndexedDB there
  // keeps progress and settings between visits. IndexedDB is only reached asynchronously, and a
  // tab closed during a copy loses it; so every file the game acknowledges as written is also kept
  // at once, whole, in localStorage (synchronous, and small files: the progress database and the
  // settings), and that copy is put back over IndexedDB's when the page mounts. A file whose copy
  // cannot be kept there loses its old copy too, so IndexedDB's, then the newer, stands.
  const storageRoot = '/libsdl';
  const keptPrefix = 'cloudhop-file:';
  const keptLimit = 512 * 1024;
  let owed = false;
  function syncStorage() {
    if (!state.storageReady) return;
    if (state.storageBusy) { owed = true; return; }
    state.storageBusy = true;
    Module.FS.syncfs(false, (err) => {
      if (err) state.storageError = String(err);
      state.storageCopies++;
      state.storageBusy = false;
      if (owed) { owed = false; syncStorage(); }
    });
  }
  function toBase64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  // Called by the game (StorageSync) after each durable write, before it goes on.
  function keepFile(path) {
    if (!state.storageReady || !path.startsWith(storageRoot + '/')) return;
    const key = keptPrefix + path;
    try {
      const bytes = Module.FS.readFile(path);
      if (bytes.length > keptLimit) throw new Error(bytes.length + ' bytes is more than localStorage should hold');
      localStorage.setItem(key, toBase64(bytes));
      state.kept++;
    } catch (err) {
      try { localStorage.removeItem(key); } catch (e) { /* no localStorage at all */ }
      state.errors.push('Cannot keep ' + path + ' at once (' + err + '); IndexedDB keeps it shortly');
    }
    syncStorage();
  }
  function restoreKeptFiles() {
    const FS = Module.FS;
    let keys = [];
    try {
      for (let i = 0; i < localStorage.length; i++) keys.push(localStorage.key(i));
    } catch (e) { return; }
    keys = keys.filter((k) => k && k.startsWith(keptPrefix + storageRoot + '/') && !k.includes('/../'));
    for (const key of keys) {
      const path = key.slice(keptPrefix.length);
      try {
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, fromBase64(localStorage.getItem(key)));
      } catch (err) {
        state.errors.push('Cannot restore ' + path + ': ' + err);
      }
    }
  }
  function mountStorage() {
    const FS = Module.FS;
    FS.mkdir(storageRoot);
    FS.mount(Module.IDBFS, {}, storageRoot);
    Module.addRunDependency('storage');
    FS.syncfs(true, (err) => {
      if (err) {
        // Private windows may refuse IndexedDB: the game still runs, and keeps nothing.
        state.storageError = String(err);
        state.errors.push('Stored progress is unavailable: ' + err);
      } else {
        restoreKeptFiles();
        state.storageReady = true;
      }
      Module.removeRunDependency('storage');
    });
  }
  // A tab going to the background may be closed without another word: finish the copies now.
  window.addEventListener('pagehide', syncStorage);
  // A hidden page is silent at once: the browser may run no frame that would tell the game, and
  // its sound would go on playing from the buffers it has.
  document.addEventListener('visibilitychange', () => {
    const ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (document.visibilityState === 'hidden') {
      syncStorage();
      if (ctx && ctx.state === 'running') ctx.suspend();
    } else {
      resumeAudio();
    }
  });

  // A phone held upright gets the "Turn your phone" card over the game (the stylesheet's rule, with
  // this same query), and the game pauses under it: it asks at every frame.
  const upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');

  function fetchInput() {
    if (!inputUrl) return;
    Module.addRunDependency('input');
    fetch(inputUrl).then((r) => {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.text();
    }).then((text) => {
      Module.FS.writeFile(inputFile, text);
    }).catch((err) => {
      state.errors.push('Cannot read the input file ' + inputUrl + ': ' + err);
    }).finally(() => Module.removeRunDependency('input'));
  }

  // Browsers keep sound off until the player touches the page or presses a key. SDL asks Emscripten
  // to resume on keydown, mousedown and touchstart; a phone may only allow it on the touch's end.
  function resumeAudio() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  for (const type of ['pointerdown', 'touchend', 'keydown']) {
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [mountStorage, fetchInput],
    print: (line) => { state.output.push(line); console.log(line); },
    printErr: (line) => { state.errors.push(line); console.warn(line); },
    // Everything was downloaded before the script ran (see load below): the runtime takes it from here.
    locateFile: (file) => new URL(file, window.location.href).href,
    getPreloadedPackage: () => downloaded.get('cloudhop.data').buffer,
    setStatus: (text) => { if (text) setStatus('Starting…'); },
    onAbort: (what) => { state.ended = { code: 6, aborted: String(what) }; showFailure('Cloudhop stopped: ' + what); },
    cloudhopFirstFrame: () => {
      state.firstFrameMs = performance.now();
      loadCard.hidden = true;
    },
    cloudhopEnded: (code, frames, drawn, seconds) => {
      if (params.has('dump')) {
        try { state.dump = JSON.parse(Module.FS.readFile(dumpFile, { encoding: 'utf8' })); } catch (e) { state.dump = null; }
      }
      if (params.has('record')) {
        try { state.record = Module.FS.readFile(recordFile, { encoding: 'utf8' }); } catch (e) { state.record = null; }
      }
      state.ended = { code, frames, drawn, seconds, fps: seconds > 0 ? drawn / seconds : 0, atMs: performance.now() };
      // A run refused before it drew anything (bad content, a level that is not there) says why on
      // the card instead of leaving "Starting…" up.
      if (code !== 0 && state.firstFrameMs === null) {
        const why = state.errors.length ? state.errors[state.errors.length - 1] : 'no message';
        loadTrack.hidden = true;
        setStatus('');
        showFailure('Cloudhop could not start (code ' + code + '): ' + why);
      }
    },
    cloudhopKept: keepFile,
    // A hidden page (another tab, a locked screen) is covered too: its frames, if the browser runs
    // any, step paused and draw nothing.
    cloudhopCovered: () => (state.covered = upright.matches || document.visibilityState === 'hidden'),
  };

  // The downloads, made by the page rather than the runtime so that the player sees how far they
  // are and what failed: the wasm and the data package are read as streams (each chunk moves the
  // bar), then the script runs with both already in memory. A file that fails (an error status, a
  // network error, or stallSeconds without a byte) stops the load with its name and a Retry button;
  // files already in are kept, so Retry fetches only what is missing. build.json, written with the
  // site, gives each file's size (a compressed response's length is not the size of what it reads).
  const stallSeconds = 20;
  const files = ['cloudhop.wasm', 'cloudhop.data', 'cloudhop.js'];
  const downloaded = new Map();
  const received = new Map();
  let sizes = {};
  let served = {}; // a file's name on the site when it is not its own (a content-hashed copy)
  const megabytes = (n) => (n / 1e6).toFixed(1);
  function showProgress() {
    const loaded = [...received.values()].reduce((a, n) => a + n, 0);
    const total = files.reduce((a, f) => a + (sizes[f] || 0), 0);
    const percent = total > 0 ? Math.min(100, Math.floor((loaded * 100) / total)) : 0;
    Object.assign(state.loading, { loaded, total, percent });
    loadFill.style.width = percent + '%';
    loadTrack.setAttribute('aria-valuenow', String(percent));
    setStatus(total > 0 ? megabytes(loaded) + ' / ' + megabytes(total) + ' MB · ' + percent + ' %'
                        : megabytes(loaded) + ' MB');
  }
  async function download(file, as) {
    const abort = new AbortController();
    let stalled = false;
    let timer = 0;
    const arm = () => {
      clearTimeout(timer);
      timer = setTimeout(() => { stalled = true; abort.abort(); }, stallSeconds * 1000);
    };
    arm();
    try {
      const response = await fetch(served[file] || file, { signal: abort.signal, cache: 'no-cache' });
      if (!response.ok) throw new Error((response.status + ' ' + response.statusText).trim());
      if (as === 'json') return await response.json();
      const reader = response.body.getReader();
      const chunks = [];
      let n = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        arm();
        chunks.push(value);
        n += value.length;
        received.set(file, n);
        showProgress();
      }
      const bytes = new Uint8Array(n);
      let at = 0;
      for (const c of chunks) { bytes.set(c, at); at += c.length; }
      return bytes;
    } catch (err) {
      received.delete(file);
      throw new Error(file + ' could not be downloaded (' +
                      (stalled ? 'no data for ' + stallSeconds + ' s' : err.message || String(err)) + ')');
    } finally {
      clearTimeout(timer);
    }
  }
  async function load() {
    state.loading.failed = null;
    state.loading.tries++;
    loadError.hidden = true;
    retryButton.hidden = true;
    setStatus('Loading…');
    try {
      if (!downloaded.has('build.json')) {
        const build = await download('build.json', 'json');
        sizes = (build && build.files) || {};
        served = (build && build.names) || {};
        downloaded.set('build.json', build);
      }
      const results = await Promise.allSettled(files.filter((f) => !downloaded.has(f)).map(
        (f) => download(f).then((bytes) => downloaded.set(f, bytes))));
      const failed = results.find((r) => r.status === 'rejected');
      if (failed) throw failed.reason;
    } catch (err) {
      state.loading.failed = err.message;
      showFailure(err.message + '. Check the connection, then try again.');
      retryButton.hidden = false;
      return;
    }
    showProgress();
    setStatus('Starting…');
    Module.wasmBinary = downloaded.get('cloudhop.wasm');
    const script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([downloaded.get('cloudhop.js')], { type: 'text/javascript' }));
    document.body.appendChild(script);
  }
  retryButton.addEventListener('click', load);
  load();
})();
