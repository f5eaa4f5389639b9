// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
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
const PLAN_DAY_CHART_WIDTH = 720;

// The decimal separator of the browser's locale, as the window follows the
// system's.
const separator = new Intl.NumberFormat(navigator.language).formatToParts(1.5)
  .find((part) => part.type === 'decimal')?.value || '.';

const $ = (id) => document.getElementById(id);
let table = null;           // the module's field table and fixed texts
let paperNames = [];        // the papers' own names (table.paperFields), start-up: table.papers
let worker = null;
let nextId = 1;
const pending = new Map();  // request id -> resolve
let running = null;         // the run going on: { plan, position }
let lastRun = null;         // the last finished or stopped run's reply
let fileName = 'сценарий.gazety';

// ---- the worker -----------------------------------------------------------

function startWorker() {
  worker = new Worker('worker.js');
  worker.onmessage = (event) => {
    const message = event.data;
    if (message.type === 'report') {
      applyReport(message.report);
    } else if (message.type === 'reply') {
      const resolve = pending.get(message.id);
      pending.delete(message.id);
      if (resolve) resolve(message.reply);
    }
  };
}

function call(name, request) {
  const id = nextId++;
  return new Promise((resolve) => {
    pending.set(id, resolve);
    worker.postMessage({ id, call: name, request });
  });
}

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
  if (reply.problem) {
    showMessage(applicationTitle(), reply.problem);
    return;
  }
  paperNames[k] = name;
  showPaperNames();
  saveLastScenario();
}

function inputTexts() {
  const texts = {};
  for (const name of inputNames()) texts[name] = field(name).value;
  table.paperFields.forEach((name, k) => { texts[name] = paperNames[k]; });
  return texts;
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
  }
}

function setRunning(on) {
  for (const name of inputNames()) field(name).disabled = on;
  for (const name of resultNames()) field(name).readOnly = on;
  $('Button2').disabled = on;
  $('stop').disabled = !on;
  for (const id of ['open', 'new']) $(id).disabled = on;
  $('form').classList.toggle('running', on);
}

function setStatus(text, stopped) {
  $('status').textContent = text;
  $('status').classList.toggle('stopped', Boolean(stopped));
}

async function calculate() {
  if (running || !table) return;
  const texts = inputTexts();
  running = { plan: [null, null, null], position: 0, texts };
  setStatus('', false);
  saveLastScenario();
  setRunning(true);
  const reply = await call('run', { separator, fields: texts });
  if (!running) return;  // stopped: the stopped run's explanation answers instead
  running = null;
  setRunning(false);
  finishRun(reply);
}

function finishRun(reply) {
  // The result fields and the bar already show what the run wrote (its
  // reports come before its reply); a field it never wrote keeps its text,
  // as in the window.
  lastRun = reply;
  showInsight(reply);
  if (reply.words && reply.words.stopped) setStatus(reply.words.stopped, true);
  if (reply.message) showMessage(reply.message.caption, reply.message.text);
  if (reply.error) showMessage(applicationTitle(), reply.error.shown);
  if (reply.internal) showMessage(applicationTitle(), reply.internal);
}

// Stop: the worker is ended at once, keeping the plan the fields show; a
// fresh worker explains that plan as the best found so far.
async function stop() {
  if (!running) return;
  const kept = running;
  running = null;
  worker.terminate();
  for (const resolve of pending.values()) resolve(null);
  pending.clear();
  startWorker();
  setRunning(false);
  setStatus('поиск остановлен: показан лучший из найденных планов', true);
  const plan = kept.plan.every((x) => x !== null) ? kept.plan.map((x) => Number(x)) : null;
  const request = { separator, fields: kept.texts, stopped: { plan, x1: kept.position } };
  const reply = await call('run', request);
  if (!reply || running) return;
  // The stopped run's own fields stay as they were shown.
  lastRun = reply;
  showInsight(reply);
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

// The total against each paper's quantity with the other two as in the
// plan, the chosen quantities marked, the near-optimal quantities in a band
// of each paper's own along the bottom.
function profitChart(plan, papers) {
  const width = PLAN_DAY_CHART_WIDTH, height = 300, left = 56, right = 12, top = 14, bottom = 70;
  const svg = svgElement('svg', { viewBox: `0 0 ${width} ${height}`, role: 'img', 'aria-label': 'итого по закупке каждой газеты' });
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
    svg.append(svgElement('text', { x: left - 4, y: y(t) + 4, 'text-anchor': 'end', 'font-size': 11 }, tickText(t)));
  }
  for (const q of niceTicks(0, maxQ, 8)) {
    svg.append(svgElement('text', { x: x(q), y: height - bottom + 14, 'text-anchor': 'middle', 'font-size': 11 }, tickText(q)));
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
    const bandY = height - bottom + 24 + k * 14;
    svg.append(svgElement('rect', { x: x(range.low), y: bandY, width: Math.max(x(range.high) - x(range.low), 2), height: 9, fill: PAPER_COLOURS[k], opacity: 0.6 }));
    svg.append(svgElement('text', { x: width - right, y: bandY + 8, 'text-anchor': 'end', 'font-size': 11, fill: PAPER_COLOURS[k] }, `${papers[k].name} ${papers[k].range}`));
  });
  return svg;
}

// The chance that a day brings less than a given amount, with 0 and the
// expected total marked.
function dayChart(plan) {
  const days = plan.days;
  const width = PLAN_DAY_CHART_WIDTH, height = 220, left = 56, right = 12, top = 10, bottom = 30;
  const svg = svgElement('svg', { viewBox: `0 0 ${width} ${height}`, role: 'img', 'aria-label': 'вероятность дня с прибылью меньше суммы' });
  if (!days.available || days.kinds.length === 0) return svg;
  const kinds = days.kinds;
  const low = Math.min(kinds[0].profit, 0), high = Math.max(kinds[kinds.length - 1].profit, plan.total);
  const x = (v) => left + (high === low ? 0 : (v - low) / (high - low)) * (width - left - right);
  const y = (p) => top + (1 - p) * (height - top - bottom);
  for (const p of [0, 0.25, 0.5, 0.75, 1]) {
    svg.append(svgElement('line', { x1: left, x2: width - right, y1: y(p), y2: y(p), stroke: '#ddd' }));
    svg.append(svgElement('text', { x: left - 4, y: y(p) + 4, 'text-anchor': 'end', 'font-size': 11 }, `${Math.round(p * 100)} %`));
  }
  for (const v of niceTicks(low, high, 8)) {
    svg.append(svgElement('text', { x: x(v), y: height - 12, 'text-anchor': 'middle', 'font-size': 11 }, tickText(v)));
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
    svg.append(svgElement('text', { x: x(v) + (nearRight ? -3 : 3), y: top + 10, 'font-size': 11,
      'text-anchor': nearRight ? 'end' : 'start' }, label));
  }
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

async function openScenario(file) {
  if (file.size > 1024 * 1024) {
    showMessage(applicationTitle(), `${file.name}: больше 1 МиБ`);
    return;
  }
  const bytes = new Uint8Array(await file.arrayBuffer());
  const text = new TextDecoder('utf-8', { fatal: false }).decode(bytes);
  const reply = await call('parse', { text, file: file.name, separator });
  if (reply.error) {
    showMessage(applicationTitle(), reply.error);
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
  lastRun = null;
  showInsight(null);
  setStatus(`открыт ${file.name}`, false);
  saveLastScenario();
}

async function saveScenario() {
  const reply = await call('write', { separator, fields: inputTexts() });
  if (reply.error) {
    showMessage(applicationTitle(), reply.error);
    return;
  }
  const blob = new Blob([reply.text], { type: 'application/x-gazety-scenario' });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = fileName.endsWith('.gazety') ? fileName : `${fileName}.gazety`;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function orderText() {
  let text = '';
  paperNames.forEach((name, k) => {
    text += `${name}: ${field(`NCount${k + 1}`).value} шт., прибыль ${field(`MPD${k + 1}`).value}\n`;
  });
  return `${text}итого: ${field('total').value}\n`;
}

async function copyOrder() {
  const text = orderText();
  try {
    await navigator.clipboard.writeText(text);
    setStatus('заказ скопирован', false);
  } catch (denied) {
    showMessage(applicationTitle(), text);
  }
}

// The printed order: date and time, the papers with the copies to buy and
// their expected profit, the total, then the explanation and the profit
// chart of the last run when the fields still show its plan.
function buildOrder() {
  const order = $('order');
  order.replaceChildren();
  const h1 = document.createElement('h1');
  h1.textContent = table.words.orderTitle;
  const when = document.createElement('p');
  when.textContent = new Date().toLocaleString('ru-RU', { day: 'numeric', month: 'long', year: 'numeric', hour: '2-digit', minute: '2-digit' });
  const list = document.createElement('table');
  const head = list.createTHead().insertRow();
  for (const text of [table.words.orderPaperHeading, table.words.orderCopiesHeading, table.words.profitHeading]) {
    const th = document.createElement('th');
    th.textContent = text;
    head.append(th);
  }
  const body = list.createTBody();
  paperNames.forEach((name, k) => {
    const row = body.insertRow();
    for (const text of [name, field(`NCount${k + 1}`).value, field(`MPD${k + 1}`).value]) row.insertCell().textContent = text;
  });
  const totalRow = body.insertRow();
  for (const text of ['итого', '', field('total').value]) totalRow.insertCell().textContent = text;
  totalRow.style.fontWeight = 'bold';
  order.append(h1, when, list);
  const plan = lastRun && lastRun.report && lastRun.report.plan;
  const shown = plan && lastRun.words && !running &&
    plan.quantities.every((q, k) => String(q) === field(`NCount${k + 1}`).value) && plan.total_text === field('total').value;
  if (shown) {
    const section = document.createElement('section');
    section.append(explanationTable(lastRun.words), profitChart(plan, lastRun.words.papers));
    order.append(section);
  }
}

// ---- start ----------------------------------------------------------------

async function main() {
  startWorker();
  table = await call('fields', { separator });
  buildForm();
  setDefaults();
  restoreLastScenario();
  showInsight(null);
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
  $('new').addEventListener('click', () => {
    setDefaults();
    fileName = 'сценарий.gazety';
    lastRun = null;
    showInsight(null);
    setStatus('', false);
    saveLastScenario();
  });
  $('copy').addEventListener('click', copyOrder);
  $('print').addEventListener('click', () => window.print());
  window.addEventListener('beforeprint', buildOrder);
  for (const name of inputNames()) field(name).addEventListener('change', saveLastScenario);
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(() => { /* the page works without it */ });
  }
}

main();
