#!/usr/bin/env node
// Measures the browser build in headless chromium as a phone (the browser tests' set-up; their
// puppeteer-core: run `npm ci` in tests/web first).
//
//   node tools/web/measure.js SITE_DIR [--runs N] [--seconds S] [--level NAME]
//
// Prints the download sizes (the program raw and gzip -9; what a first visit fetches, from the server's
// own log), the time from opening the page to the start screen on a first and a second visit (median of
// N fresh profiles, default 3), and the frame times on a level (default Level12, S seconds from its
// start, default 15): once with the bot playing, once with the agent left standing after a tap. The
// page takes no parameter for the bot, so this script adds --autoplay to the program's arguments
// itself. Software WebGL (swiftshader) draws every pixel on the CPU: the frame times say what the CPU
// work of a frame costs here, not what a phone's GPU would take.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {PhoneBrowser} = require('../../tests/web/lib/phone-browser.js');
const {SiteServer} = require('../../tests/web/lib/site-server.js');

function options(argv) {
    const o = {site: null, runs: 3, seconds: 15, level: 'Level12'};
    for (let i = 0; i < argv.length; ++i) {
        const a = argv[i];
        if (a === '--runs' || a === '--seconds' || a === '--level') {
            o[a.slice(2)] = a === '--level' ? argv[++i] : Number(argv[++i]);
        } else if (!o.site) {
            o.site = a;
        } else {
            throw new Error('measure: unknown argument ' + a);
        }
    }
    if (!o.site || !fs.existsSync(path.join(o.site, 'index.html'))) {
        throw new Error('usage: node tools/web/measure.js SITE_DIR [--runs N] [--seconds S] [--level NAME]');
    }
    if (!(o.runs >= 1) || !(o.seconds > 0)) {
        throw new Error('measure: --runs takes a whole number from 1, --seconds a number above 0');
    }
    return o;
}

const kib = bytes => (bytes / 1024).toFixed(1) + ' KiB';
const ms = value => value.toFixed(1) + ' ms';
const median = values => sorted(values)[Math.floor(values.length / 2)];
const sorted = values => [...values].sort((a, b) => a - b);
const percentile = (values, p) => sorted(values)[Math.min(values.length - 1, Math.floor(values.length * p))];

function sizes(site, requests) {
    const wasm = fs.readFileSync(path.join(site, 'rollbomb.wasm'));
    const gzipped = zlib.gzipSync(wasm, {level: 9});
    console.log('rollbomb.wasm: %s raw, %s gzip -9', kib(wasm.length), kib(gzipped.length));
    // What the server sent in full (200) and what it only confirmed unchanged (304).
    let sent = 0;
    const lines = [];
    for (const r of requests) {
        const file = path.join(site, decodeURIComponent(r.path.split('?')[0]).replace(/\/$/, '/index.html'));
        const bytes = r.status === 200 && fs.existsSync(file) ? fs.statSync(file).size : 0;
        sent += bytes;
        lines.push('  ' + r.status + ' ' + r.path + (bytes ? ' ' + kib(bytes) : ''));
    }
    console.log('first visit fetched %s in %d requests (the service worker\'s included):\n%s', kib(sent),
                requests.length, lines.join('\n'));
}

// One fresh profile: the first visit until its offline copy is made (the worker is active once it
// has cached the whole build), then the second visit.
async function visits(server) {
    const browser = await PhoneBrowser.launch();
    try {
        const page = await browser.newPage();
        const before = server.requests.length;
        const first = await page.openToStartScreen(server.url, 60000);
        await page.page.evaluate(() => navigator.serviceWorker.ready);
        const requests = server.requests.slice(before);
        const second = await page.openToStartScreen(server.url, 60000);
        return {first, second, requests};
    } finally {
        await browser.close();
    }
}

// Times every animation frame the game runs: the interval since the one before, and the time its
// callback took (the game's own frame: update, physics, recording the draw calls). Notes when the level
// ends, as the frames after it are the end screen's.
function timeFrames(autoplay) {
    window.rollbombFrames = [];
    window.rollbombLevelEnded = Infinity;
    const log = console.log.bind(console);
    console.log = (...args) => {
        if (/GameStateChanged Level(Completed|Failed)/.test(String(args[0]))) {
            window.rollbombLevelEnded = Math.min(window.rollbombLevelEnded, performance.now());
        }
        log(...args);
    };
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = callback => request(time => {
        const started = performance.now();
        callback(time);
        window.rollbombFrames.push([time, performance.now() - started]);
    });
    if (!autoplay) {
        return;
    }
    let module;
    Object.defineProperty(window, 'Module', {
        configurable: true,
        get: () => module,
        set: value => {
            if (value && Array.isArray(value.arguments) && !value.arguments.includes('--autoplay')) {
                value.arguments.push('--autoplay');
            }
            module = value;
        },
    });
}

async function frameTimes(server, level, seconds, autoplay) {
    const browser = await PhoneBrowser.launch();
    try {
        const page = await browser.newPage();
        await page.page.evaluateOnNewDocument(timeFrames, autoplay);
        const from = page.lines.length;
        await page.openToStartScreen(server.url + '?level=' + level, 60000);
        if (!autoplay) {
            await page.tap(195, 600);
        }
        await page.waitForLine(/GameStateChanged Game$/, {from, timeout: 30000});
        const start = await page.page.evaluate(() => window.rollbombFrames.length);
        await new Promise(resolve => setTimeout(resolve, seconds * 1000));
        const frames = await page.page.evaluate(
            s => window.rollbombFrames.slice(s).filter(f => f[0] < window.rollbombLevelEnded), start);
        const played = (frames[frames.length - 1][0] - frames[0][0]) / 1000;
        const intervals = frames.slice(1).map((f, i) => f[0] - frames[i][0]);
        const work = frames.map(f => f[1]);
        const endings = /^Bot: |GameStateChanged Level(Completed|Failed)/;
        const ended = page.lines.map(l => l.text).filter(t => endings.test(t));
        const mean = v => v.reduce((sum, x) => sum + x, 0) / v.length;
        const spread = v => 'mean ' + ms(mean(v)) + ', median ' + ms(median(v)) + ', 95th ' +
                            ms(percentile(v, 0.95)) + ', 99th ' + ms(percentile(v, 0.99)) + ', max ' +
                            ms(Math.max(...v));
        console.log('%s %s: %d frames in %s s of play (%s fps); interval %s; the game\'s part %s%s', level,
                    autoplay ? 'with the bot' : 'standing', frames.length, played.toFixed(1),
                    (frames.length / played).toFixed(1), spread(intervals), spread(work),
                    ended.length ? ' (' + ended.join('; ') + ')' : '');
    } finally {
        await browser.close();
    }
}

async function main() {
    const o = options(process.argv.slice(2));
    const server = await SiteServer.start(o.site);
    try {
        const runs = [];
        for (let i = 0; i < o.runs; ++i) {
            runs.push(await visits(server));
            if (i === 0) {
                sizes(o.site, runs[0].requests);
            }
        }
        console.log('page to start screen: first visit median %d ms (%s), second visit median %d ms (%s)',
                    median(runs.map(r => r.first)), runs.map(r => r.first).join(', '),
                    median(runs.map(r => r.second)), runs.map(r => r.second).join(', '));
        await frameTimes(server, o.level, o.seconds, true);
        await frameTimes(server, o.level, o.seconds, false);
    } finally {
        server.stop();
    }
}

main().catch(error => {
    console.error(error.message);
    process.exit(1);
});
