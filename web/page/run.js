// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// A run of the Calculate command: started by «<max> за T» on the search's
// worker, its reports (progress, plans written) shown as they come and the
// search's signs of life each second; its reply ends it (messages, insight,
// order, kept for the next visit). Стоп ends the search's worker at once:
// the fields keep the plan they show, its order comes at once from the
// documents' worker, its explanation from the explanations' worker.
import { call, startRunWorkers, workers } from './workers.js';
import {
  $, applicationTitle, field, fill, inputNames, inputTexts, resultNames, separator, setProgress, setStatus,
  shownTexts, showMessage, state, words,
} from './form.js';
import { saveLastScenario, saveResults } from './documents.js';
import { showInsight } from './insight.js';
import { offerOrder, showPlanBeside } from './order.js';

let runTimer = 0;

export function applyReport(report) {
  const { running } = state;
  if ('max' in report) setProgress(report.max, undefined);
  if ('position' in report) {
    setProgress(undefined, report.position);
    if (running) running.position = report.position;
  }
  if ('field' in report) {
    field(report.field).value = report.text;
    if (running && report.field.startsWith('NCount')) running.plan[Number(report.field.slice(6)) - 1] = report.text;
    if (running) showPlanBeside(null);
  }
}

function setRunning(on) {
  for (const name of inputNames()) field(name).disabled = on;
  for (const name of resultNames()) field(name).readOnly = on;
  $('Button2').disabled = on;
  $('stop').disabled = !on;
  for (const id of ['open', 'new']) $(id).disabled = on;
  $('form').classList.toggle('running', on);
  clearInterval(runTimer);
  if (on) runTimer = setInterval(showSearching, 1000);
  offerOrder();
}

// Signs of life while a search runs: how long, how far the first paper's
// quantities got and the best plan written so far.
function showSearching() {
  const { running } = state;
  if (!running) return;
  const bar = $('ProgressBar1');
  let text = fill(words().searching, {
    seconds: Math.round((performance.now() - running.started) / 1000),
    paper: state.paperNames[0],
    position: bar.dataset.position || '0',
    maximum: bar.dataset.max || String(bar.max),
  });
  if (running.plan.every((x) => x !== null)) {
    text += fill(words().searchingPlan, { plan: running.plan.join(', '), total: field('total').value });
  }
  setStatus(text, false);
}

// A run's plan now in the result fields: the plan shown (with the texts it
// belongs to), kept across a reload with its insight.
function finishRun(reply, stopped, snapshot = shownTexts()) {
  // The result fields and the bar already show what the run wrote (its
  // reports come before its reply); a field it never wrote keeps its text,
  // as in the window.
  state.lastRun = reply;
  state.shown = reply.order ? { fields: snapshot, stopped } : null;
  showInsight(reply);
  if (reply.order) showPlanBeside(reply.order);
  saveResults();
  offerOrder();
}

// The field whose text did not convert: marked, and focused once the
// error box is closed (the box's text is the window's); typing clears it.
function markField(name) {
  const input = name && field(name);
  if (!input) return;
  input.classList.add('invalid');
  input.setAttribute('aria-invalid', 'true');
  $('message').addEventListener('close', () => input.focus(), { once: true });
  input.addEventListener('input', () => {
    input.classList.remove('invalid');
    input.removeAttribute('aria-invalid');
  }, { once: true });
}

export async function calculate() {
  if (state.running || !state.table) return;
  startRunWorkers();
  const texts = inputTexts();
  state.running = { plan: [null, null, null], position: 0, texts, started: performance.now() };
  // A stopped plan's explanation still being worked out is not waited for.
  if (workers.explain.busy) workers.explain.restart();
  state.shown = null;
  setStatus('', false);
  saveLastScenario();
  setRunning(true);
  const reply = await workers.search.call('run', { separator, fields: texts });
  if (!state.running || !reply) return;  // stopped: the stopped run's explanation answers instead
  state.running = null;
  finishRun(reply, false);
  setRunning(false);
  if (reply.words && reply.words.stopped) setStatus(reply.words.stopped, true);
  if (reply.message) showMessage(reply.message.caption, reply.message.text);
  if (reply.error) {
    markField(reply.error.field);
    showMessage(applicationTitle(), reply.error.shown);
  }
  if (reply.internal) showMessage(applicationTitle(), reply.internal);
}

export async function stop() {
  const kept = state.running;
  if (!kept) return;
  state.running = null;
  workers.search.restart();
  const snapshot = shownTexts();
  setRunning(false);
  const plan = kept.plan.every((x) => x !== null) ? kept.plan.map((x) => Number(x)) : null;
  if (!plan) {
    setStatus(words().stoppedNoPlan, true);
    return;
  }
  setStatus(words().stopped, true);
  const request = { separator, fields: kept.texts, stopped: { plan, x1: kept.position } };
  const quick = await call('run', { ...request, insight: false });
  if (!quick || state.running) return;
  if (quick.order) finishRun(quick, true, snapshot);
  const reply = await workers.explain.call('run', request);
  if (!reply || state.running || state.lastRun !== quick) return;
  // The stopped run's own fields stay as they were shown.
  finishRun(reply, true, snapshot);
  if (reply.words && reply.words.stopped) setStatus(reply.words.stopped, true);
}
