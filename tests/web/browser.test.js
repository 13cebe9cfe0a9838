// The browser build in headless chromium as a phone: boot, touch, sound, a won level replayed from the
// address, the save kept over a reload, leaving the page and coming back, a save set aside, the offline
// copy and how a rebuild replaces it, the address's bad parameters, a full or refused storage, and the
// notch as the phone turns. One browser, one page after another, in order: later tests use what earlier
// ones left in the profile (the save, the service worker). Run through tests/web/run.sh SITE_DIR.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, test} = require('node:test');
const {PhoneBrowser} = require('./lib/phone-browser.js');
const {SiteServer} = require('./lib/site-server.js');

// The server serves ROOT; the site is a folder below it, as when a game is one of several on a host.
const ROOT = process.env.ROLLBOMB_WEB_ROOT;
const SITE = process.env.ROLLBOMB_WEB_SITE;
const OUT = process.env.ROLLBOMB_WEB_OUT;
const TAP = [195, 600];

let server;
let site; // the page's address
let browser;
let page;
let quiet; // a page of the site's origin without the game: the storage seen with nothing writing to it
// What pages closed on the way logged as errors.
const closedPageErrors = [];

async function freshPage() {
    closedPageErrors.push(...page.errors());
    await page.close();
    page = await browser.newPage();
}

before(async () => {
    assert.ok(SITE && fs.existsSync(path.join(SITE, 'index.html')), 'no site in ROLLBOMB_WEB_SITE: ' + SITE);
    fs.mkdirSync(OUT, {recursive: true});
    server = await SiteServer.start(ROOT);
    site = new URL(path.relative(ROOT, SITE) + '/', server.url).href;
    quiet = new URL('/blank.html', server.url).href;
    browser = await PhoneBrowser.launch();
    page = await browser.newPage();
});

after(async () => {
    await browser?.close();
    server?.stop();
});

function audioState() {
    return page.page.evaluate(() => window.Module?.SDL2?.audioContext?.state ?? 'none');
}

async function waitFor(what, check, timeout = 10000) {
    const until = Date.now() + timeout;
    while (!(await check())) {
        assert.ok(Date.now() < until, what + ' did not happen within ' + timeout + ' ms');
        await new Promise(resolve => setTimeout(resolve, 100));
    }
}

test('boots to the start screen and draws it, its sound waiting for a gesture', async () => {
    await page.openToStartScreen(site);
    // A frame or two for the start screen to be drawn.
    await new Promise(resolve => setTimeout(resolve, 500));
    const variety = await page.screenshotVariety(path.join(OUT, 'start.png'));
    assert.ok(variety > 0.02, 'the start screen is one flat colour (' + variety + ' differs)');
    assert.notEqual(await audioState(), 'running', 'sound started before any gesture');
});

test('a tap begins the level and starts the sound', async () => {
    const from = page.lines.length;
    await page.tap(...TAP);
    await page.waitForLine(/GameStateChanged Game$/, {from, timeout: 10000});
    await waitFor('sound starting after the tap', async () => (await audioState()) === 'running');
});

test('the recording in the address wins the first level', async t => {
    const from = page.lines.length;
    await page.page.goto(site + '?replay=recordings/level1-mouse.rec', {waitUntil: 'domcontentloaded'});
    await page.waitForLine(/GameStateChanged LevelCompleted/, {from, timeout: 300000});
    // The victory screen shows while the recording plays on to its end (the page is blank after it).
    await new Promise(resolve => setTimeout(resolve, 1000));
    const variety = await page.screenshotVariety(path.join(OUT, 'victory.png'));
    assert.ok(variety > 0.02, 'the victory screen is one flat colour (' + variety + ' differs)');
    const hash = /Rollbomb: state hash [0-9a-f]{16} after \d+ frames/;
    const [line] = await page.waitForLine(hash, {from, timeout: 120000});
    assert.match(line, /after 518 frames$/);
    t.diagnostic(line);
});

// The game's persistent data folder as the browser's storage holds it (not the program's memory): IndexedDB,
// one database per folder, one record per path. `op` 'get' gives a file's text (null when it is not
// there), 'all' every record ({path: text, null for a folder}), 'put' stores a file's text as the page
// would.
function storage(op, name = null, text = null) {
    return page.page.evaluate((op, name, text) => new Promise((resolve, reject) => {
        const open = indexedDB.open('/save');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
            const db = open.result;
            if (!db.objectStoreNames.contains('FILE_DATA')) {
                db.close();
                resolve(op === 'all' ? {} : null);
                return;
            }
            const transaction = db.transaction('FILE_DATA', op === 'put' ? 'readwrite' : 'readonly');
            const files = transaction.objectStore('FILE_DATA');
            const textOf = record => (record?.contents ? new TextDecoder().decode(record.contents) : null);
            let result = null;
            if (op === 'put') {
                const contents = new TextEncoder().encode(text);
                files.put({timestamp: new Date(), mode: 0o100644, contents}, '/save/' + name);
            } else if (op === 'get') {
                files.get('/save/' + name).onsuccess = event => { result = textOf(event.target.result); };
            } else {
                result = {};
                files.openCursor().onsuccess = event => {
                    const cursor = event.target.result;
                    if (cursor) {
                        result[cursor.key] = textOf(cursor.value);
                        cursor.continue();
                    }
                };
            }
            transaction.oncomplete = () => {
                db.close();
                resolve(result);
            };
            transaction.onabort = () => {
                db.close();
                reject(transaction.error);
            };
        };
    }), op, name, text);
}

function storedFile(name) {
    return storage('get', name);
}

function storedGameModel() {
    return storedFile('GameModel.save');
}

// A file of the persistent data folder as the game sees it, in the program's memory: null when it is not
// there.
function savedFile(name) {
    return page.page.evaluate(name => {
        try {
            return new TextDecoder().decode(FS.readFile('/save/' + name));
        } catch (e) {
            return null;
        }
    }, name);
}

// The analytics model's count of ended sessions in a text of its file (not written while 0).
function sessionCount(text) {
    return Number((/"NumSessions":(\d+)/.exec(text || '') || [0, 0])[1]);
}

test('the won level is kept in the browser: after a reload the start screen offers level 2', async () => {
    const stored = async () => /"Level":1\b/.test((await storedGameModel()) || '');
    await waitFor('the save reaching IndexedDB', stored);
    const from = page.lines.length;
    await page.openToStartScreen(site);
    await page.waitForLine(/Scene: loaded 'Level2'/, {from, timeout: 30000});
    await page.page.screenshot({path: path.join(OUT, 'start-level2.png')});
});

// What a phone's app switcher does to the page: hidden, then shown again (a new session, which is saved).
async function switchAwayAndBack() {
    for (const state of ['hidden', 'visible']) {
        await page.page.evaluate(value => {
            Object.defineProperty(document, 'visibilityState', {value, configurable: true});
            document.dispatchEvent(new Event('visibilitychange'));
        }, state);
    }
}

test('a hidden page is a focus loss and the page shown again a new session, in storage at once', async () => {
    // A session's start is the analytics model's SessionStartTime, saved when it starts.
    const started = async () => (/"SessionStartTime":(\d+)/.exec((await storedFile('AnalyticsModel.save')) || '') || [])[1];
    await waitFor('the session reaching IndexedDB', async () => Boolean(await started()));
    const before = await started();
    await switchAwayAndBack();
    await waitFor('the new session reaching IndexedDB', async () => {
        const now = await started();
        return Boolean(now) && now !== before;
    });
});

// The level begun at a tap and lost at once (the debug console's key L), which saves the game model.
async function loseLevel() {
    const from = page.lines.length;
    await page.tap(...TAP);
    await page.waitForLine(/GameStateChanged Game$/, {from});
    await page.page.keyboard.press('KeyL');
    await page.waitForLine(/GameStateChanged LevelFailed$/, {from});
}

let sessionsAtLeaving; // the session count the quit of the page left has saved

test('leaving the page is a quit, and what the quit saves reaches the storage', async () => {
    const from = page.lines.length;
    await page.tap(...TAP);
    await page.waitForLine(/GameStateChanged Game$/, {from});
    await new Promise(resolve => setTimeout(resolve, 1000)); // a second of play
    // The quit ends the session, which the analytics model counts and saves.
    sessionsAtLeaving = sessionCount(await savedFile('AnalyticsModel.save')) + 1;
    await page.page.goto(quiet);
    await waitFor('the ended session reaching IndexedDB',
                  async () => sessionCount(await storedFile('AnalyticsModel.save')) === sessionsAtLeaving, 5000);
});

test('going back loads the page again with what its quit saved; a save it cannot read goes aside', async () => {
    const corrupt = '{"Level":3,"Money":';
    await storage('put', 'GameModel.save', corrupt);
    // Back to the page left, which the browser kept as it was, its game quit (its console comes back
    // too): it loads again.
    const documents = []; // where each document's lines begin
    const navigated = frame => frame === page.page.mainFrame() && documents.push(page.lines.length);
    page.page.on('framenavigated', navigated);
    // Restored from the back-forward cache, the page loads again (a second document); a browser that did
    // not keep it (short of memory, as a busy machine's can be) loads it afresh. Either way a new game
    // boots in the last document.
    const booted = () => documents.length > 0 &&
        page.lines.slice(documents[documents.length - 1]).some(line => /boot scene 'Boot' loaded/.test(line.text));
    try {
        await page.page.goBack();
        await waitFor('the page gone back to booting again', booted, 30000);
    } finally {
        page.page.off('framenavigated', navigated);
    }
    const from = documents[documents.length - 1];
    await page.waitForLine(/GameStateChanged StartMenu/, {from, timeout: 30000});
    assert.equal(sessionCount(await savedFile('AnalyticsModel.save')), sessionsAtLeaving);
    // The game model's defaults: the first level, not the stored one. Its next save sets the file aside.
    await page.waitForLine(/Scene: loaded 'Level1'/, {from});
    await loseLevel();
    await waitFor('the unreadable save set aside in IndexedDB',
                  async () => (await storedFile('GameModel.save.bad')) === corrupt);
    assert.equal(typeof JSON.parse(await storedFile('GameModel.save')), 'object', 'no new save beside it');
});

test('a second visit with the network cut plays from the offline copy', async () => {
    const active = await page.page.evaluate(
        () => Promise.race([navigator.serviceWorker.ready.then(registration => Boolean(registration.active)),
                            new Promise(resolve => setTimeout(() => resolve(false), 20000))]));
    assert.ok(active, 'no service worker became active');
    const served = server.requests.length;
    await page.page.setOfflineMode(true);
    try {
        await page.openToStartScreen(site);
        // The manifest and its icons are in the copy too, each the size it says.
        const icons = await page.page.evaluate(async () => {
            const address = new URL('manifest.webmanifest', location.href);
            const manifest = await (await fetch(address)).json();
            return Promise.all(manifest.icons.map(async icon => {
                const picture = await fetch(new URL(icon.src, address));
                const bitmap = await createImageBitmap(await picture.blob());
                return {declared: icon.sizes, drawn: bitmap.width + 'x' + bitmap.height};
            }));
        });
        assert.ok(icons.length >= 3, 'the manifest lists ' + icons.length + ' icons');
        for (const icon of icons) {
            assert.equal(icon.drawn, icon.declared);
        }
    } finally {
        await page.page.setOfflineMode(false);
    }
    // The browser looks for a new worker at each visit by itself, past the page's network (and fails
    // quietly when the network is really cut); nothing the game loads may come from the server.
    const reached = server.requests.slice(served).map(r => r.path);
    const loaded = reached.filter(p => !p.endsWith('/service-worker.js'));
    assert.deepEqual(loaded, [], 'the offline visit reached the server');
});

test('a rebuilt game replaces the offline copy once the old one is closed', async () => {
    // A rebuild as the browser sees it: another build name in the worker, another page.
    const worker = path.join(SITE, 'service-worker.js');
    const text = fs.readFileSync(worker, 'utf8');
    const rebuilt = text.replace(/const BUILD = '([^']*)'/, "const BUILD = '$1-rebuilt'");
    assert.notEqual(rebuilt, text, 'service-worker.js names no build');
    fs.writeFileSync(worker, rebuilt);
    const index = path.join(SITE, 'index.html');
    const title = '<title>Rollbomb rebuilt</title>';
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>Rollbomb</title>', title));
    const isRebuilt = () => page.page.evaluate(() => document.title === 'Rollbomb rebuilt');

    // The next visit still plays the old copy while the new one downloads.
    await page.page.goto(site, {waitUntil: 'domcontentloaded'});
    assert.equal(await isRebuilt(), false, 'the visit right after the rebuild mixed in the new build');
    const waiting = () => page.page.evaluate(
        async () => Boolean((await navigator.serviceWorker.getRegistration())?.waiting));
    await waitFor('the new build being cached', waiting, 30000);

    // Once the old page is gone, the next visit plays the new build and the old copy is deleted.
    await waitFor('the new build playing', async () => {
        await freshPage();
        await page.page.goto(site, {waitUntil: 'domcontentloaded'});
        return isRebuilt();
    }, 20000);
    const names = await page.page.evaluate(() => caches.keys());
    assert.equal(names.length, 1, 'caches left: ' + names.join(', '));
    assert.match(names[0], /-rebuilt$/);
});

test('parameters the game does not take are named on the page, and the game plays without them', async () => {
    await page.openToStartScreen(site + '?nosuch=1&level=../x');
    await page.page.screenshot({path: path.join(OUT, 'bad-address.png')});
    const shown = await page.page.$eval('#message', element => getComputedStyle(element).display !== 'none' &&
                                                                  element.textContent);
    assert.ok(shown, 'no message on the page');
    assert.match(shown, /"nosuch=1"/);
    assert.match(shown, /"level=\.\.\/x"/);
});

// The page's line when the saves last only as long as the page: what the storage did, and why.
function storageTrouble(what) {
    return new RegExp("^Rollbomb: saves are kept only until you close this page: the browser's storage " + what);
}

// A message about the storage is on the page (and, as every message, in the console); a tap puts it away.
// The lines go by themselves after ten seconds, which a slow machine can reach between a look and a tap
// at the lines' place (the tap would then land on the game): so the look and the press on the lines are
// one step in the page.
async function dismissStorageMessage(pattern) {
    const shown = await page.page.$eval('#message', element => {
        if (getComputedStyle(element).display === 'none') {
            return [];
        }
        const lines = [...element.children].map(line => line.textContent);
        element.dispatchEvent(new PointerEvent('pointerdown', {bubbles: true, pointerType: 'touch'}));
        return lines;
    });
    assert.ok(shown.some(line => pattern.test(line)), 'the page shows ' + JSON.stringify(shown));
    await waitFor('the message going away at a tap',
                  () => page.page.$eval('#message', e => getComputedStyle(e).display === 'none'));
}

// The browser's storage refusing writes as it reports it: 'full' aborts each commit with a quota error on
// the transaction (what Chromium does; devtools' quota override reaches only an origin whose storage this
// browser has not used yet), 'unclonable' throws at the second record of a write; null: it takes them.
function breakStorage(how) {
    return page.page.evaluate(how => {
        const transactions = IDBTransaction.prototype;
        const stores = IDBObjectStore.prototype;
        const working = (window.workingStorage ??= {commit: transactions.commit, put: stores.put});
        transactions.commit = how !== 'full' ? working.commit : function () {
            const error = new DOMException('The quota has been exceeded.', 'QuotaExceededError');
            Object.defineProperty(this, 'error', {value: error});
            this.abort();
        };
        stores.put = how !== 'unclonable' ? working.put : function (...args) {
            this.transaction.records = (this.transaction.records || 0) + 1;
            if (this.transaction.records === 2) {
                throw new DOMException('The object could not be cloned.', 'DataCloneError');
            }
            return working.put.apply(this, args);
        };
    }, how);
}

test('a write the storage refuses is named on the page; the storage keeps what it had, the game plays on',
     async () => {
         const analytics = 'AnalyticsModel.save';
         await waitFor('the saves of the boot reaching IndexedDB',
                       async () => (await storedFile(analytics)) === (await savedFile(analytics)));
         const kept = await storage('all');
         const refusals = [
             // how the storage refuses, what the page names
             ['full', 'QuotaExceededError'],
             ['unclonable', 'DataCloneError'],
         ];
         try {
             for (const [how, error] of refusals) {
                 await breakStorage(how);
                 // A file of the test's own beside the game's saves, so that each write holds at least two
                 // records whatever the game saved in it (and the refused one is refused half-way).
                 await page.page.evaluate(how => FS.writeFile('/save/refused-' + how + '.txt', how), how);
                 const from = page.lines.length;
                 await switchAwayAndBack();
                 await page.waitForLine(storageTrouble('did not take the last save \\(' + error), {from});
                 assert.deepEqual(await storage('all'), kept, how);
             }
         } finally {
             await breakStorage(null);
         }
         await dismissStorageMessage(storageTrouble('did not take the last save'));
         const from = page.lines.length;
         await page.tap(...TAP);
         await page.waitForLine(/GameStateChanged Game$/, {from});
     });

test('storage refused at the boot is named on the page; the game plays and the storage stays as is', async () => {
    await freshPage();
    await page.page.goto(quiet);
    const kept = await storage('all');
    assert.ok(kept['/save/AnalyticsModel.save'], 'nothing in storage to keep');
    // Refused at the boot, as private browsing or a site's blocked storage does; had the page opened it
    // again later, it would have written the session's saves over the stored ones.
    await page.page.evaluateOnNewDocument(() => {
        const open = IDBFactory.prototype.open;
        let refused = false;
        IDBFactory.prototype.open = function (...args) {
            if (refused) {
                return open.apply(this, args);
            }
            refused = true;
            throw new DOMException('access to the Indexed Database API is denied', 'SecurityError');
        };
    });
    const from = page.lines.length;
    await page.openToStartScreen(site);
    const denied = storageTrouble('is not available \\(SecurityError');
    await page.waitForLine(denied, {from});
    await page.tap(...TAP);
    await page.waitForLine(/GameStateChanged Game$/, {from});
    await dismissStorageMessage(denied);
    // Leaving is a quit with saves of its own.
    await page.page.goto('about:blank');
    await freshPage();
    await page.page.goto(quiet);
    assert.deepEqual(await storage('all'), kept);
});

test('the notch follows the phone turned to one side, the other and back: the UI takes each inset', async () => {
    await freshPage();
    await page.setSafeAreaInsets({top: 47, bottom: 34});
    const from = page.lines.length;
    await page.openToStartScreen(site);
    // In the canvas's pixels, 3 a point: left, top, right, bottom.
    await page.waitForLine(/^Window: safe area insets 0,141,0,102 /, {from});
    const turns = [
        // the phone's position, its insets in points, what the game hears in pixels
        {name: 'notch-left', landscape: true, insets: {left: 47, bottom: 21}, heard: '141,0,0,63'},
        // Turned over: the same size, so only the insets tell.
        {name: 'notch-right', landscape: true, insets: {right: 47, bottom: 21}, heard: '0,0,141,63'},
        {name: 'upright', landscape: false, insets: {top: 47, bottom: 34}, heard: '0,141,0,102'},
    ];
    const white = {};
    for (const turn of turns) {
        await page.setLandscape(turn.landscape);
        await page.setSafeAreaInsets(turn.insets);
        const heard = new RegExp("^Window: the page's safe area insets are now " + turn.heard + ' ');
        await page.waitForLine(heard, {from});
        await new Promise(resolve => setTimeout(resolve, 300));
        white[turn.name] = await page.whiteCentre(path.join(OUT, turn.name + '.png'));
    }
    // Turned over, the UI moves across by the notch's width (141 of 2532 pixels, 0.056 of the screen)
    // but for the white of the ball, which stays.
    const moved = white['notch-left'] - white['notch-right'];
    assert.ok(moved > 0.035, "the UI's white moved " + moved + ' of the screen to the left, not by the notch');
});

test('no error in the console during all of the above', () => {
    assert.deepEqual(page.errors(), []);
    assert.deepEqual(closedPageErrors, []);
});
