// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The seller's days, kept in the browser: IndexedDB, one record per day
// keyed by its date ({ date, papers: [[bought, returned or null] or, on a
// sell-out with its minute, [bought, 0, "HH:MM"], or null] per paper,
// version }), the browser asked to keep them (storage.persist).
// A write is one transaction that reads the day as stored and changes
// only the cells the seller changed, so two tabs never overwrite each
// other's days or cells; a write resolves once the browser has committed
// it, and the other tabs hear of it on a BroadcastChannel.

// The database is named, and opened first, as the page begins
// (page/early.js).
const STORE = self.gazetyEarly.journalStore;
let opened = null;
const channel = 'BroadcastChannel' in self ? new BroadcastChannel('gazety-journal') : null;

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

function db() {
  if (!opened) {
    opened = self.gazetyEarly.openJournal().then((database) => {
      // Another page deleting or upgrading the database is not held up by
      // this one; the next write opens it again.
      database.onversionchange = () => {
        database.close();
        opened = null;
      };
      return database;
    }, (refused) => {
      opened = null;  // the next read or write tries again
      throw refused;
    });
  }
  return opened;
}

function committed(tx) {
  return new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error || new Error('abort'));
  });
}

// Whether the browser promised to keep the days (asked once a visit).
export async function askToKeep() {
  try {
    if (navigator.storage && navigator.storage.persist) return await navigator.storage.persist();
  } catch (refused) { /* an answer of no */ }
  return false;
}

// A day's key: its date, yyyy-mm-dd.
export function isoOf(d) {
  const pad = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

export async function allDays() {
  const tx = (await db()).transaction(STORE, 'readonly');
  return request(tx.objectStore(STORE).getAll());
}

// What the journal's first screen shows of the days: the one dated `date`
// (null when there is none); a moment's read where all of ten years' days
// take a while (and even counting them does).
export async function dayOf(date) {
  const tx = (await db()).transaction(STORE, 'readonly');
  return { date, day: (await request(tx.objectStore(STORE).get(date))) || null };
}

function announce() { if (channel) channel.postMessage('changed'); }
export function onOtherTab(listener) { if (channel) channel.onmessage = listener; }

// Changes cells of one day: `cells` maps a paper (0..2) to { bought,
// returned, soldOutAt } (any may be left out; null returned: not known
// yet; soldOutAt "HH:MM" or null, kept only while nothing is handed back;
// a paper set to null: not stocked). Returns the day as stored.
export async function changeDay(date, cells) {
  const tx = (await db()).transaction(STORE, 'readwrite');
  const store = tx.objectStore(STORE);
  const stored = (await request(store.get(date))) || { date, papers: [null, null, null], version: 0 };
  for (const [k, cell] of Object.entries(cells)) {
    if (cell === null) {
      stored.papers[k] = null;
      continue;
    }
    const old = stored.papers[k] || [null, null];
    const bought = 'bought' in cell ? cell.bought : old[0];
    const returned = 'returned' in cell ? cell.returned : old[1];
    const minute = 'soldOutAt' in cell ? cell.soldOutAt : (old[2] || null);
    if (bought === null) stored.papers[k] = null;
    else stored.papers[k] = returned === 0 && minute ? [bought, returned, minute] : [bought, returned];
  }
  stored.version += 1;
  store.put(stored);
  await committed(tx);
  announce();
  return stored;
}

// Puts whole days (an import, an undo); deletes the dates in `gone`.
export async function putDays(days, gone = []) {
  const tx = (await db()).transaction(STORE, 'readwrite');
  const store = tx.objectStore(STORE);
  for (const date of gone) store.delete(date);
  for (const day of days) store.put({ ...day, version: (day.version || 0) + 1 });
  await committed(tx);
  announce();
}
