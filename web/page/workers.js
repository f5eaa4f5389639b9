// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The page's workers (each runs web/worker.js with its own module), so
// nothing waits behind a search or an explanation: `search` runs the
// Calculate command (ended and started afresh by Стоп), `explain` explains
// a stopped plan (ended when a new run starts), `journal` works out the
// journal's plans (tomorrow's order, the week), `docs` answers the field
// table, the scenario files, the papers' names and the order of a stopped
// plan at once. A call is a promise of the module's JSON reply; a call
// whose worker was ended gets null. Reports of a running search go to the
// function given to startWorkers. The module's compile and the documents'
// worker start as the page begins to load (page/boot.js), before the rest
// of its scripts are in.

export const workers = {};
let nextId = 1;

// Where the workers' reports and a module that cannot load go: the page's
// own functions once startWorkers has them; a failure before that waits
// for them.
let onReport = () => {};
let earlyFailure = null;
let onFailure = (reason) => { if (earlyFailure === null) earlyFailure = reason; };

// The module is compiled once, here, and each worker is handed the compiled
// WebAssembly.Module (compiling it in each of four workers was most of the
// time the page took to open). Null when it cannot be compiled here: the
// worker then loads it itself and reports what went wrong.
let compiled = null;
function compiledModule() {
  if (!compiled) {
    const fetched = () => fetch('gazety_web.wasm').then((r) => {
      if (!r.ok) throw new Error(`gazety_web.wasm: ${r.status}`);
      return r;
    });
    compiled = (WebAssembly.compileStreaming
      ? fetched().then((r) => WebAssembly.compileStreaming(r))
      : Promise.reject(new Error('no compileStreaming')))
      .catch(() => fetched().then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)))
      .catch(() => null);
  }
  return compiled;
}

class PageWorker {
  constructor() {
    this.pending = new Map();  // request id -> resolve
    this.busy = 0;
    this.start();
  }

  start() {
    this.worker = new Worker('worker.js');
    this.worker.onmessage = (event) => {
      const message = event.data;
      if (message.type === 'report') {
        onReport(message.report);
      } else if (message.type === 'reply') {
        const resolve = this.pending.get(message.id);
        this.pending.delete(message.id);
        --this.busy;
        if (resolve) resolve(message.reply);
      } else if (message.type === 'failed') {
        onFailure(message.reason);
      }
    };
    this.worker.onerror = (event) => onFailure(event.message || 'worker.js');
    const worker = this.worker;
    compiledModule().then((module) => worker.postMessage({ type: 'module', module }));
  }

  // `rows`: the journal's days as JSON text, the request's "rows" (one
  // string crosses to the worker at once, thousands of days as objects
  // would be copied one by one).
  call(name, request, rows) {
    const id = nextId++;
    ++this.busy;
    return new Promise((resolve) => {
      this.pending.set(id, resolve);
      this.worker.postMessage({ id, call: name, request, rows });
    });
  }

  // Ends what it is doing; every call waiting gets null.
  restart() {
    this.worker.terminate();
    for (const resolve of this.pending.values()) resolve(null);
    this.pending.clear();
    this.busy = 0;
    this.start();
  }
}

// The documents' worker, with the module's compile, as the page begins to
// load (page/boot.js): its first answer, the field table, is what the page
// waits for to show anything.
export function startDocs() {
  if (!workers.docs) workers.docs = new PageWorker();
}

// The search's and the explanations' workers; reports and failures from now
// on go to the page's functions (a failure already reported at once).
export function startWorkers(report, failure) {
  onReport = report;
  onFailure = failure;
  if (earlyFailure !== null) failure(earlyFailure);
  startDocs();
  for (const name of ['search', 'explain']) workers[name] = new PageWorker();
}

// The journal's worker, started at its first call: its module does not
// compile beside the others while the page opens.
export function journalWorker() {
  if (!workers.journal) workers.journal = new PageWorker();
  return workers.journal;
}

// A call on the documents' worker.
export function call(name, request, rows) { return workers.docs.call(name, request, rows); }
