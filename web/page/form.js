// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The form: the window's fields built from the module's field table, with
// the module's captions, the papers' own names, the progress bar, the
// status line and the page's state (the table, the run going on, the last
// run's reply and the plan the fields show, and how it stands).

// The decimal separator of the browser's locale, as the window follows the
// system's: the field table's (web/worker.js works it out), taken when the
// table comes (page.js).
export let separator = '.';
export function useSeparator(text) { separator = text; }

export const state = {
  table: null,      // the module's field table, limits and words
  paperNames: [],   // the papers' own names (table.paperFields), start-up: table.papers
  running: null,    // the run going on: { plan, position, texts, started }
  lastRun: null,    // the last finished or stopped run's reply
  shown: null,      // the plan the result fields show: { fields, stopped }
  fileName: '',
};

export const $ = (id) => document.getElementById(id);
export function field(name) { return $(name); }
export function words() { return state.table.words; }
export function inputNames() { return state.table.fields.filter((f) => f.input).map((f) => f.name); }
export function resultNames() { return state.table.fields.filter((f) => !f.input).map((f) => f.name); }

// A word with its {placeholders} filled in.
export function fill(template, values) {
  return template.replace(/\{(\w+)\}/g, (whole, key) => (key in values ? values[key] : whole));
}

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

function text(id, value) { $(id).textContent = value; }

// The captions and commands around the fields, from the module.
function captionPage() {
  const { captions, actions } = state.table;
  const w = words();
  text('open', actions.open);
  text('save', actions.save);
  text('new', actions.new);
  text('copy', actions.copy);
  text('print', actions.print);
  text('details-summary', actions.details);
  $('share-caption').replaceChildren(captions.shareFirst, document.createElement('br'), captions.shareSecond);
  text('share-unit', captions.shareUnit);
  text('Button2', captions.calculate);
  text('stop', w.stop);
  text('total-caption', captions.total);
  $('total').setAttribute('aria-label', captions.total.replace(/:$/, ''));
  $('ProgressBar1').setAttribute('aria-label', w.progressLabel);
  $('commands').setAttribute('aria-label', w.commandsLabel);
  $('order').setAttribute('aria-label', w.orderLabel);
  field('slu4ij').setAttribute('aria-label', `${captions.shareFirst} ${captions.shareSecond}, ${captions.shareUnit}`);
}

export function buildForm(onRename) {
  const { table } = state;
  const captions = table.captions;
  const find = (kind, paper, row = 0, price = null) => table.fields.find((f) =>
    f.kind === kind && f.paper === paper && f.row === row && (price === null || f.name.startsWith(price)));
  captionPage();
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
    rename.title = words().rename;
    rename.addEventListener('click', () => onRename(k));
    const [priceHeading, demandHeading] = section.querySelectorAll('h3');
    priceHeading.textContent = captions.price;
    demandHeading.textContent = captions.demand;
    const prices = section.querySelector('.prices');
    for (const member of ['pok', 'prod', 'muk']) {
      const row = find('price', paper, 0, member);
      const label = document.createElement('label');
      label.htmlFor = row.name;
      label.textContent = captions[member];
      prices.append(label, makeInput(row, `${paperName}, ${captions[member]}`));
    }
    const [levelHead, daysHead] = section.querySelectorAll('th');
    levelHead.textContent = captions.level;
    daysHead.textContent = captions.days;
    const body = section.querySelector('tbody');
    for (let i = 1; i <= table.levels; ++i) {
      const tr = document.createElement('tr');
      for (const kind of ['level', 'days']) {
        const td = document.createElement('td');
        td.append(makeInput(find(kind, paper, i),
          fill(words().demandLevel, { paper: paperName, level: i, caption: captions[kind] })));
        tr.append(td);
      }
      body.append(tr);
    }
    const [quantityCell, profitCell] = section.querySelectorAll('.results > div');
    for (const [cell, kind] of [[quantityCell, 'quantity'], [profitCell, 'profit']]) {
      const row = find(kind, paper);
      const label = document.createElement('label');
      label.htmlFor = row.name;
      label.textContent = captions[kind];
      if (kind === 'profit') label.className = 'profit-caption';
      cell.append(label, makeInput(row, `${paperName}, ${captions[kind]}`));
    }
    papers.append(section);
  });
}

export function setDefaults() {
  for (const f of state.table.fields) field(f.name).value = f.text;
  state.paperNames = [...state.table.papers];
  showPaperNames();
  setProgress(50, 0);
}

export function showPaperNames() {
  document.querySelectorAll('section.paper').forEach((section, k) => {
    section.querySelector('h2 button').textContent = state.paperNames[k];
    section.setAttribute('aria-label', state.paperNames[k]);
  });
}

export function inputTexts() {
  const texts = {};
  for (const name of inputNames()) texts[name] = field(name).value;
  state.table.paperFields.forEach((name, k) => { texts[name] = state.paperNames[k]; });
  return texts;
}

// The texts a shown plan belongs to (the module's list: every edit field
// and the papers' names, as the window's shown plan keeps them).
export function shownTexts() {
  const texts = {};
  for (const name of state.table.shownPlanFields) {
    const paper = state.table.paperFields.indexOf(name);
    texts[name] = paper >= 0 ? state.paperNames[paper] : field(name).value;
  }
  return texts;
}

// How the plan the fields show stands, as the window's plan state: none,
// current, stopped (the best found so far), old (a field changed since) or
// running.
export function planState() {
  if (state.running) return 'running';
  if (!state.shown) return 'none';
  const now = shownTexts();
  if (Object.keys(now).some((name) => now[name] !== state.shown.fields[name])) return 'old';
  return state.shown.stopped ? 'stopped' : 'current';
}

export function setProgress(max, position) {
  const bar = $('ProgressBar1');
  if (max !== undefined) bar.max = Math.max(max, 1);
  if (position !== undefined) bar.value = position;
  bar.dataset.max = max !== undefined ? max : bar.dataset.max;
  if (position !== undefined) bar.dataset.position = position;
}

export function setStatus(value, stopped) {
  $('status').textContent = value;
  $('status').classList.toggle('stopped', Boolean(stopped));
}

// The calculation's error box: the application's title, as the window's.
export function applicationTitle() { return 'gazety'; }

export function showMessage(caption, message) {
  $('message-caption').textContent = caption;
  $('message-text').textContent = message;
  const dialog = $('message');
  if (!dialog.open) dialog.showModal();
}
