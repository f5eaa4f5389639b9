// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What starts as the page begins to be read, before its modules are in
// (index.html runs this plain script in its head): the documents' worker,
// which compiles the WebAssembly module, and the opening of the journal's
// database. page/workers.js takes the worker over with all it has said by
// then; page/journalStore.js takes the opening. The database's name, its
// version, its one store and the days as the module reads them (JSON rows)
// are set here alone: web/worker.js reads them too (it imports this script;
// in a worker nothing is started).
'use strict';
self.gazetyEarly = { worker: null, said: [], opening: null, journalStore: 'days' };

// The days as the module's journal calls take them: JSON rows of date and
// papers.
gazetyEarly.rowsText = (days) => JSON.stringify(days.map((day) => ({ date: day.date, papers: day.papers })));

// The journal's database, opened (a promise of the IDBDatabase): the
// opening made as the page began, the first time; a new one after that.
gazetyEarly.openJournal = () => {
  const early = gazetyEarly.opening;
  if (early) {
    gazetyEarly.opening = null;
    return early;
  }
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('gazety-journal', 1);
    open.onupgradeneeded = () => open.result.createObjectStore(gazetyEarly.journalStore, { keyPath: 'date' });
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
  });
};

if (self.document) {
  try {
    gazetyEarly.worker = new Worker('worker.js', { name: 'compiles' });
    gazetyEarly.worker.onmessage = gazetyEarly.worker.onerror = (event) => gazetyEarly.said.push(event);
  } catch (refused) { /* page/workers.js starts it */ }
  try {
    gazetyEarly.opening = gazetyEarly.openJournal();
    gazetyEarly.opening.catch(() => { /* page/journalStore.js hears of it */ });
  } catch (refused) { /* page/journalStore.js opens it again, and hears why it cannot */ }
}
