// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What the page starts as it begins to load, before the rest of its
// scripts are in (index.html loads this module on its own, at once): the
// field table asked of the documents' worker (started, with the
// WebAssembly module's compile, by page/early.js) and the journal's days
// read from the browser: first today's, then, once the page has opened,
// all of them. page.js waits for the table, page/journal.js takes the days.
import { call, startDocs } from './workers.js';
import { allDays, dayOf, isoOf } from './journalStore.js';

startDocs();
// The table in the browser's decimal separator (web/worker.js).
export const fieldTable = call('fields', {});
// `act` once the page's thread is idle (at most `timeout` ms from now;
// shortly, where the browser cannot tell).
export function whenIdle(act, timeout) {
  if (self.requestIdleCallback) requestIdleCallback(act, { timeout });
  else setTimeout(act, 300);
}

// Null where the browser cannot read them now (the journal reads again).
export const firstScreen = dayOf(isoOf(new Date())).catch(() => null);
// All the days, once today's is in and the page has opened (the page's
// thread idle, or something wanting every day, readDaysNow): ten years of
// them take the page's thread a while on a phone, and what the workers
// work out from them at the start they read for themselves.
let startRead;
const readWanted = new Promise((resolve) => { startRead = resolve; });
export function readDaysNow() { startRead(); }
firstScreen.then(() => whenIdle(readDaysNow, 1500));
export const daysAtStart = readWanted.then(() => allDays()).catch(() => null);
