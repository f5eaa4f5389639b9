// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What the page starts as it begins to load, before the rest of its
// scripts are in (index.html loads this module on its own, at once): the
// WebAssembly module's compile with the documents' worker, the field table
// asked of it, and the journal's days read from the browser: first today's
// and how many there are, then all of them. page.js waits for the table,
// page/journal.js takes the days.
import { call, startDocs } from './workers.js';
import { separator } from './form.js';
import { allDays, dayAndCount, isoOf } from './journalStore.js';

startDocs();
export const fieldTable = call('fields', { separator });
// Null where the browser cannot read them now (the journal reads again).
export const firstScreen = dayAndCount(isoOf(new Date())).catch(() => null);
export const daysAtStart = allDays().catch(() => null);
