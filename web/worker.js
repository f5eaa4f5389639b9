// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// One of the page's workers: loads the WebAssembly module and runs one
// request at a time on it, so the page never waits for a search. While a
// run goes on, every plan written and the progress bar (at most every
// 30 ms, and its last step before the plan that follows) go to the page as
// they come. A module that cannot load is reported once ("failed"). The
// module comes compiled from the page (page/workers.js).
'use strict';
importScripts('gazety_web.js');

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

// The page sends the module compiled once for all its workers (null when
// it could not compile it: then it is loaded here).
let given;
const compiledModule = new Promise((resolve) => { given = resolve; });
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
  const { id, call, request, rows } = event.data;
  let module;
  try {
    module = await ready;
  } catch (reason) {
    fail(reason);
    return;
  }
  lastPositionPost = 0;
  heldPosition = null;
  const reply = module.ccall(calls[call], 'string', ['string'], [requestText(request, rows)]);
  flushPosition();
  postMessage({ type: 'reply', id, reply: JSON.parse(reply) });
};
