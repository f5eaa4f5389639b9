// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own code: builds the window's fields from the module's field
// table, runs the Calculate command in the worker (worker.js) and shows what
// it reports, the window's messages, the plan's insight, and the scenario
// documents (open, save, the last one kept in the browser's storage), the
// copied and the printed order. Every figure and every Russian text of the
// results comes from the module; this file only lays them out.
'use strict';

// The window's captions around the fields (its form description).
const CAPTIONS = {
  price: 'цена', demand: 'спрос', pok: 'покупка', prod: 'продажа', muk: 'сдача',
  level: 'штук', days: 'дней', quantity: 'закупок/д', profit: 'прибыль <max>',
};
const STORAGE_KEY = 'gazety.scenario';
const RESULTS_KEY = 'gazety.results';
const PLAN_DAY_CHART_WIDTH = 720;
// Chart text in CSS pixels: the charts are drawn at the width they are
// shown (a phone's 340 px and a desktop's 720 alike), so this is what the
// reader sees.
const CHART_FONT = 12;

// The decimal separator of the browser's locale, as the window follows the
// system's.
const separator = new Intl.NumberFormat(navigator.language).formatToParts(1.5)
  .find((part) => part.type === 'decimal')?.value || '.';

const $ = (id) => document.getElementById(id);
let table = null;           // the module's field table and fixed texts
let paperNames = [];        // the papers' own names (table.paperFields), start-up: table.papers
let nextId = 1;
let running = null;         // the run going on: { plan, position, texts, started }
let lastRun = null;         // the last finished or stopped run's reply
let shown = null;           // the plan the result fields show: { fields, stopped }
let runTimer = 0;
let fileName = 'сценарий.gazety';

// ---- the workers ----------------------------------------------------------

// Three workers, each with its own module, so nothing waits behind a
// search or an explanation: `search` runs the Calculate command (ended and
// started afresh by Стоп), `explain` explains a stopped plan (ended when a
// new run starts), `docs` answers the field table, the scenario files, the
// papers' names and the order of a stopped plan at once.
const workers = {};

class PageWorker {
  constructor(onFailure) {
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
        applyReport(message.report);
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

function startWorkers(onFailure) {
  for (const name of ['docs', 'search', 'explain']) workers[name] = new PageWorker(onFailure);
}

function call(name, request) { return workers.docs.call(name, request); }

// ---- the fields -----------------------------------------------------------

function field(name) { return $(name); }
function inputNames() { return table.fields.filter((f) => isInput(f.kind)).map((f) => f.name); }
function resultNames() { return table.fields.filter((f) => !isInput(f.kind)).map((f) => f.name); }
function isInput(kind) { return ['share', 'price', 'level', 'days'].includes(kind); }

function makeInput(row, label) {
  const input = document.createElement('input');
  input.id = row.name;
  input.name = row.name;
  input.autocomplete = 'off';
  input.spellcheck = false;
  // Whole numbers get the digit keyboard, prices and results the one with
  // the decimal separator.
  input.inputMode = row.kind === 'level' || row.kind === 'days' || row.kind === 'quantity' ? 'numeric' : 'decimal';
  input.setAttribute('aria-label', label);
  return input;
}

function buildForm() {
  const byName = new Map(table.fields.map((f) => [f.name, f]));
  const find = (kind, paper, row = 0, price = null) => table.fields.find((f) =>
    f.kind === kind && f.paper === paper && f.row === row && (price === null || f.name.startsWith(price)));
  const papers = $('papers');
  table.papers.forEach((paperName, k) => {
    const paper = k + 1;
    const section = document.createElement('section');
    section.className = 'paper';
    section.setAttribute('aria-label', paperName);
    section.innerHTML = `<h2><button type="button" class="paper-name"></button></h2><div class="block"><div class="prices"><h3></h3></div>
      <div class="demand"><h3></h3><table><thead><tr><th></th><th></th></tr></thead><tbody></tbody></table></div></div>
      <div class="results"><div></div><div></div></div>`;
    const rename = section.querySelector('h2 button');
    rename.title = 'переименовать газету';
    rename.addEventListener('click', () => renamePaper(k));
    const [priceHeading, demandHeading] = section.querySelectorAll('h3');
    priceHeading.textContent = CAPTIONS.price;
    demandHeading.textContent = CAPTIONS.demand;
    const prices = section.querySelector('.prices');
    for (const member of ['pok', 'prod', 'muk']) {
      const row = find('price', paper, 0, member);
      const label = document.createElement('label');
      label.htmlFor = row.name;
      label.textContent = CAPTIONS[member];
      prices.append(label, makeInput(row, `${paperName}, ${CAPTIONS[member]}`));
    }
    const [levelHead, daysHead] = section.querySelectorAll('th');
    levelHead.textContent = CAPTIONS.level;
    daysHead.textContent = CAPTIONS.days;
    const body = section.querySelector('tbody');
    for (let i = 1; i <= 6; ++i) {
      const tr = document.createElement('tr');
      for (const kind of ['level', 'days']) {
        const td = document.createElement('td');
        td.append(makeInput(find(kind, paper, i), `${paperName}, спрос ${i}: ${CAPTIONS[kind]}`));
        tr.append(td);
      }
      body.append(tr);
    }
    const [quantityCell, profitCell] = section.querySelectorAll('.results > div');
    for (const [cell, kind] of [[quantityCell, 'quantity'], [profitCell, 'profit']]) {
      const row = find(kind, paper);
      const label = document.createElement('label');
      label.htmlFor = row.name;
      label.textContent = CAPTIONS[kind];
      if (kind === 'profit') label.className = 'profit-caption';
      cell.append(label, makeInput(row, `${paperName}, ${CAPTIONS[kind]}`));
    }
    papers.append(section);
  });
  field('slu4ij').setAttribute('aria-label', 'в отсутствии любимой газеты покупаяют другую с вер-стью, %');
  if (!byName.has('total')) throw new Error('no total field');
}

function setDefaults() {
  for (const f of table.fields) field(f.name).value = f.text;
  paperNames = [...table.papers];
  showPaperNames();
  setProgress(50, 0);
}

function showPaperNames() {
  document.querySelectorAll('section.paper').forEach((section, k) => {
    section.querySelector('h2 button').textContent = paperNames[k];
    section.setAttribute('aria-label', paperNames[k]);
  });
}

// A paper's own name, as the window's «Названия газет…» renames it; kept in
// the scenario (a saved file names the renamed papers) and used by the
// explanation and the order.
async function renamePaper(k) {
  const name = prompt(`Газета ${k + 1}:`, paperNames[k]);
  if (name === null || name === paperNames[k]) return;
  const reply = await call('paperName', { paper: k + 1, name });
  if (!reply) return;
  if (reply.problem) {
    showMessage(applicationTitle(), reply.problem);
    return;
  }
  paperNames[k] = name;
  showPaperNames();
  saveLastScenario();
  offerOrder();
}

function inputTexts() {
  const texts = {};
  for (const name of inputNames()) texts[name] = field(name).value;
  table.paperFields.forEach((name, k) => { texts[name] = paperNames[k]; });
  return texts;
}

// Every edit field's text and the papers' names: what a plan was
// calculated for, as the window's shown plan keeps all of its fields.
function allTexts() {
  const texts = {};
  for (const f of table.fields) texts[f.name] = field(f.name).value;
  table.paperFields.forEach((name, k) => { texts[name] = paperNames[k]; });
  return texts;
}

// How the plan the fields show stands, as the window's plan state: none,
// current, stopped (the best found so far), old (a field changed since) or
// running.
function planState() {
  if (running) return 'running';
  if (!shown) return 'none';
  const now = allTexts();
  if (Object.keys(now).some((name) => now[name] !== shown.fields[name])) return 'old';
  return shown.stopped ? 'stopped' : 'current';
}

// The order is offered for the plan the fields show, finished or stopped,
// as the window's menu offers it.
function offerOrder() {
  const state = planState();
  const offered = state === 'current' || state === 'stopped';
  for (const id of ['copy', 'print']) $(id).disabled = !offered;
  $('plan-beside').classList.toggle('old', !offered);
  return offered;
}

function setProgress(max, position) {
  const bar = $('ProgressBar1');
  if (max !== undefined) bar.max = Math.max(max, 1);
  if (position !== undefined) bar.value = position;
  bar.dataset.max = max !== undefined ? max : bar.dataset.max;
  if (position !== undefined) bar.dataset.position = position;
}

// ---- a run ----------------------------------------------------------------

function applyReport(report) {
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

function setStatus(text, stopped) {
  $('status').textContent = text;
  $('status').classList.toggle('stopped', Boolean(stopped));
}

function fill(template, values) {
  return template.replace(/\{(\w+)\}/g, (whole, key) => (key in values ? values[key] : whole));
}

// Signs of life while a search runs: how long, how far the first paper's
// quantities got and the best plan written so far.
function showSearching() {
  if (!running) return;
  const bar = $('ProgressBar1');
  let text = fill(table.words.searching, {
    seconds: Math.round((performance.now() - running.started) / 1000),
    paper: paperNames[0],
    position: bar.dataset.position || '0',
    maximum: bar.dataset.max || String(bar.max),
  });
  if (running.plan.every((x) => x !== null)) {
    text += fill(table.words.searchingPlan, { plan: `${running.plan.join(', ')} шт.`, total: field('total').value });
  }
  setStatus(text, false);
}

// The plan beside the button (on a phone the papers' fields are far above
// it): the three quantities and the total, money rounded once the run has
// its order.
function showPlanBeside(order) {
  const box = $('plan-beside');
  const x = [1, 2, 3].map((k) => field(`NCount${k}`).value);
  const total = order ? order.profit : field('total').value;
  box.textContent = paperNames.map((name, k) => `${name} ${x[k]}`).join(' · ') + ` шт.; итого ${total}`;
  box.hidden = false;
}

async function calculate() {
  if (running || !table) return;
  const texts = inputTexts();
  running = { plan: [null, null, null], position: 0, texts, started: performance.now() };
  // A stopped plan's explanation still being worked out is not waited for.
  if (workers.explain.busy) workers.explain.restart();
  shown = null;
  setStatus('', false);
  saveLastScenario();
  setRunning(true);
  const reply = await workers.search.call('run', { separator, fields: texts });
  if (!running || !reply) return;  // stopped: the stopped run's explanation answers instead
  running = null;
  finishRun(reply, false);
  setRunning(false);
  if (reply.words && reply.words.stopped) setStatus(reply.words.stopped, true);
  if (reply.message) showMessage(reply.message.caption, reply.message.text);
  if (reply.error) showMessage(applicationTitle(), reply.error.shown);
  if (reply.internal) showMessage(applicationTitle(), reply.internal);
}

// A run's plan now in the result fields: the plan shown, kept across a
// reload with its insight.
function finishRun(reply, stopped, snapshot = allTexts()) {
  // The result fields and the bar already show what the run wrote (its
  // reports come before its reply); a field it never wrote keeps its text,
  // as in the window.
  lastRun = reply;
  shown = reply.order ? { fields: snapshot, stopped } : null;
  showInsight(reply);
  if (reply.order) showPlanBeside(reply.order);
  saveResults();
  offerOrder();
}

// Stop: the search's worker is ended at once, keeping the plan the fields
// show; the order of that plan comes at once from the documents' worker,
// its explanation as the best found so far from the explanations' worker.
async function stop() {
  if (!running) return;
  const kept = running;
  running = null;
  workers.search.restart();
  const snapshot = allTexts();
  setRunning(false);
  const plan = kept.plan.every((x) => x !== null) ? kept.plan.map((x) => Number(x)) : null;
  if (!plan) {
    setStatus(table.words.stoppedNoPlan, true);
    return;
  }
  setStatus(table.words.stopped, true);
  const request = { separator, fields: kept.texts, stopped: { plan, x1: kept.position } };
  const quick = await call('run', { ...request, insight: false });
  if (!quick || running) return;
  if (quick.order) finishRun(quick, true, snapshot);
  const reply = await workers.explain.call('run', request);
  if (!reply || running || lastRun !== quick) return;
  // The stopped run's own fields stay as they were shown.
  finishRun(reply, true, snapshot);
  if (reply.words && reply.words.stopped) setStatus(reply.words.stopped, true);
}

function applicationTitle() { return 'gazety'; }

function showMessage(caption, text) {
  $('message-caption').textContent = caption;
  $('message-text').textContent = text;
  const dialog = $('message');
  if (!dialog.open) dialog.showModal();
}

// ---- the insight ----------------------------------------------------------

function svgElement(name, attributes, text) {
  const element = document.createElementNS('http://www.w3.org/2000/svg', name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  if (text !== undefined) element.textContent = text;
  return element;
}

function niceTicks(low, high, count) {
  if (!(high > low)) return [low];
  const step0 = (high - low) / count;
  const magnitude = 10 ** Math.floor(Math.log10(step0));
  const step = [1, 2, 5, 10].map((m) => m * magnitude).find((s) => s >= step0);
  const ticks = [];
  for (let v = Math.ceil(low / step) * step; v <= high + step * 1e-9; v += step) ticks.push(Number(v.toPrecision(12)));
  return ticks;
}

function tickText(value) { return value.toLocaleString(navigator.language, { maximumFractionDigits: 6 }); }

const PAPER_COLOURS = ['#1f5fbf', '#c0392b', '#2e8b3a'];

// The width a chart is drawn at: the width it is shown at, so its text
// keeps its size on a phone.
function chartWidth() {
  const width = $('details').clientWidth - 22;
  return Math.round(Math.min(PLAN_DAY_CHART_WIDTH, Math.max(280, width || PLAN_DAY_CHART_WIDTH)));
}

function axisTitles(svg, width, height, left, bottom, xTitle, yTitle) {
  svg.append(svgElement('text', { x: (left + width) / 2, y: height - 4, 'text-anchor': 'middle', 'font-size': CHART_FONT,
    class: 'axis-title' }, xTitle));
  const y = (height - bottom) / 2;
  svg.append(svgElement('text', { x: 12, y, 'text-anchor': 'middle', 'font-size': CHART_FONT, class: 'axis-title',
    transform: `rotate(-90 12 ${y})` }, yTitle));
}

// The total against each paper's quantity with the other two as in the
// plan, the chosen quantities marked, the near-optimal quantities in a band
// of each paper's own along the bottom.
function profitChart(plan, papers, width = chartWidth()) {
  const height = width < 500 ? 280 : 300, left = 64, right = 8, top = 14, bottom = 96;
  const svg = svgElement('svg', { viewBox: `0 0 ${width} ${height}`, width, role: 'img', 'aria-label': 'итого по закупке каждой газеты' });
  // Long curves (a demand of many thousands) are drawn from at most about
  // two points per pixel column.
  let maxQ = 1, minT = 0, maxT = -Infinity;
  for (const curve of plan.curves) {
    for (const [q, t] of curve) {
      if (q > maxQ) maxQ = q;
      if (t === null) continue;
      if (t < minT) minT = t;
      if (t > maxT) maxT = t;
    }
  }
  if (maxT === -Infinity) return svg;
  const x = (q) => left + (q / maxQ) * (width - left - right);
  const y = (t) => top + (maxT === minT ? 0 : (maxT - t) / (maxT - minT)) * (height - top - bottom);
  for (const t of niceTicks(minT, maxT, 5)) {
    svg.append(svgElement('line', { x1: left, x2: width - right, y1: y(t), y2: y(t), stroke: t === 0 ? '#555' : '#ddd' }));
    svg.append(svgElement('text', { x: left - 4, y: y(t) + 4, 'text-anchor': 'end', 'font-size': CHART_FONT }, tickText(t)));
  }
  for (const q of niceTicks(0, maxQ, Math.max(3, Math.floor(width / 90)))) {
    svg.append(svgElement('text', { x: x(q), y: height - bottom + 14, 'text-anchor': 'middle', 'font-size': CHART_FONT }, tickText(q)));
  }
  plan.curves.forEach((curve, k) => {
    let d = '';
    let pen = false;
    const step = Math.max(1, Math.floor(curve.length / (2 * width)));
    for (let i = 0; i < curve.length; i += step) {
      const [q, t] = curve[i];
      if (t === null) { pen = false; continue; }
      d += `${pen ? 'L' : 'M'}${x(q).toFixed(1)},${y(t).toFixed(1)}`;
      pen = true;
    }
    svg.append(svgElement('path', { d, fill: 'none', stroke: PAPER_COLOURS[k], 'stroke-width': 2 }));
    const chosen = plan.quantities[k];
    svg.append(svgElement('circle', { cx: x(chosen), cy: y(plan.total), r: 4, fill: PAPER_COLOURS[k] }));
    const range = plan.near_optimal[k];
    const bandY = height - bottom + 22 + k * 16;
    svg.append(svgElement('rect', { x: x(range.low), y: bandY, width: Math.max(x(range.high) - x(range.low), 2), height: 9, fill: PAPER_COLOURS[k], opacity: 0.6 }));
    svg.append(svgElement('text', { x: width - right, y: bandY + 9, 'text-anchor': 'end', 'font-size': CHART_FONT, fill: PAPER_COLOURS[k] }, `${papers[k].name} ${papers[k].range}`));
  });
  axisTitles(svg, width, height, left, bottom, table.words.profitChartX, table.words.profitChartY);
  return svg;
}

// The chance that a day brings less than a given amount, with 0 and the
// expected total marked.
function dayChart(plan, width = chartWidth()) {
  const days = plan.days;
  const height = 240, left = 64, right = 8, top = 10, bottom = 46;
  const svg = svgElement('svg', { viewBox: `0 0 ${width} ${height}`, width, role: 'img', 'aria-label': 'вероятность дня с прибылью меньше суммы' });
  if (!days.available || days.kinds.length === 0) return svg;
  const kinds = days.kinds;
  const low = Math.min(kinds[0].profit, 0), high = Math.max(kinds[kinds.length - 1].profit, plan.total);
  const x = (v) => left + (high === low ? 0 : (v - low) / (high - low)) * (width - left - right);
  const y = (p) => top + (1 - p) * (height - top - bottom);
  for (const p of [0, 0.25, 0.5, 0.75, 1]) {
    svg.append(svgElement('line', { x1: left, x2: width - right, y1: y(p), y2: y(p), stroke: '#ddd' }));
    svg.append(svgElement('text', { x: left - 4, y: y(p) + 4, 'text-anchor': 'end', 'font-size': CHART_FONT }, `${Math.round(p * 100)} %`));
  }
  for (const v of niceTicks(low, high, Math.max(3, Math.floor(width / 90)))) {
    svg.append(svgElement('text', { x: x(v), y: height - bottom + 16, 'text-anchor': 'middle', 'font-size': CHART_FONT }, tickText(v)));
  }
  let cumulative = 0;
  let d = `M${x(low)},${y(0)}`;
  for (const kind of kinds) {
    d += `H${x(kind.profit).toFixed(1)}`;
    cumulative += kind.probability;
    d += `V${y(Math.min(cumulative, 1)).toFixed(1)}`;
  }
  d += `H${x(high)}`;
  svg.append(svgElement('path', { d, fill: 'none', stroke: '#1f5fbf', 'stroke-width': 2 }));
  for (const [v, label] of [[0, '0'], [plan.total, 'итого']]) {
    svg.append(svgElement('line', { x1: x(v), x2: x(v), y1: top, y2: height - bottom, stroke: '#888', 'stroke-dasharray': '4 3' }));
    const nearRight = x(v) > width - right - 60;
    svg.append(svgElement('text', { x: x(v) + (nearRight ? -3 : 3), y: top + 10, 'font-size': CHART_FONT,
      'text-anchor': nearRight ? 'end' : 'start' }, label));
  }
  axisTitles(svg, width, height, left, bottom, table.words.dayChartX, table.words.dayChartY);
  return svg;
}

function explanationTable(words) {
  const tableElement = document.createElement('table');
  const head = tableElement.createTHead().insertRow();
  for (const text of ['за день', ...words.papers.map((p) => p.name)]) {
    const th = document.createElement('th');
    th.textContent = text;
    head.append(th);
  }
  const body = tableElement.createTBody();
  words.papers[0].lines.forEach((line, i) => {
    const row = body.insertRow();
    row.insertCell().textContent = line.label + (line.unit ? `, ${line.unit}` : '');
    for (const paper of words.papers) row.insertCell().textContent = paper.lines[i].value;
  });
  return tableElement;
}

function showInsight(reply) {
  const box = $('insight');
  box.replaceChildren();
  const plan = reply && reply.report && reply.report.plan;
  if (!reply || !reply.words || !plan) {
    const p = document.createElement('p');
    p.textContent = table.words.noPlan;
    box.append(p);
    return;
  }
  const words = reply.words;
  const summary = document.createElement('p');
  summary.className = 'summary';
  const x = plan.quantities;
  // The details window's sentences around the module's figures and texts.
  summary.textContent = `План: ${x[0]}, ${x[1]}, ${x[2]} шт.; итого за день ${words.total}.` +
    (words.stopped ? `\n${words.stopped}.` : '') +
    `\nПочти так же выгодно — ${words.tolerance}:` + words.papers.map((p, k) => `${k ? ';' : ''} ${p.name} ${p.range}`).join('');
  const days = document.createElement('p');
  days.className = 'summary';
  let dayText = `День за днём (каждый день — по одному уровню спроса на газету, с долей его дней):\n${words.days}`;
  const f = words.dayFigures;
  if (f) {
    dayText += `\nплохой день (10 %) ${f.p10}, обычный (медиана) ${f.median}, хороший (90 %) ${f.p90}, лучший ${f.best}`;
    f.papers.forEach((paper, k) => {
      dayText += `\n${words.papers[k].name}: распродано всё в ${paper.sellOut} дней, сдаётся в среднем ${paper.handedBack} шт.`;
    });
    dayText += `\n${words.meanDiffers}`;
  }
  dayText += `\n\n${words.safer}`;
  if (!dayText.endsWith('.')) dayText += '.';
  days.textContent = dayText;
  box.append(summary, explanationTable(words), profitChart(plan, words.papers), days, dayChart(plan));
}

// ---- scenario documents, the order ----------------------------------------

function saveLastScenario() {
  try { localStorage.setItem(STORAGE_KEY, JSON.stringify(inputTexts())); } catch (full) { /* storage off */ }
}

function restoreLastScenario() {
  let saved = null;
  try { saved = JSON.parse(localStorage.getItem(STORAGE_KEY)); } catch (bad) { saved = null; }
  if (!saved || typeof saved !== 'object') return;
  for (const name of inputNames()) if (typeof saved[name] === 'string') field(name).value = saved[name];
  table.paperFields.forEach((name, k) => { if (typeof saved[name] === 'string') paperNames[k] = saved[name]; });
  showPaperNames();
}

// The last run's results, its plan and insight, kept for the next visit
// (the insight's curves left off where they would not fit the storage).
function saveResults() {
  const results = {};
  for (const name of resultNames()) results[name] = field(name).value;
  const bar = $('ProgressBar1');
  const kept = { results, max: bar.dataset.max, position: bar.dataset.position, shown, reply: lastRun,
    status: $('status').textContent, stopped: $('status').classList.contains('stopped') };
  try {
    localStorage.setItem(RESULTS_KEY, JSON.stringify(kept));
  } catch (full) {
    try {
      kept.reply = null;
      localStorage.setItem(RESULTS_KEY, JSON.stringify(kept));
    } catch (off) { /* storage off */ }
  }
}

function restoreResults() {
  let kept = null;
  try { kept = JSON.parse(localStorage.getItem(RESULTS_KEY)); } catch (bad) { kept = null; }
  if (!kept || typeof kept !== 'object' || !kept.results) return;
  for (const name of resultNames()) if (typeof kept.results[name] === 'string') field(name).value = kept.results[name];
  setProgress(Number(kept.max) || 50, Number(kept.position) || 0);
  shown = kept.shown || null;
  lastRun = kept.reply || null;
  if (typeof kept.status === 'string') setStatus(kept.status, kept.stopped);
  if (lastRun && lastRun.order) showPlanBeside(lastRun.order);
}

function forgetResults() {
  try { localStorage.removeItem(RESULTS_KEY); } catch (off) { /* storage off */ }
}

async function openScenario(file) {
  if (file.size > 1024 * 1024) {
    showMessage(applicationTitle(), `${file.name}: больше 1 МиБ`);
    return;
  }
  const bytes = new Uint8Array(await file.arrayBuffer());
  const text = new TextDecoder('utf-8', { fatal: false }).decode(bytes);
  const reply = await call('parse', { text, file: file.name, separator });
  if (!reply) return;
  if (reply.error) {
    showMessage(table.words.programName, reply.error);
    return;
  }
  // Fields the file does not name get their start-up texts.
  setDefaults();
  for (const [name, value] of reply.assignments) {
    const paper = table.paperFields.indexOf(name);
    if (paper >= 0) paperNames[paper] = value;
    else field(name).value = value;
  }
  showPaperNames();
  fileName = file.name;
  forgetRun();
  setStatus(`открыт ${file.name}`, false);
  saveLastScenario();
}

async function saveScenario() {
  const name = fileName.endsWith('.gazety') ? fileName : `${fileName}.gazety`;
  const reply = await call('write', { separator, fields: inputTexts(), file: name });
  if (!reply) return;
  if (reply.error) {
    showMessage(table.words.programName, reply.error);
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

// The run's plan and results forgotten (a new or opened scenario).
function forgetRun() {
  lastRun = null;
  shown = null;
  showInsight(null);
  $('plan-beside').hidden = true;
  forgetResults();
  offerOrder();
}

// «Новый сценарий»: asks first, as the fields and the kept scenario go.
function newScenario() {
  if (!confirm(table.words.newScenarioQuestion)) return;
  setDefaults();
  fileName = 'сценарий.gazety';
  forgetRun();
  setStatus('', false);
  saveLastScenario();
}

// The order of the plan the fields show, as the window copies it; none for
// an old plan or none at all.
function currentOrder() {
  if (!offerOrder() || !lastRun || !lastRun.order) return null;
  return lastRun.order;
}

async function copyOrder() {
  const order = currentOrder();
  if (!order) {
    showMessage(table.words.programName, table.words.noOrder);
    return;
  }
  try {
    await navigator.clipboard.writeText(order.text);
    setStatus(table.words.orderCopied, false);
  } catch (denied) {
    showMessage(table.words.programName, order.text);
  }
}

function tableOf(headings, rows, boldLast) {
  const list = document.createElement('table');
  const head = list.createTHead().insertRow();
  for (const text of headings) {
    const th = document.createElement('th');
    th.textContent = text;
    head.append(th);
  }
  const body = list.createTBody();
  for (const cells of rows) {
    const row = body.insertRow();
    for (const text of cells) row.insertCell().textContent = text;
  }
  if (boldLast) body.rows[body.rows.length - 1].style.fontWeight = 'bold';
  return list;
}

// The printed order as the window prints it: title, date and time, per
// paper the copies, price and amount to pay, the total to pay, a stopped
// search's sentence; then, for the seller, the expected profits, and the
// explanation and the profit chart when they are of the plan printed.
function buildOrder() {
  const order = $('order');
  order.replaceChildren();
  const figures = currentOrder();
  const words = table.words;
  if (!figures) {
    const p = document.createElement('p');
    p.textContent = words.noOrder;
    order.append(p);
    return;
  }
  const h1 = document.createElement('h1');
  h1.textContent = words.orderTitle;
  const when = document.createElement('p');
  when.textContent = new Date().toLocaleString('ru-RU', { day: 'numeric', month: 'long', year: 'numeric', hour: '2-digit', minute: '2-digit' });
  order.append(h1, when, tableOf(
    [words.orderPaperHeading, words.orderCopiesHeading, words.orderPriceHeading, words.orderAmountHeading],
    [...figures.papers.map((p) => [p.name, p.copies, p.price, p.toPay]), [words.orderTotalLabel, '', '', figures.toPay]],
    true));
  if (figures.stopped) {
    const p = document.createElement('p');
    p.className = 'stopped';
    p.textContent = figures.stopped;
    order.append(p);
  }
  const profit = document.createElement('section');
  const h2 = document.createElement('h2');
  h2.textContent = words.profitSectionTitle;
  profit.append(h2, tableOf([words.orderPaperHeading, words.profitHeading],
    [...figures.papers.map((p) => [p.name, p.profit]), [words.profitTotalLabel, figures.profit]], true));
  order.append(profit);
  const plan = lastRun.report && lastRun.report.plan;
  if (plan && lastRun.words) {
    const section = document.createElement('section');
    section.append(explanationTable(lastRun.words), profitChart(plan, lastRun.words.papers, PLAN_DAY_CHART_WIDTH));
    order.append(section);
  }
}

// The page without its module (gazety_web.wasm missing, cut short or not
// WebAssembly): the message in the page says so; no half-built form.
function moduleFailed() {
  if (document.body.dataset.ready === 'true') return;
  document.body.dataset.ready = 'failed';
  $('form').hidden = true;
  $('load-failed').hidden = false;
}

// ---- start ----------------------------------------------------------------

async function main() {
  startWorkers(moduleFailed);
  table = await call('fields', { separator });
  if (!table || !table.fields) return;
  buildForm();
  setDefaults();
  restoreLastScenario();
  restoreResults();
  showInsight(lastRun);
  offerOrder();
  $('form').setAttribute('aria-busy', 'false');
  document.body.dataset.ready = 'true';
  $('Button2').addEventListener('click', calculate);
  $('stop').addEventListener('click', stop);
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && running) {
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
  $('details').addEventListener('toggle', () => { if ($('details').open) showInsight(lastRun); });
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(() => { /* the page works without it */ });
  }
}

main();
