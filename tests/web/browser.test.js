// The browser build in headless chromium as a phone: boot, touch, sound, a won level replayed from the
// address, the save kept over a reload, the offline copy and how a rebuild replaces it, and the address's
// bad parameters. One browser, one page after another, in order: later tests use what earlier ones left
// in the profile (the save, the service worker). Run through tests/web/run.sh SITE_DIR.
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

// The model file as IndexedDB holds it (IDBFS: one database per mount point, one record per path).
// A file of the game's persistent data folder as the browser's storage holds it (not the program's
// memory): null when it is not there.
function storedFile(name) {
    return page.page.evaluate(name => new Promise(resolve => {
        const open = indexedDB.open('/save');
        open.onerror = () => resolve(null);
        open.onsuccess = () => {
            const db = open.result;
            if (!db.objectStoreNames.contains('FILE_DATA')) {
                db.close();
                resolve(null);
                return;
            }
            const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/' + name);
            get.onsuccess = () => {
                db.close();
                resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
            };
            get.onerror = () => resolve(null);
        };
    }), name);
}

function storedGameModel() {
    return storedFile('GameModel.save');
}

test('the won level is kept in the browser: after a reload the start screen offers level 2', async () => {
    const stored = async () => /"Level":1\b/.test((await storedGameModel()) || '');
    await waitFor('the save reaching IndexedDB', stored);
    const from = page.lines.length;
    await page.openToStartScreen(site);
    await page.waitForLine(/Scene: loaded 'Level2'/, {from, timeout: 30000});
    await page.page.screenshot({path: path.join(OUT, 'start-level2.png')});
});

test('a hidden page is a focus loss and the page shown again a new session, in storage at once', async () => {
    // A session's start is the analytics model's SessionStartTime, saved when it starts.
    const started = async () => (/"SessionStartTime":(\d+)/.exec((await storedFile('AnalyticsModel.save')) || '') || [])[1];
    await waitFor('the session reaching IndexedDB', async () => Boolean(await started()));
    const before = await started();
    // What a phone's app switcher does to the page: hidden, then shown again.
    for (const state of ['hidden', 'visible']) {
        await page.page.evaluate(value => {
            Object.defineProperty(document, 'visibilityState', {value, configurable: true});
            document.dispatchEvent(new Event('visibilitychange'));
        }, state);
    }
    await waitFor('the new session reaching IndexedDB', async () => {
        const now = await started();
        return Boolean(now) && now !== before;
    });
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

test('no error in the console during all of the above', () => {
    assert.deepEqual(page.errors(), []);
    assert.deepEqual(closedPageErrors, []);
});
