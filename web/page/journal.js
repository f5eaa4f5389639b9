// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The journal section: tomorrow's order first, today's row (copies bought,
// copies handed back, a «распродано» tap per paper that notes the minute
// the last copy went), the past days (edit,
// delete with undo), import and export of the desktop's journal file, and
// the demand fields filled from the days. The days live in the browser
// (page/journalStore.js); the section is shown from today's day while all
// the days are read behind it (page/boot.js starts both reads; how many
// days there are is said once they are in). Every rule, word and figure is
// the module's: its journal reader and writer (journal/), the demand of the
// one journal chain and the plan of tomorrow's weekday (command/JournalChain).
import { call, journalWorker, storedDays } from './workers.js';
import { $, field, fill, inputTexts, separator, state } from './form.js';
import { daysAtStart, firstScreen, readDaysNow } from './boot.js';
import { allDays, askToKeep, changeDay, isoOf, onOtherTab, putDays } from './journalStore.js';

const ORDER_KEY = 'gazety.tomorrow';
const jstate = { days: [], count: null, editing: null, undo: null, order: null, orderText: '' };

// Every day read into jstate.days? Until then it holds the first screen's
// day alone (and jstate.count is null); whatever needs every day waits for
// them (everyDay).
let allRead = false;
let allIn = null;
let firstScreenDate = null;  // the day jstate.days holds before all are in
function readAll(read) {
  allIn = read.then((days) => {
    setDays(days);
    allRead = true;
    showList();
  });
  allIn.catch(() => { /* read again by what waits for the days next */ });
  return allIn;
}
// Every day in; a read that failed is tried again (and throws if it fails
// again).
async function everyDay() {
  if (allRead) return;
  readDaysNow();
  try {
    await allIn;
  } catch (failed) {
    await readAll(allDays());
  }
}
function whenAllIn(act) { return allRead ? act() : everyDay().then(act); }

function jw() { return state.table.journal; }

function today() { return isoOf(new Date()); }
function weekdayOf(iso) {
  const [y, m, d] = iso.split('-').map(Number);
  return ((new Date(y, m - 1, d).getDay() + 6) % 7) + 1;
}
function tomorrow() {
  const d = new Date();
  d.setDate(d.getDate() + 1);
  return d;
}

// The days as the module reads them, JSON text made once for each reading
// of the days (what the calls on the workers take as their "rows").
let rowsText = null;
function rows() {
  if (rowsText === null) rowsText = self.gazetyEarly.rowsText(jstate.days);
  return rowsText;
}

function say(text, undo = false) {
  $('journal-status').textContent = text;
  $('journal-undo').hidden = !undo;
}

// ---- today's row (or the day being edited) ----

function dayShown() { return jstate.editing || today(); }

function buildToday() {
  const box = $('today-papers');
  box.textContent = '';
  const head = document.createElement('div');
  head.className = 'jpaper jhead';
  for (const text of ['', jw().bought, jw().returned, '']) {
    const cell = document.createElement('span');
    cell.textContent = text;
    head.append(cell);
  }
  box.append(head);
  state.paperNames.forEach((name, k) => {
    const row = document.createElement('div');
    row.className = 'jpaper';
    const title = document.createElement('span');
    title.className = 'jname';
    title.textContent = name;
    row.append(title);
    for (const [kind, caption] of [['bought', jw().bought], ['returned', jw().returned]]) {
      const input = document.createElement('input');
      input.id = `${kind}${k + 1}`;
      input.inputMode = 'numeric';
      input.pattern = '[0-9]*';
      input.autocomplete = 'off';
      input.setAttribute('aria-label', `${name}: ${caption}`);
      input.addEventListener('change', () => saveCell(k));
      row.append(input);
    }
    const soldOut = document.createElement('button');
    soldOut.type = 'button';
    soldOut.id = `soldout${k + 1}`;
    soldOut.className = 'soldout';
    soldOut.textContent = jw().soldOut;
    soldOut.setAttribute('aria-label', `${name}: ${jw().soldOut}`);
    soldOut.addEventListener('click', () => markSoldOut(k));
    row.append(soldOut);
    box.append(row);
  });
}

function showToday() {
  const date = dayShown();
  $('today-title').textContent = date === today() ? jw().today : jw().date;
  $('journal-date').value = date;
  const stored = jstate.days.find((day) => day.date === date);
  let prefill = null;
  try { prefill = JSON.parse(localStorage.getItem(ORDER_KEY)); } catch (bad) { prefill = null; }
  for (let k = 0; k < 3; ++k) {
    const cell = stored && stored.papers[k];
    const bought = $(`bought${k + 1}`);
    const returned = $(`returned${k + 1}`);
    // A cell being typed or one that is no count yet keeps what was typed.
    const keep = (input) => document.activeElement === input || input.getAttribute('aria-invalid') === 'true';
    if (!keep(bought)) {
      bought.value = cell ? String(cell[0]) : '';
      bought.classList.toggle('prefilled', false);
      if (!cell && prefill && prefill.date === date && !jstate.editing) {
        bought.value = prefill.copies[k];
        bought.classList.add('prefilled');
      }
    }
    if (!keep(returned)) returned.value = cell && cell[1] !== null ? String(cell[1]) : '';
    const sold = !!cell && cell[1] === 0;
    $(`soldout${k + 1}`).setAttribute('aria-pressed', String(sold));
    $(`soldout${k + 1}`).textContent = sold ? `${jw().soldOutMarked}${cell[2] ? ` ${cell[2]}` : ''}` : jw().soldOut;
  }
}

function countOf(input) {
  const text = input.value.trim();
  if (text === '') return null;
  if (!/^[0-9]{1,9}$/.test(text)) return undefined;
  return Number(text);
}

// Writes a paper's cells of the day shown; a cell that is no count stays
// typed and marked, nothing is written over it.
// `extra.soldOutAt`: the minute of a «распродано» tap ("HH:MM"); a minute
// the journal cannot hold (outside the opening hours...) leaves the day a
// sell-out without one, and the page says why.
async function saveCell(k, extra = {}) {
  const bought = countOf($(`bought${k + 1}`));
  const returned = 'returned' in extra ? extra.returned : countOf($(`returned${k + 1}`));
  const bad = [bought === undefined, returned === undefined];
  $(`bought${k + 1}`).setAttribute('aria-invalid', String(bad[0]));
  $(`returned${k + 1}`).setAttribute('aria-invalid', String(bad[1]));
  if (bad[0] || bad[1]) return false;
  try {
    // The first screen's day as read is all a cell of it needs: typed as
    // the page opens, it is written without waiting for every day.
    if (allRead || firstScreenDate !== dayShown()) await everyDay();
  } catch (refused) {
    say(fill(jw().notSaved, { reason: String(refused && refused.name) }));
    return false;
  }
  if (bought === null && returned === null) {
    const stored = jstate.days.find((day) => day.date === dayShown());
    if (!stored || !stored.papers[k]) return true;
  }
  if (bought === null && returned !== null) {
    $(`bought${k + 1}`).setAttribute('aria-invalid', 'true');
    return false;
  }
  const date = dayShown();
  const stored = jstate.days.find((day) => day.date === date);
  const storedMinute = (stored && stored.papers[k] && stored.papers[k][2]) || null;
  let minute = 'soldOutAt' in extra ? extra.soldOutAt : storedMinute;
  if (returned !== 0) minute = null;
  const cellOf = () => (minute ? [bought, returned, minute] : [bought, returned]);
  // The module's rules of a journal day (handed back at most bought, the
  // minute within the opening hours...).
  const checkOf = () => call('journalWrite', { rows: [{ date, papers: [0, 1, 2].map((j) => (j === k && bought !== null ? cellOf() : null)) }] });
  let check = await checkOf();
  let note = '';
  if (check && check.error && check.minuteRefused && minute) {
    note = fill(jw().soldOutNoMinute, { reason: check.error });
    minute = null;
    check = await checkOf();
  }
  const cell = bought === null ? null : { bought, returned, soldOutAt: minute };
  if (!check || check.error) {
    say(check ? check.error : '');
    $(`returned${k + 1}`).setAttribute('aria-invalid', 'true');
    return false;
  }
  try {
    await changeDay(date, { [k]: cell });
  } catch (refused) {
    say(fill(jw().notSaved, { reason: String(refused && refused.name) }));
    return false;
  }
  $(`bought${k + 1}`).classList.remove('prefilled');
  // Said as soon as the browser has committed it.
  say(note || fill(jw().saved, { date }));
  await reload();
  planSoon();
  return true;
}

async function markSoldOut(k) {
  if (countOf($(`bought${k + 1}`)) === null || countOf($(`bought${k + 1}`)) === undefined) {
    $(`bought${k + 1}`).focus();
    return;
  }
  $(`returned${k + 1}`).value = '0';
  // The minute is the tap's only on the day itself: a past day edited later
  // is marked sold out and keeps the minute it had, if any (the clock now
  // says nothing of that day).
  if (dayShown() !== today()) {
    await saveCell(k, { returned: 0 });
    return;
  }
  const now = new Date();
  const pad = (n) => String(n).padStart(2, '0');
  await saveCell(k, { returned: 0, soldOutAt: `${pad(now.getHours())}:${pad(now.getMinutes())}` });
}

async function saveDay() {
  for (let k = 0; k < 3; ++k) await saveCell(k);
}

// ---- the past days ----

function cellText(cell) {
  if (!cell) return '—';
  if (cell[1] === null) return `${cell[0]}/…`;
  return cell[2] ? `${cell[0]}/${cell[1]} ${cell[2]}` : `${cell[0]}/${cell[1]}`;
}

function showList() {
  $('journal-past-title').textContent = fill(jw().pastDays, { days: jstate.count === null ? '…' : jstate.count });
  if (!$('journal-past').open || !allRead) return;
  const list = $('journal-days');
  const items = [];
  for (let i = jstate.days.length - 1; i >= 0; --i) {
    const day = jstate.days[i];
    const open = day.papers.some((cell) => cell && cell[1] === null);
    items.push(`<li data-date="${day.date}"${open ? ' class="open"' : ''}><span class="jdate">${day.date}</span>`
      + `<span class="jcells">${day.papers.map(cellText).join(' · ')}</span>`
      + `<button type="button" data-do="edit">${jw().edit}</button>`
      + `<button type="button" data-do="delete">${jw().delete}</button></li>`);
  }
  list.innerHTML = items.join('');
}

async function onListClick(event) {
  const button = event.target.closest('button');
  if (!button) return;
  const date = button.closest('li').dataset.date;
  if (button.dataset.do === 'edit') {
    jstate.editing = date === today() ? null : date;
    showToday();
    $('today').scrollIntoView();
    $('bought1').focus();
  } else {
    const day = jstate.days.find((d) => d.date === date);
    await putDays([], [date]);
    jstate.undo = [day];
    jstate.undoGone = [];
    await reload();
    say(fill(jw().deleted, { date }), true);
    planSoon();
  }
}

async function undo() {
  if (!jstate.undo) return;
  await putDays(jstate.undo, jstate.undoGone || []);
  jstate.undo = null;
  await reload();
  say('');
  planSoon();
}

function setDays(days) {
  jstate.days = days.sort((a, b) => (a.date < b.date ? -1 : 1));
  jstate.count = days.length;
  rowsText = null;
}

async function reload() {
  setDays(await allDays());
  showToday();
  showList();
}

// ---- import, export, share ----

async function importFile(file) {
  await everyDay();
  const bytes = new Uint8Array(await file.arrayBuffer());
  let latin = '';
  for (let i = 0; i < bytes.length; i += 8192) latin += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  const reply = await call('journalRead', { bytes: latin, file: file.name });
  if (!reply || reply.error) {
    say(reply ? reply.error : '');
    $('journal-status').classList.add('error');
    return;
  }
  $('journal-status').classList.remove('error');
  const before = new Map(jstate.days.map((day) => [day.date, day]));
  const days = reply.rows.map((row) => ({ date: row.date, papers: row.papers, version: before.get(row.date)?.version || 0 }));
  await putDays(days);
  // Undo gives back the days the file replaced and takes its new ones out.
  jstate.undo = days.filter((day) => before.has(day.date)).map((day) => before.get(day.date));
  jstate.undoGone = days.filter((day) => !before.has(day.date)).map((day) => day.date);
  await reload();
  say(reply.note || fill(jw().imported, { file: file.name, days: days.length }), true);
  planTomorrow();
}

async function journalFile() {
  await everyDay();
  const reply = await call('journalWrite', {}, rows());
  if (!reply || reply.error) {
    say(reply ? reply.error : '');
    return null;
  }
  return new File([reply.text], jw().fileName, { type: 'text/csv' });
}

async function exportJournal() {
  const file = await journalFile();
  if (!file) return;
  const link = document.createElement('a');
  link.href = URL.createObjectURL(file);
  link.download = file.name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

async function shareJournal() {
  const file = await journalFile();
  if (file && navigator.canShare && navigator.canShare({ files: [file] })) {
    try { await navigator.share({ files: [file], title: jw().title }); } catch (cancelled) { /* the seller's choice */ }
  }
}

// ---- the demand fields, tomorrow's order, the week ----

function filter() {
  const weeks = Number($('journal-weeks').value) || 0;
  return { weekday: Number($('journal-weekday').value) || 0, weeks };
}

async function fillFields() {
  const started = performance.now();
  const { reply } = await callOnDays(call, 'journalFill', { ...filter(), share: field('slu4ij').value, separator });
  if (!reply || reply.error) {
    say(reply ? reply.error : '');
    return;
  }
  for (const [name, text] of Object.entries(reply.fields)) field(name).value = text;
  $('form').dispatchEvent(new Event('input', { bubbles: true }));
  field('shtuk1_1').dispatchEvent(new Event('change', { bubbles: true }));
  say(fill(jw().filled, { days: reply.days }));
  // How long the fill took, for the page's tests.
  $('journal').dataset.fillMs = String(Math.round(performance.now() - started));
  planTomorrow();
}

function journalCall(name, request, days) { return journalWorker().call(name, request, days); }

// A journal call (`callOn`: call or journalCall) on every day, and the days
// it was given: while the page is still reading them (it has just opened),
// the worker reads them itself, off the page's busy thread; else, or where
// the worker cannot read them, the page's own.
async function callOnDays(callOn, name, request) {
  if (!allRead) {
    const reply = await callOn(name, request, storedDays);
    if (!reply || !reply.storedUnread) return { reply, days: storedDays };
  }
  await everyDay();
  const days = rows();
  return { reply: await callOn(name, request, days), days };
}

// Tomorrow's order again once the days stop changing.
let planTimer = 0;
function planSoon() {
  clearTimeout(planTimer);
  planTimer = setTimeout(planTomorrow, 400);
}

let planning = 0;
async function planTomorrow() {
  const ticket = ++planning;
  const when = tomorrow();
  const weekday = weekdayOf(isoOf(when));
  $('tomorrow-title').textContent = fill(jw().tomorrow, { weekday: jw().weekdays[weekday - 1] });
  const request = { fields: inputTexts(), separator, weekday, weeks: filter().weeks };
  const { reply, days } = await callOnDays(journalCall, 'journalPlan', request);
  if (ticket !== planning || !reply) return;
  if (!reply.closed) {
    showTomorrow(null, jw().noTomorrow);
    return;
  }
  showTomorrow(reply.order || null, reply.error || '');
  $('journal-review').textContent = reply.review || '';
  drawChart(reply);
  if (reply.order) {
    try {
      localStorage.setItem(ORDER_KEY, JSON.stringify({ date: isoOf(when), copies: reply.order.papers.map((p) => p.copies) }));
    } catch (full) { /* the order is still shown */ }
  }
  const week = await journalCall('journalPlan', { ...request, week: true }, days);
  if (ticket !== planning || !week) return;
  $('journal-week').textContent = week.weekText || '';
}

function showTomorrow(order, note) {
  jstate.order = order;
  const box = $('tomorrow-order');
  box.textContent = '';
  $('tomorrow-note').textContent = note;
  for (const id of ['tomorrow-copy', 'tomorrow-print', 'tomorrow-share']) $(id).disabled = !order || order.zero;
  $('tomorrow-buttons').hidden = !order;
  if (!order) return;
  const w = state.table.words;
  const table = document.createElement('table');
  const head = table.createTHead().insertRow();
  for (const h of [w.orderPaperHeading, w.orderCopiesHeading, w.orderPriceHeading, w.orderAmountHeading]) {
    const th = document.createElement('th');
    th.textContent = h;
    head.append(th);
  }
  const body = table.createTBody();
  for (const p of order.papers) {
    const tr = body.insertRow();
    for (const v of [p.name, p.copies, p.price, p.toPay]) tr.insertCell().textContent = v;
  }
  const total = body.insertRow();
  total.className = 'total';
  total.insertCell().textContent = w.orderTotalLabel;
  total.insertCell();
  total.insertCell();
  total.insertCell().textContent = order.toPay;
  box.append(table);
  if (order.stopped) $('tomorrow-note').textContent = order.stopped;
}

async function copyTomorrow() {
  if (!jstate.order) return;
  try {
    await navigator.clipboard.writeText(jstate.order.text);
    say(state.table.words.orderCopied);
  } catch (denied) { say(jstate.order.text); }
}

async function shareTomorrow() {
  if (!jstate.order) return;
  if (navigator.share) {
    try { await navigator.share({ title: $('tomorrow-title').textContent, text: jstate.order.text }); } catch (cancelled) { /* the seller's choice */ }
  } else {
    copyTomorrow();
  }
}

function printTomorrow() {
  document.body.classList.add('print-tomorrow');
  window.print();
  document.body.classList.remove('print-tomorrow');
}

// The days' actual profit against the plan's expected day: a dot a day,
// a line at the plan.
function drawChart(reply) {
  const box = $('journal-chart');
  box.textContent = '';
  if (!reply.days || reply.days.length === 0 || reply.expected === undefined) return;
  const width = 340, height = 120, pad = 4;
  const values = reply.days.map((d) => d.profit).concat([reply.expected, 0]);
  const low = Math.min(...values), high = Math.max(...values);
  const y = (v) => height - pad - ((v - low) / (high - low || 1)) * (height - 2 * pad);
  const x = (i) => pad + (reply.days.length === 1 ? 0 : (i / (reply.days.length - 1)) * (width - 2 * pad));
  const ns = 'http://www.w3.org/2000/svg';
  const svg = document.createElementNS(ns, 'svg');
  svg.setAttribute('viewBox', `0 0 ${width} ${height + 18}`);
  svg.setAttribute('role', 'img');
  svg.setAttribute('aria-label', jw().chartLabel);
  const path = reply.days.map((d, i) => `${i ? 'L' : 'M'}${x(i).toFixed(1)},${y(d.profit).toFixed(1)}`).join('');
  svg.innerHTML = `<path d="${path}" fill="none" stroke="#557" stroke-width="1"/>`
    + `<line x1="${pad}" x2="${width - pad}" y1="${y(reply.expected)}" y2="${y(reply.expected)}" stroke="#c60" stroke-width="2"/>`
    + `<text x="${pad}" y="${height + 14}" font-size="13">${jw().actual} ${reply.meanText} · ${jw().expected} ${reply.expectedText}</text>`;
  box.append(svg);
}

// ---- start ----

export async function startJournal() {
  readAll(daysAtStart.then((read) => read || allDays()));
  const w = jw();
  $('journal-title').textContent = w.title;
  $('journal-import').textContent = w.import;
  $('journal-export').textContent = w.export;
  $('journal-share').textContent = w.share;
  $('journal-fill').textContent = w.fill;
  $('journal-undo').textContent = w.undo;
  $('journal-save-day').textContent = w.saveDay;
  $('tomorrow-copy').textContent = state.table.actions.copy;
  $('tomorrow-print').textContent = state.table.actions.print;
  $('tomorrow-share').textContent = w.share;
  $('journal-weekday-caption').textContent = w.days;
  $('journal-weeks-caption').textContent = w.weeks;
  $('journal-week-title').textContent = w.weekTable;
  const weekday = $('journal-weekday');
  weekday.add(new Option(w.everyDay, '0'));
  w.weekdays.forEach((name, i) => weekday.add(new Option(name, String(i + 1))));
  $('journal-kept').textContent = fill(w.kept, { export: w.export, import: w.import });
  $('journal-share').hidden = !navigator.canShare;
  buildToday();
  $('journal-import').addEventListener('click', () => $('journal-file').click());
  $('journal-file').addEventListener('change', () => {
    const file = $('journal-file').files[0];
    $('journal-file').value = '';
    if (file) importFile(file);
  });
  $('journal-export').addEventListener('click', exportJournal);
  $('journal-share').addEventListener('click', shareJournal);
  $('journal-fill').addEventListener('click', fillFields);
  $('journal-undo').addEventListener('click', undo);
  $('journal-save-day').addEventListener('click', saveDay);
  $('journal-days').addEventListener('click', onListClick);
  $('journal-date').setAttribute('aria-label', w.date);
  $('journal-date').addEventListener('change', () => {
    const date = $('journal-date').value;
    if (!/^\d{4}-\d{2}-\d{2}$/.test(date)) return;
    whenAllIn(() => {
      jstate.editing = date === today() ? null : date;
      for (const input of $('today-papers').querySelectorAll('input')) input.removeAttribute('aria-invalid');
      showToday();
    });
  });
  $('journal-past').addEventListener('toggle', () => whenAllIn(showList));
  $('tomorrow-copy').addEventListener('click', copyTomorrow);
  $('tomorrow-print').addEventListener('click', printTomorrow);
  $('tomorrow-share').addEventListener('click', shareTomorrow);
  onOtherTab(async () => {
    await everyDay();
    await reload();
    say(w.otherTab);
    planSoon();
  });
  askToKeep().then((kept) => { if (kept) $('journal-kept').textContent += ` ${w.keptDurable}`; });
  // The first screen from today's day where it was read for the day it
  // shows, or from all the days once in.
  const first = await firstScreen;
  if (!allRead && first && first.date === dayShown()) {
    jstate.days = first.day ? [first.day] : [];
    firstScreenDate = first.date;
  } else {
    await everyDay();
  }
  showToday();
  showList();
  // When the journal became usable, by the page's own clock (the tests read
  // it: a driver's polling and its round trips to a busy page come later).
  $('journal').dataset.readyMs = String(Math.round(performance.now()));
  document.body.dataset.journal = 'ready';
  planTomorrow();
}
