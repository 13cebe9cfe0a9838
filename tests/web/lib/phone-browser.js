// Headless chromium emulating a phone (390 x 844 points at 3 pixels a point, touch), in a profile of its
// own, and pages that keep what their console said.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const USER_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                   'Chrome/130.0 Mobile Safari/537.36';

// $CHROMIUM, else chromium on PATH, else Debian's.
function chromiumPath() {
    if (process.env.CHROMIUM) {
        return process.env.CHROMIUM;
    }
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
        const candidate = path.join(dir, 'chromium');
        if (dir && fs.existsSync(candidate)) {
            return candidate;
        }
    }
    return '/usr/bin/chromium';
}

class PhoneBrowser {
    constructor(browser, profile) {
        this.browser = browser;
        this.profile = profile;
    }

    // A new browser with a fresh profile. Its own autoplay rule is a phone's (sound only after a gesture
    // on the page), so no flag changes it: --autoplay-policy=user-gesture-required would let the page
    // start sound at once.
    static async launch() {
        const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rollbomb-chromium-'));
        const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
                      '--disable-sync', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
                      '--user-data-dir=' + profile];
        // Chromium refuses to run as root with its sandbox; everyone else keeps it.
        if (process.getuid?.() === 0) {
            args.push('--no-sandbox');
        }
        const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true, args});
        return new PhoneBrowser(browser, profile);
    }

    async newPage() {
        const page = await this.browser.newPage();
        await page.emulate({viewport: PHONE, userAgent: USER_AGENT});
        return new PhonePage(page);
    }

    async close() {
        await this.browser.close();
        fs.rmSync(this.profile, {recursive: true, force: true});
    }
}

class PhonePage {
    constructor(page) {
        this.page = page;
        // Every console line and uncaught error, {type, text}, from every document the page showed.
        this.lines = [];
        this.waiters = [];
        page.on('console', message => this.add(message.type(), message.text()));
        page.on('pageerror', error => this.add('error', 'uncaught: ' + error.message));
    }

    add(type, text) {
        this.lines.push({type, text});
        this.waiters = this.waiters.filter(waiter => !waiter(text));
    }

    errors() {
        return this.lines.filter(line => line.type === 'error').map(line => line.text);
    }

    // Resolves with the match of the first line from now on (or since `from`, an index into `lines`)
    // that matches `pattern`.
    waitForLine(pattern, {timeout = 30000, from = this.lines.length} = {}) {
        const seen = this.lines.slice(from).map(line => pattern.exec(line.text)).find(m => m);
        if (seen) {
            return Promise.resolve(seen);
        }
        return new Promise((resolve, reject) => {
            const timer = setTimeout(() => {
                this.waiters = this.waiters.filter(waiter => waiter !== check);
                const tail = this.lines.slice(-15).map(line => '  ' + line.type + ': ' + line.text);
                reject(new Error('no console line matched ' + pattern + ' within ' + timeout +
                                 ' ms; the last:\n' + tail.join('\n')));
            }, timeout);
            const check = text => {
                const m = pattern.exec(text);
                if (m) {
                    clearTimeout(timer);
                    resolve(m);
                }
                return Boolean(m);
            };
            this.waiters.push(check);
        });
    }

    // Opens `url` and resolves once the game logs its start screen, with the time it took in ms.
    async openToStartScreen(url, timeout = 90000) {
        const from = this.lines.length;
        const started = Date.now();
        await this.page.goto(url, {waitUntil: 'domcontentloaded', timeout});
        await this.waitForLine(/GameStateChanged StartMenu/, {timeout, from});
        return Date.now() - started;
    }

    // A screenshot (also written to `file` when one is given) measured in the page by `measure(pixels,
    // width, height)`, a function of its RGBA bytes that uses nothing from outside itself.
    async measureScreenshot(file, measure) {
        const picture = await this.page.screenshot(file ? {path: file} : {});
        const base64 = Buffer.from(picture).toString('base64');
        return this.page.evaluate(async (data, source) => {
            const bytes = Uint8Array.from(atob(data), c => c.charCodeAt(0));
            const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
            const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
            const context = canvas.getContext('2d');
            context.drawImage(bitmap, 0, 0);
            const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
            return new Function('return ' + source)()(pixels, bitmap.width, bitmap.height);
        }, base64, measure.toString());
    }

    // How much of a screenshot differs from its most common colour, 0 to 1 (0: one flat colour).
    screenshotVariety(file) {
        return this.measureScreenshot(file, pixels => {
            const counts = new Map();
            for (let i = 0; i < pixels.length; i += 4) {
                // Colours a few levels apart count as one, so noise is no variety.
                const key = (pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | pixels[i + 2] >> 3;
                counts.set(key, (counts.get(key) || 0) + 1);
            }
            const most = Math.max(...counts.values());
            return 1 - most / (pixels.length / 4);
        });
    }

    // Where a screenshot's white is on average across it, 0 (the left edge) to 1: the game's white text
    // and pictures, which the UI's layout places.
    whiteCentre(file) {
        return this.measureScreenshot(file, (pixels, width) => {
            let sum = 0;
            let count = 0;
            for (let i = 0; i < pixels.length; i += 4) {
                if (pixels[i] >= 240 && pixels[i + 1] >= 240 && pixels[i + 2] >= 240) {
                    sum += (i / 4) % width;
                    ++count;
                }
            }
            return count === 0 ? NaN : sum / count / width;
        });
    }

    async tap(x, y) {
        await this.page.touchscreen.tap(x, y);
    }

    // The phone upright (false) or on its side (true), at the same size and pixel ratio.
    async setLandscape(landscape) {
        const [width, height] = landscape ? [PHONE.height, PHONE.width] : [PHONE.width, PHONE.height];
        await this.page.setViewport({...PHONE, width, height, isLandscape: landscape});
    }

    // A notch and rounded corners as the phone reports them to the page (env(safe-area-inset-*)), in
    // points: {top, left, bottom, right}, each left out for none.
    async setSafeAreaInsets(insets) {
        this.devtools ??= await this.page.createCDPSession();
        await this.devtools.send('Emulation.setSafeAreaInsetsOverride', {insets});
    }

    async close() {
        await this.page.close();
    }
}

module.exports = {PhoneBrowser, PhonePage, PHONE};
