#!/usr/bin/env bash
# Tests the browser build in headless chromium emulating a phone.
#
#   tests/web/run.sh SITE_DIR     e.g. build/web/app/site (tools/web.sh --build-only makes it)
#
# Serves a temporary copy of SITE_DIR, with tests/data/recordings/ in it as recordings/, at
# /games/rollbomb/ on a free loopback port (the page must work below any path), and a page without the
# game at /blank.html; prints one line per test and exits non-zero on any failure. Pictures go to
# build/web-tests/. Chromium is $CHROMIUM, else chromium on PATH; puppeteer-core comes from npm (npm ci,
# run here the first time and whenever package-lock.json changes), which downloads no browser.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ $# -ne 1 ]; then
    echo "usage: tests/web/run.sh SITE_DIR" >&2
    exit 2
fi
if [ ! -f "$1/index.html" ]; then
    echo "web tests: $1 holds no index.html (build it with tools/web.sh --build-only)" >&2
    exit 2
fi
site=$(cd "$1" && pwd)

installed=$here/node_modules/.package-lock.json
if [ ! -f "$installed" ] || [ "$here/package-lock.json" -nt "$installed" ]; then
    (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/rollbomb-web-tests.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/root/games"
cp -r "$site" "$work/root/games/rollbomb"
cp -r "$root/tests/data/recordings" "$work/root/games/rollbomb/recordings"
# A page of the same origin without the game, where the tests look at the game's storage with nothing
# writing to it (its icon is in the page, so the browser asks the server for none).
printf '<!doctype html><title>No game</title><link rel="icon" href="data:,">\n' >"$work/root/blank.html"

export ROLLBOMB_WEB_ROOT=$work/root ROLLBOMB_WEB_SITE=$work/root/games/rollbomb
export ROLLBOMB_WEB_OUT=$root/build/web-tests
node --test --test-reporter=spec --test-concurrency=1 "$here/browser.test.js"
