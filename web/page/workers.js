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
// function given to startWorkers. The documents' worker, which compiles
// the module for all, starts as the page begins to be read (page/early.js);
// the search's and the explanations' once the page has opened.

export const workers = {};
let nextId = 1;

// Where the workers' reports and a module that cannot load go: the page's
// own functions once startWorkers has them; a failure before that waits
// for them.
let onReport = () => {};
let earlyFailure = null;
let onFailure = (reason) => { if (earlyFailure === null) earlyFailure = reason; };

// The module is compiled once, by the documents' worker (a worker is not
// slowed by the page's own work as it opens), and handed to each other
// worker (compiling it in each of four workers was most of the time the
// page took to open). Null when it could not be compiled: each worker then
// loads it itself and reports what went wrong.
let compiledBy;
const compiled = new Promise((resolve) => { compiledBy = resolve; });

class PageWorker {
  // `compiles`: this worker compiles the module for all (worker.js knows
  // it by its name).
  constructor(compiles = false) {
    this.pending = new Map();  // request id -> resolve
    this.busy = 0;
    this.compiles = compiles;
    this.start();
  }

  start() {
    // The documents' worker may have been started as the page began to be
    // read (page/early.js); what it said before now is heard now.
    const early = this.compiles && self.gazetyEarly ? self.gazetyEarly : null;
    if (early && early.worker) {
      this.worker = early.worker;
      early.worker = null;
    } else {
      this.worker = this.compiles ? new Worker('worker.js', { name: 'compiles' }) : new Worker('worker.js');
    }
    const said = early ? early.said.splice(0) : [];
    this.worker.onmessage = (event) => this.heard(event.data);
    this.worker.onerror = (event) => this.failed(event.message || 'worker.js');
    for (const event of said) {
      if (event.type === 'message') this.heard(event.data);
      else this.failed(event.message || 'worker.js');
    }
    if (this.compiles) return;
    const worker = this.worker;
    compiled.then((module) => worker.postMessage({ type: 'module', module }));
  }

  heard(message) {
    if (message.type === 'report') {
      onReport(message.report);
    } else if (message.type === 'reply') {
      const resolve = this.pending.get(message.id);
      this.pending.delete(message.id);
      --this.busy;
      if (resolve) resolve(message.reply);
    } else if (message.type === 'compiled') {
      compiledBy(message.module);
    } else if (message.type === 'failed') {
      this.failed(message.reason);
    }
  }

  failed(reason) {
    if (this.compiles) compiledBy(null);
    onFailure(reason);
  }

  // `rows`: the journal's days as JSON text, the request's "rows" (one
  // string crosses to the worker at once, thousands of days as objects
  // would be copied one by one), or storedDays.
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

// The documents' worker, which compiles the module, as the page begins to
// load (page/boot.js): its first answer, the field table, is what the page
// waits for to show anything.
export function startDocs() {
  if (!workers.docs) workers.docs = new PageWorker(true);
}

// Reports and failures from now on go to the page's functions (a failure
// already reported at once).
export function startWorkers(report, failure) {
  onReport = report;
  onFailure = failure;
  if (earlyFailure !== null) failure(earlyFailure);
  startDocs();
}

// The search's and the explanations' workers, once the page has shown what
// it opens with (or at the first run, if that comes sooner): two more
// modules starting up would slow the opening on a phone's few cores.
export function startRunWorkers() {
  for (const name of ['search', 'explain']) if (!workers[name]) workers[name] = new PageWorker();
}

// The journal's worker, started at its first call: its module does not
// compile beside the others while the page opens.
export function journalWorker() {
  if (!workers.journal) workers.journal = new PageWorker();
  return workers.journal;
}

// A call's days read by the worker itself from the browser's store (the
// journal's database) rather than sent as JSON text.
export const storedDays = { stored: true };

// A call on the documents' worker.
export function call(name, request, rows) { return workers.docs.call(name, request, rows); }
