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
// function given to startWorkers.

export const workers = {};
let nextId = 1;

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
  constructor(onReport, onFailure) {
    this.onReport = onReport;
    this.onFailure = onFailure;
    this.pending = new Map();  // request id -> resolve
    this.busy = 0;
    this.start();
  }

  start() {
    this.worker = new Worker('worker.js');
    this.worker.onmessage = (event) => {
      const message = event.data;
      if (message.type === 'report') {
        this.onReport(message.report);
      } else if (message.type === 'reply') {
        const resolve = this.pending.get(message.id);
        this.pending.delete(message.id);
        --this.busy;
        if (resolve) resolve(message.reply);
      } else if (message.type === 'failed') {
        this.onFailure(message.reason);
      }
    };
    this.worker.onerror = (event) => this.onFailure(event.message || 'worker.js');
    const worker = this.worker;
    compiledModule().then((module) => worker.postMessage({ type: 'module', module }));
  }

  call(name, request) {
    const id = nextId++;
    ++this.busy;
    return new Promise((resolve) => {
      this.pending.set(id, resolve);
      this.worker.postMessage({ id, call: name, request });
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

let handlers = null;
export function startWorkers(onReport, onFailure) {
  handlers = [onReport, onFailure];
  for (const name of ['docs', 'search', 'explain']) workers[name] = new PageWorker(onReport, onFailure);
}

// The journal's worker, started at its first call: its module does not
// compile beside the others while the page opens.
export function journalWorker() {
  if (!workers.journal) workers.journal = new PageWorker(...handlers);
  return workers.journal;
}

// A call on the documents' worker.
export function call(name, request) { return workers.docs.call(name, request); }
