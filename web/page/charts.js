// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The plan's two charts as SVG: the total against each paper's quantity
// and the chance that a day brings less than an amount. They are drawn at
// the width they are shown (a phone's 340 px and a desktop's 720 alike),
// so their text is CHART_FONT CSS pixels as the reader sees it; the ticks
// and their texts are the module's (the window's 1-2-5 rule), the axis
// titles its words.
import { $, words } from './form.js';

export const CHART_WIDTH = 720;
const CHART_FONT = 12;
const PAPER_COLOURS = ['#1f5fbf', '#c0392b', '#2e8b3a'];

function svgElement(name, attributes, text) {
  const element = document.createElementNS('http://www.w3.org/2000/svg', name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  if (text !== undefined) element.textContent = text;
  return element;
}

// The width a chart is drawn at: the width it is shown at.
export function chartWidth() {
  const width = $('details').clientWidth - 22;
  return Math.round(Math.min(CHART_WIDTH, Math.max(280, width || CHART_WIDTH)));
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
export function profitChart(plan, insightWords, width = chartWidth()) {
  const papers = insightWords.papers;
  const height = width < 500 ? 280 : 300, left = 64, right = 8, top = 14, bottom = 96;
  const svg = svgElement('svg', { viewBox: `0 0 ${width} ${height}`, width, role: 'img', 'aria-label': words().profitChartLabel });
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
  if (maxT < 0) maxT = 0;
  const x = (q) => left + (q / maxQ) * (width - left - right);
  const y = (t) => top + (maxT === minT ? 0 : (maxT - t) / (maxT - minT)) * (height - top - bottom);
  for (const [t, label] of insightWords.ticks.total) {
    svg.append(svgElement('line', { x1: left, x2: width - right, y1: y(t), y2: y(t), stroke: t === 0 ? '#555' : '#ddd' }));
    svg.append(svgElement('text', { x: left - 4, y: y(t) + 4, 'text-anchor': 'end', 'font-size': CHART_FONT }, label));
  }
  for (const [q, label] of insightWords.ticks.quantity) {
    svg.append(svgElement('text', { x: x(q), y: height - bottom + 14, 'text-anchor': 'middle', 'font-size': CHART_FONT }, label));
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
  axisTitles(svg, width, height, left, bottom, words().profitChartX, words().profitChartY);
  return svg;
}

// The chance that a day brings less than a given amount, with 0 and the
// expected total marked.
export function dayChart(plan, insightWords, width = chartWidth()) {
  const days = plan.days;
  const height = 280, left = 64, right = 8, top = 10, bottom = 46;
  const svg = svgElement('svg', { viewBox: `0 0 ${width} ${height}`, width, role: 'img', 'aria-label': words().dayChartLabel });
  if (!days.available || days.kinds.length === 0) return svg;
  const kinds = days.kinds;
  const low = Math.min(kinds[0].profit, 0), high = Math.max(kinds[kinds.length - 1].profit, plan.total);
  const x = (v) => left + (high === low ? 0 : (v - low) / (high - low)) * (width - left - right);
  const y = (p) => top + (1 - p) * (height - top - bottom);
  for (const p of [0, 0.25, 0.5, 0.75, 1]) {
    svg.append(svgElement('line', { x1: left, x2: width - right, y1: y(p), y2: y(p), stroke: '#ddd' }));
    svg.append(svgElement('text', { x: left - 4, y: y(p) + 4, 'text-anchor': 'end', 'font-size': CHART_FONT }, `${Math.round(p * 100)} %`));
  }
  for (const [v, label] of insightWords.ticks.day) {
    svg.append(svgElement('text', { x: x(v), y: height - bottom + 16, 'text-anchor': 'middle', 'font-size': CHART_FONT }, label));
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
  for (const [v, label] of [[0, '0'], [plan.total, words().totalMark]]) {
    svg.append(svgElement('line', { x1: x(v), x2: x(v), y1: top, y2: height - bottom, stroke: '#888', 'stroke-dasharray': '4 3' }));
    const nearRight = x(v) > width - right - 60;
    svg.append(svgElement('text', { x: x(v) + (nearRight ? -3 : 3), y: top + 10, 'font-size': CHART_FONT,
      'text-anchor': nearRight ? 'end' : 'start' }, label));
  }
  axisTitles(svg, width, height, left, bottom, words().dayChartX, words().dayChartY);
  return svg;
}
