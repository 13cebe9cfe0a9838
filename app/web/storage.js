// The persistent data folder of the browser build and the browser's storage behind it (IndexedDB). The
// folder lives in memory; the storage holds one record per file and folder below it, keyed by its path
// ({timestamp, mode, contents}), in a database named after the folder (version 21, store FILE_DATA). That
// is the layout of emscripten's IDBFS, which earlier builds used, so their saves still load. IDBFS itself
// is not used: this emscripten's reports its errors as undefined, never hears of a transaction the
// browser aborts (a full storage), so its write never ends, and reads the storage before every write,
// which a page being left does not live to finish.
// No destructuring here: the minifier of this emscripten drops it, and pre-js files go through it.
var SaveStorage = (function () {
    'use strict';
    const VERSION = 21;
    const STORE = 'FILE_DATA';

    function reason(error) {
        if (error && error.name && error.message) {
            return error.name + ': ' + error.message;
        }
        return String(error || 'no reason given');
    }

    class SaveStorage {
        constructor(folder) {
            this.folder = folder;
            this.db = null;
            // What the storage holds, path: modification time in ms, as of the last write it took.
            this.stored = new Map();
            // Whether the storage was read: only then is it written, or what it holds would be replaced.
            this.usable = false;
        }

        // Opens the storage and copies what it holds into the folder. Calls back with null, or with the
        // reason when the storage cannot be read (the folder then starts empty).
        load(done) {
            let request;
            try {
                request = indexedDB.open(this.folder, VERSION);
            } catch (e) {
                done(reason(e));
                return;
            }
            request.onupgradeneeded = () => {
                const db = request.result;
                const files = db.objectStoreNames.contains(STORE) ? request.transaction.objectStore(STORE)
                                                                  : db.createObjectStore(STORE);
                if (!files.indexNames.contains('timestamp')) {
                    files.createIndex('timestamp', 'timestamp', {unique: false});
                }
            };
            request.onerror = () => done(reason(request.error));
            request.onsuccess = () => {
                this.db = request.result;
                this.readAll(done);
            };
        }

        readAll(done) {
            const records = [];
            let transaction;
            try {
                transaction = this.db.transaction(STORE, 'readonly');
                transaction.objectStore(STORE).openCursor().onsuccess = event => {
                    const cursor = event.target.result;
                    if (cursor) {
                        records.push({path: cursor.key, record: cursor.value});
                        cursor.continue();
                    }
                };
            } catch (e) {
                done(reason(e));
                return;
            }
            transaction.oncomplete = () => {
                this.restore(records);
                this.usable = true;
                done(null);
            };
            transaction.onabort = () => done(reason(transaction.error));
        }

        // Folders before what they hold. A record that cannot be restored is named and left as it is in
        // the storage: it is neither deleted nor rewritten unless the game writes that path itself.
        restore(records) {
            records.sort((a, b) => (a.path < b.path ? -1 : a.path > b.path ? 1 : 0));
            for (const entry of records) {
                const path = entry.path;
                const record = entry.record;
                if (typeof path !== 'string' || !path.startsWith(this.folder + '/')) {
                    continue;
                }
                try {
                    if (FS.isDir(record.mode)) {
                        FS.mkdirTree(path, record.mode);
                    } else if (FS.isFile(record.mode) && record.contents instanceof Uint8Array) {
                        FS.writeFile(path, record.contents, {canOwn: true});
                    } else {
                        throw new Error('neither a file nor a folder');
                    }
                    const time = record.timestamp.getTime();
                    FS.chmod(path, record.mode);
                    FS.utime(path, time, time);
                    this.stored.set(path, time);
                } catch (e) {
                    console.warn('Storage: cannot restore ' + path + ' (' + reason(e) + '); the storage keeps it');
                }
            }
        }

        // Writes what changed in the folder since the storage last took a write, in one transaction: all
        // of it or nothing. Calls back with null or the reason. It is handed to the browser at once, also
        // while an earlier write is under way (the storage applies them in order), so the write of a page
        // being left is on its way before the page goes.
        store(done) {
            let local;
            let transaction;
            try {
                local = this.scan();
                transaction = this.write(local);
            } catch (e) {
                // Told, never thrown: the game is what called in here.
                done(reason(e));
                return;
            }
            if (!transaction) {
                done(null);
                return;
            }
            transaction.oncomplete = () => {
                this.stored = new Map();
                local.forEach((entry, path) => this.stored.set(path, entry.time));
                done(null);
            };
            transaction.onabort = () => done(reason(transaction.error || 'the browser cancelled the write'));
        }

        // The transaction that makes the storage hold `local`, committed; null when it holds it already.
        write(local) {
            const changed = [...local.keys()].filter(path => this.stored.get(path) !== local.get(path).time);
            const gone = [...this.stored.keys()].filter(path => !local.has(path));
            if (changed.length === 0 && gone.length === 0) {
                return null;
            }
            const transaction = this.db.transaction(STORE, 'readwrite');
            try {
                const files = transaction.objectStore(STORE);
                for (const path of changed) {
                    files.put(this.record(path, local.get(path)), path);
                }
                for (const path of gone) {
                    files.delete(path);
                }
                // At once: a page the browser keeps for going back to is frozen right after it is left,
                // and a transaction left to commit by itself would wait for it to come back.
                if (transaction.commit) {
                    transaction.commit();
                }
            } catch (e) {
                // Nothing of a write that failed half-way reaches the storage.
                try {
                    transaction.abort();
                } catch (ended) {
                    // it ended already, with nothing written
                }
                throw e;
            }
            return transaction;
        }

        // Every file and folder below the folder, path: {time, mode}; links and devices are not kept.
        scan() {
            const found = new Map();
            const folders = [this.folder];
            while (folders.length > 0) {
                const folder = folders.pop();
                for (const name of FS.readdir(folder)) {
                    if (name === '.' || name === '..') {
                        continue;
                    }
                    const path = folder + '/' + name;
                    const stat = FS.lstat(path);
                    if (FS.isDir(stat.mode)) {
                        folders.push(path);
                    } else if (!FS.isFile(stat.mode)) {
                        continue;
                    }
                    found.set(path, {time: stat.mtime.getTime(), mode: stat.mode});
                }
            }
            return found;
        }

        record(path, entry) {
            const record = {timestamp: new Date(entry.time), mode: entry.mode};
            if (FS.isFile(entry.mode)) {
                record.contents = FS.readFile(path);
            }
            return record;
        }
    }
    return SaveStorage;
})();
