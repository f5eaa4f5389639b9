// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What the page starts as it begins to load, before the rest of its
// scripts are in (index.html loads this module on its own, at once): the
// field table asked of the documents' worker (started, with the
// WebAssembly module's compile, by page/early.js) and the journal's days
// read from the browser: first today's, then all of them. page.js waits
// for the table, page/journal.js takes the days.
import { call, startDocs } from './workers.js';
import { allDays, dayOf, isoOf } from './journalStore.js';

startDocs();
// The table in the browser's decimal separator (web/worker.js).
export const fieldTable = call('fields', {});
// Null where the browser cannot read them now (the journal reads again).
// All the days are asked for once today's is in: ten years of them would
// hold up the one day the first screen shows.
export const firstScreen = dayOf(isoOf(new Date())).catch(() => null);
export const daysAtStart = firstScreen.then(() => allDays()).catch(() => null);
