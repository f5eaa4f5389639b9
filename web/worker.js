// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The page's worker: loads the WebAssembly module and runs one request at a
// time on it, so the page never waits for a search. While a run goes on,
// every plan written and the progress bar (at most every 30 ms, and its
// last step before the plan that follows) go to the page as they come.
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

const ready = GazetyModule({ onReport });
const calls = {
  fields: 'gazety_fields',
  run: 'gazety_run',
  parse: 'gazety_parse_scenario',
  write: 'gazety_write_scenario',
  paperName: 'gazety_paper_name',
};

onmessage = async (event) => {
  const { id, call, request } = event.data;
  const module = await ready;
  lastPositionPost = 0;
  heldPosition = null;
  const reply = module.ccall(calls[call], 'string', ['string'], [JSON.stringify(request)]);
  flushPosition();
  postMessage({ type: 'reply', id, reply: JSON.parse(reply) });
};
