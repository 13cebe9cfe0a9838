// Our own server (tools/web/serve.py) over a folder, on a free loopback port, keeping the requests it
// answered: a test can tell that a visit reached no server at all.
'use strict';

const {spawn} = require('node:child_process');
const path = require('node:path');

const SERVE = path.join(__dirname, '..', '..', '..', 'tools', 'web', 'serve.py');

class SiteServer {
    constructor(child, url) {
        this.child = child;
        this.url = url;
        // [{method, path, status}] in the order answered.
        this.requests = [];
        let rest = '';
        child.stderr.on('data', chunk => {
            const lines = (rest + chunk).split('\n');
            rest = lines.pop();
            for (const line of lines) {
                const m = /"(GET|HEAD|POST) (\S+) HTTP\/[\d.]+" (\d{3})/.exec(line);
                if (m) {
                    this.requests.push({method: m[1], path: m[2], status: Number(m[3])});
                }
            }
        });
    }

    // Starts the server over `folder`; resolves once it answers on its port.
    static start(folder) {
        const child = spawn('python3', [SERVE, '--host', '127.0.0.1', '--port', '0', folder],
                            {stdio: ['ignore', 'pipe', 'pipe']});
        return new Promise((resolve, reject) => {
            let out = '';
            const fail = why => {
                child.kill();
                reject(new Error('tools/web/serve.py did not start: ' + why));
            };
            const timer = setTimeout(() => fail('no address after 10 s'), 10000);
            child.on('exit', code => fail('it exited with ' + code));
            child.stdout.on('data', chunk => {
                out += chunk;
                const m = /serving (http:\/\/\S+)/.exec(out);
                if (m) {
                    clearTimeout(timer);
                    child.removeAllListeners('exit');
                    resolve(new SiteServer(child, m[1]));
                }
            });
        });
    }

    stop() {
        this.child.kill();
    }
}

module.exports = {SiteServer};
