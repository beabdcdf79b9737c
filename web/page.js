'use strict';
// The page around the game's WebAssembly: its command line from the address, lasting storage on
// IndexedDB, sound that starts on the first touch or key, and a small status record the browser
// test (and anyone at the console) can read as window.cloudhop.
//
// Address keys (all optional): level=NAME or scene=NAME, seed=N, frames=N, input=FILE (an input file
// on this site, same format as the desktop's --input), hash (print the end state's hash), dump (keep
// the end state as JSON in window.cloudhop.dump), mute. Nothing else in the address reaches the game.
(function () {
  const params = new URLSearchParams(window.location.search);
  const canvas = document.getElementById('canvas');
  const statusLine = document.getElementById('status');
  const state = {
    firstFrameMs: null, // since the page began loading
    ended: null,        // {code, frames, drawn, seconds, fps} once a counted run is over
    output: [],         // the game's standard output, line by line
    errors: [],         // and its log
    dump: null,
    storageReady: false,
    storageBusy: false, // a copy to IndexedDB is running or owed
    storageCopies: 0,
    storageError: null,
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

  // Only a file of this site: an address elsewhere cannot feed the game's input.
  let inputUrl = null;
  if (params.has('input')) {
    const url = new URL(params.get('input'), window.location.href);
    if (url.origin === window.location.origin) inputUrl = url.href; else refuse('input');
  }
  const inputFile = '/tmp/cloudhop-input.txt';
  if (inputUrl) args.push('--input', inputFile);

  function setStatus(text) {
    statusLine.textContent = text || '';
    statusLine.hidden = !text;
  }

  // SDL keeps the player's folder under /libsdl (its preference path); mounting IndexedDB there
  // keeps progress and settings between visits. The game asks for a copy after every kept write.
  const storageRoot = '/libsdl';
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
        state.storageReady = true;
      }
      Module.removeRunDependency('storage');
    });
  }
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
    setStatus: (text) => setStatus(text ? text.replace(/\(.*\)/, '').trim() || 'Loading…' : ''),
    onAbort: (what) => { state.ended = { code: 6, aborted: String(what) }; setStatus('Cloudhop stopped: ' + what); },
    cloudhopFirstFrame: () => {
      state.firstFrameMs = performance.now();
      setStatus('');
    },
    cloudhopEnded: (code, frames, drawn, seconds) => {
      if (params.has('dump')) {
        try { state.dump = JSON.parse(Module.FS.readFile(dumpFile, { encoding: 'utf8' })); } catch (e) { state.dump = null; }
      }
      state.ended = { code, frames, drawn, seconds, fps: seconds > 0 ? drawn / seconds : 0 };
    },
    cloudhopSyncStorage: syncStorage,
  };
})();
