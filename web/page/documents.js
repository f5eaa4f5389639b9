// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Scenario documents and what the browser keeps: open a .gazety file
// (the module's reader, refused in the window's words), save one (the
// module's writer, downloaded), «Новый сценарий» (asked first), the
// renamed papers, and in the browser's storage the last scenario typed and
// the last run's results, plan and insight for the next visit.
import { call } from './workers.js';
import {
  $, applicationTitle, field, fill, inputNames, inputTexts, resultNames, separator, setDefaults, setProgress, setStatus,
  showMessage, showPaperNames, state, words,
} from './form.js';
import { showInsight } from './insight.js';
import { offerOrder, showPlanBeside } from './order.js';

const STORAGE_KEY = 'gazety.scenario';
const RESULTS_KEY = 'gazety.results';

export function saveLastScenario() {
  try { localStorage.setItem(STORAGE_KEY, JSON.stringify(inputTexts())); } catch (full) { /* storage off */ }
}

export function restoreLastScenario() {
  let saved = null;
  try { saved = JSON.parse(localStorage.getItem(STORAGE_KEY)); } catch (bad) { saved = null; }
  if (!saved || typeof saved !== 'object') return;
  for (const name of inputNames()) if (typeof saved[name] === 'string') field(name).value = saved[name];
  state.table.paperFields.forEach((name, k) => { if (typeof saved[name] === 'string') state.paperNames[k] = saved[name]; });
  showPaperNames();
}

// The last run's results, its plan and insight, kept for the next visit
// (the insight left off where it would not fit the storage).
export function saveResults() {
  const results = {};
  for (const name of resultNames()) results[name] = field(name).value;
  const bar = $('ProgressBar1');
  const kept = { results, max: bar.dataset.max, position: bar.dataset.position, shown: state.shown,
    reply: state.lastRun, status: $('status').textContent, stopped: $('status').classList.contains('stopped') };
  try {
    localStorage.setItem(RESULTS_KEY, JSON.stringify(kept));
  } catch (full) {
    try {
      kept.reply = state.lastRun && { order: state.lastRun.order };
      localStorage.setItem(RESULTS_KEY, JSON.stringify(kept));
    } catch (off) { /* storage off */ }
  }
}

export function restoreResults() {
  let kept = null;
  try { kept = JSON.parse(localStorage.getItem(RESULTS_KEY)); } catch (bad) { kept = null; }
  if (!kept || typeof kept !== 'object' || !kept.results) return;
  for (const name of resultNames()) if (typeof kept.results[name] === 'string') field(name).value = kept.results[name];
  setProgress(Number(kept.max) || 50, Number(kept.position) || 0);
  state.shown = kept.shown || null;
  state.lastRun = kept.reply || null;
  if (typeof kept.status === 'string') setStatus(kept.status, kept.stopped);
  if (state.lastRun && state.lastRun.order) showPlanBeside(state.lastRun.order);
}

// The run's plan and results forgotten (a new or opened scenario).
function forgetRun() {
  state.lastRun = null;
  state.shown = null;
  showInsight(null);
  $('plan-beside').hidden = true;
  try { localStorage.removeItem(RESULTS_KEY); } catch (off) { /* storage off */ }
  offerOrder();
}

export async function openScenario(file) {
  // More than the limit is refused by the module's reader: it gets no more
  // than one byte beyond it.
  const bytes = new Uint8Array(await file.slice(0, state.table.scenarioFileLimit + 1).arrayBuffer());
  const text = new TextDecoder('utf-8', { fatal: false }).decode(bytes);
  const reply = await call('parse', { text, file: file.name, separator });
  if (!reply) return;
  if (reply.error) {
    showMessage(words().programName, reply.error);
    return;
  }
  // Fields the file does not name get their start-up texts.
  setDefaults();
  for (const [name, value] of reply.assignments) {
    const paper = state.table.paperFields.indexOf(name);
    if (paper >= 0) state.paperNames[paper] = value;
    else field(name).value = value;
  }
  showPaperNames();
  state.fileName = file.name;
  forgetRun();
  setStatus(fill(words().opened, { file: file.name }), false);
  saveLastScenario();
}

export async function saveScenario() {
  const name = state.fileName.endsWith('.gazety') ? state.fileName : `${state.fileName}.gazety`;
  const reply = await call('write', { separator, fields: inputTexts(), file: name });
  if (!reply) return;
  if (reply.error) {
    showMessage(words().programName, reply.error);
    return;
  }
  const blob = new Blob([reply.text], { type: 'application/x-gazety-scenario' });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// «Новый сценарий»: asks first, as the fields and the kept scenario go.
export function newScenario() {
  if (!confirm(words().newScenarioQuestion)) return;
  setDefaults();
  state.fileName = words().fileName;
  forgetRun();
  setStatus('', false);
  saveLastScenario();
}

// A paper's own name, as the window's «Названия газет…» renames it; kept in
// the scenario (a saved file names the renamed papers) and used by the
// explanation and the order.
export async function renamePaper(k) {
  const name = prompt(`${state.table.captions.paper} ${k + 1}:`, state.paperNames[k]);
  if (name === null || name === state.paperNames[k]) return;
  const reply = await call('paperName', { paper: k + 1, name });
  if (!reply) return;
  if (reply.problem) {
    showMessage(applicationTitle(), reply.problem);
    return;
  }
  state.paperNames[k] = name;
  showPaperNames();
  saveLastScenario();
  offerOrder();
}
