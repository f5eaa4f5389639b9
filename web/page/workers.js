// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The page's workers (each runs web/worker.js with its own module), so
// nothing waits behind a search or an explanation: `search` runs the
// Calculate command (ended and started afresh by Стоп), `explain` explains
// a stopped plan (ended when a new run starts), `docs` answers the field
// table, the scenario files, the papers' names and the order of a stopped
// plan at once. A call is a promise of the module's JSON reply; a call
// whose worker was ended gets null. Reports of a running search go to the
// function given to startWorkers.

export const workers = {};
let nextId = 1;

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

export function startWorkers(onReport, onFailure) {
  for (const name of ['docs', 'search', 'explain']) workers[name] = new PageWorker(onReport, onFailure);
}

// A call on the documents' worker.
export function call(name, request) { return workers.docs.call(name, request); }
