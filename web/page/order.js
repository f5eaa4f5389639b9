// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The order: offered, as in the window, only while the fields show the
// last run's plan (finished, or stopped and marked so); copied as the
// window's text and printed as the window's page (per paper the copies,
// price and amount to pay, the total to pay, the stopped search's
// sentence, the seller's expected profits, then the explanation and the
// profit chart), all of it the module's figures and words. On a phone the
// plan also stands beside the button.
import { CHART_WIDTH, profitChart } from './charts.js';
import { $, field, fill, planState, setStatus, showMessage, state, words } from './form.js';
import { explanationTable } from './insight.js';

export function offerOrder() {
  const shownState = planState();
  const offered = shownState === 'current' || shownState === 'stopped';
  for (const id of ['copy', 'print']) $(id).disabled = !offered;
  $('plan-beside').classList.toggle('old', !offered);
  return offered;
}

// The plan beside the button (on a phone the papers' fields are far above
// it): the three quantities and the total, money rounded once the run has
// its order.
export function showPlanBeside(order) {
  const box = $('plan-beside');
  const x = [1, 2, 3].map((k) => field(`NCount${k}`).value);
  const total = order ? order.profit : field('total').value;
  box.textContent = fill(words().planBeside, { plan: state.paperNames.map((name, k) => `${name} ${x[k]}`).join(' · '), total });
  box.hidden = false;
}

function currentOrder() {
  if (!offerOrder() || !state.lastRun || !state.lastRun.order) return null;
  return state.lastRun.order;
}

export async function copyOrder() {
  const order = currentOrder();
  if (!order) {
    showMessage(words().programName, words().noOrder);
    return;
  }
  try {
    await navigator.clipboard.writeText(order.text);
    setStatus(words().orderCopied, false);
  } catch (denied) {
    showMessage(words().programName, order.text);
  }
}

function tableOf(headings, rows) {
  const list = document.createElement('table');
  const head = list.createTHead().insertRow();
  for (const heading of headings) {
    const th = document.createElement('th');
    th.textContent = heading;
    head.append(th);
  }
  const body = list.createTBody();
  for (const cells of rows) {
    const row = body.insertRow();
    for (const cell of cells) row.insertCell().textContent = cell;
  }
  body.rows[body.rows.length - 1].style.fontWeight = 'bold';
  return list;
}

export function buildOrder() {
  const order = $('order');
  order.replaceChildren();
  const figures = currentOrder();
  const w = words();
  if (!figures) {
    const p = document.createElement('p');
    p.textContent = w.noOrder;
    order.append(p);
    return;
  }
  const h1 = document.createElement('h1');
  h1.textContent = w.orderTitle;
  const when = document.createElement('p');
  when.textContent = new Date().toLocaleString('ru-RU', { day: 'numeric', month: 'long', year: 'numeric', hour: '2-digit', minute: '2-digit' });
  order.append(h1, when, tableOf(
    [w.orderPaperHeading, w.orderCopiesHeading, w.orderPriceHeading, w.orderAmountHeading],
    [...figures.papers.map((p) => [p.name, p.copies, p.price, p.toPay]), [w.orderTotalLabel, '', '', figures.toPay]]));
  if (figures.stopped) {
    const p = document.createElement('p');
    p.className = 'stopped';
    p.textContent = figures.stopped;
    order.append(p);
  }
  const profit = document.createElement('section');
  const h2 = document.createElement('h2');
  h2.textContent = w.profitSectionTitle;
  profit.append(h2, tableOf([w.orderPaperHeading, w.profitHeading],
    [...figures.papers.map((p) => [p.name, p.profit]), [w.profitTotalLabel, figures.profit]]));
  order.append(profit);
  const plan = state.lastRun.report && state.lastRun.report.plan;
  if (plan && state.lastRun.words) {
    const section = document.createElement('section');
    section.append(explanationTable(state.lastRun.words), profitChart(plan, state.lastRun.words, CHART_WIDTH));
    order.append(section);
  }
}
