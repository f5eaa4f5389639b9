// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The page's start and its events. Every figure, word, limit and rule
// comes from the WebAssembly module (through the workers, page/workers.js);
// the form (page/form.js) lays the fields out, a run (page/run.js) shows
// what the search reports, the insight (page/insight.js, page/charts.js),
// the scenario documents and what the browser keeps (page/documents.js)
// the order (page/order.js) and the seller's journal (page/journal.js) do
// the rest.
import { fieldTable, whenIdle } from './page/boot.js';
import { startRunWorkers, startWorkers } from './page/workers.js';
import { $, buildForm, field, inputNames, setDefaults, state, useSeparator } from './page/form.js';
import { applyReport, calculate, stop } from './page/run.js';
import { showInsight } from './page/insight.js';
import {
  newScenario, openScenario, renamePaper, restoreLastScenario, restoreResults, saveLastScenario, saveScenario,
} from './page/documents.js';
import { buildOrder, copyOrder, offerOrder } from './page/order.js';
import { startJournal } from './page/journal.js';

// The page without its module (gazety_web.wasm missing, cut short or not
// WebAssembly): the message in the page says so; no half-built form.
function moduleFailed() {
  if (document.body.dataset.ready === 'true') return;
  document.body.dataset.ready = 'failed';
  $('form').hidden = true;
  $('journal').hidden = true;
  $('load-failed').hidden = false;
}

async function main() {
  startWorkers(applyReport, moduleFailed);
  state.table = await fieldTable;
  if (!state.table || !state.table.fields) return;
  useSeparator(state.table.separator);
  state.fileName = state.table.words.fileName;
  buildForm(renamePaper);
  setDefaults();
  restoreLastScenario();
  restoreResults();
  showInsight(state.lastRun);
  offerOrder();
  $('form').setAttribute('aria-busy', 'false');
  document.body.dataset.ready = 'true';
  // The search's workers once the page has opened and its thread is idle
  // (a run started sooner starts them itself).
  const runWorkersSoon = () => whenIdle(startRunWorkers, 2000);
  startJournal().then(runWorkersSoon, runWorkersSoon);
  $('Button2').addEventListener('click', calculate);
  $('stop').addEventListener('click', stop);
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && state.running) {
      event.preventDefault();
      stop();
    }
  });
  $('open').addEventListener('click', () => $('file').click());
  $('file').addEventListener('change', () => {
    const file = $('file').files[0];
    $('file').value = '';
    if (file) openScenario(file);
  });
  $('save').addEventListener('click', saveScenario);
  $('new').addEventListener('click', newScenario);
  $('copy').addEventListener('click', copyOrder);
  $('print').addEventListener('click', () => window.print());
  window.addEventListener('beforeprint', buildOrder);
  for (const name of inputNames()) field(name).addEventListener('change', saveLastScenario);
  $('form').addEventListener('input', offerOrder);
  // The charts are drawn at the width they are shown.
  $('details').addEventListener('toggle', () => { if ($('details').open) showInsight(state.lastRun); });
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(() => { /* the page works without it */ });
  }
}

main();
