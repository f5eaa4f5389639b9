// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// One of the page's workers: loads the WebAssembly module and runs one
// request at a time on it, so the page never waits for a search. While a
// run goes on, every plan written and the progress bar (at most every
// 30 ms, and its last step before the plan that follows) go to the page as
// they come. A module that cannot load is reported once ("failed"). The
// module is compiled once, by the worker named "compiles" (the documents'
// worker, page/workers.js), which sends it to the page for the others.
'use strict';

// The compile starts before the module's script is read.
function compileHere() {
  const fetched = () => fetch('gazety_web.wasm').then((r) => {
    if (!r.ok) throw new Error(`gazety_web.wasm: ${r.status}`);
    return r;
  });
  return (WebAssembly.compileStreaming
    ? fetched().then((r) => WebAssembly.compileStreaming(r))
    : Promise.reject(new Error('no compileStreaming')))
    .catch(() => fetched().then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
}
const compiledHere = self.name === 'compiles' ? compileHere().catch(() => null) : null;

// The decimal separator of the browser's locale, as the window follows the
// system's: worked out here, off the page's thread (the locale's data take
// a while to load on a phone), for the field table, whose reply gives it to
// the page.
function localeSeparator() {
  return new Intl.NumberFormat(navigator.language).formatToParts(1.5)
    .find((part) => part.type === 'decimal')?.value || '.';
}
const separatorHere = compiledHere ? localeSeparator() : null;

importScripts('gazety_web.js', 'page/early.js');

// The journal's days as JSON rows, read from the browser's store here when
// the page asks (storedDays in page/workers.js); null when they cannot be
// read. The database is closed again at once: nothing here holds up its
// deletion or upgrade.
async function storedRows() {
  try {
    const database = await gazetyEarly.openJournal();
    try {
      const read = database.transaction(gazetyEarly.journalStore, 'readonly').objectStore(gazetyEarly.journalStore).getAll();
      const days = await new Promise((resolve, reject) => {
        read.onsuccess = () => resolve(read.result);
        read.onerror = () => reject(read.error);
      });
      return gazetyEarly.rowsText(days);
    } finally {
      database.close();
    }
  } catch (unread) {
    return null;
  }
}

let lastPositionPost = 0;
let heldPosition = null;

function flushPosition() {
  if (heldPosition === null) return;
  postMessage({ type: 'report', report: { position: heldPosition } });
  heldPosition = null;
}

function onReport(json) {
  const report = JSON.parse(json);
  if ('position' in report) {
    heldPosition = report.position;
    const now = Date.now();
    if (now - lastPositionPost >= 30) {
      lastPositionPost = now;
      flushPosition();
    }
    return;
  }
  flushPosition();
  postMessage({ type: 'report', report });
}

let failed = false;
function fail(reason) {
  if (failed) return;
  failed = true;
  postMessage({ type: 'failed', reason: String(reason) });
}

// The module compiled here, or sent by the page (null when it could not be
// compiled: then it is loaded here, and what goes wrong is reported).
let given;
const compiledModule = compiledHere
  ? compiledHere.then((module) => {
    postMessage({ type: 'compiled', module });
    return module;
  })
  : new Promise((resolve) => { given = resolve; });
const ready = compiledModule.then((compiled) => GazetyModule({
  onReport,
  onAbort: fail,
  ...(compiled ? {
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled), fail);
      return {};
    },
  } : {}),
}));
ready.catch(fail);
const calls = {
  fields: 'gazety_fields',
  run: 'gazety_run',
  parse: 'gazety_parse_scenario',
  write: 'gazety_write_scenario',
  paperName: 'gazety_paper_name',
  journalRead: 'gazety_journal_read',
  journalWrite: 'gazety_journal_write',
  journalFill: 'gazety_journal_fill',
  journalPlan: 'gazety_journal_plan',
};

// The request's JSON text; the journal's days may come apart as JSON text
// of their own (page/workers.js), its "rows".
function requestText(request, rows) {
  const rest = JSON.stringify(request);
  if (rows === undefined) return rest;
  return rest === '{}' ? `{"rows":${rows}}` : `{"rows":${rows},${rest.slice(1)}`;
}

onmessage = async (event) => {
  if (event.data.type === 'module') {
    given(event.data.module);
    return;
  }
  const { id, call, request } = event.data;
  let { rows } = event.data;
  let module;
  try {
    module = await ready;
  } catch (reason) {
    fail(reason);
    return;
  }
  if (rows && rows.stored) {
    rows = await storedRows();
    if (rows === null) {
      postMessage({ type: 'reply', id, reply: { storedUnread: true } });
      return;
    }
  }
  lastPositionPost = 0;
  heldPosition = null;
  const asked = call === 'fields' && !request.separator ? { ...request, separator: separatorHere || localeSeparator() } : request;
  const reply = module.ccall(calls[call], 'string', ['string'], [requestText(asked, rows)]);
  flushPosition();
  postMessage({ type: 'reply', id, reply: JSON.parse(reply) });
};
