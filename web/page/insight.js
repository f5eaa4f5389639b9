// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// «Подробнее о плане…»: the details window's summary, explanation table,
// profit chart, days text and day chart, every sentence the module's
// (words/), laid out here.
import { dayChart, profitChart } from './charts.js';
import { $, words } from './form.js';

export function explanationTable(insightWords) {
  const tableElement = document.createElement('table');
  const head = tableElement.createTHead().insertRow();
  for (const heading of [words().dayFor, ...insightWords.papers.map((p) => p.name)]) {
    const th = document.createElement('th');
    th.textContent = heading;
    head.append(th);
  }
  const body = tableElement.createTBody();
  insightWords.papers[0].lines.forEach((line, i) => {
    const row = body.insertRow();
    row.insertCell().textContent = line.label + (line.unit ? `, ${line.unit}` : '');
    for (const paper of insightWords.papers) row.insertCell().textContent = paper.lines[i].value;
  });
  return tableElement;
}

function paragraph(text) {
  const p = document.createElement('p');
  p.className = 'summary';
  p.textContent = text;
  return p;
}

export function showInsight(reply) {
  const box = $('insight');
  box.replaceChildren();
  const plan = reply && reply.report && reply.report.plan;
  if (!reply || !reply.words || !plan) {
    const p = document.createElement('p');
    p.textContent = words().noPlan;
    box.append(p);
    return;
  }
  const w = reply.words;
  box.append(paragraph(w.summary), explanationTable(w), profitChart(plan, w), paragraph(w.daysText), dayChart(plan, w));
}
