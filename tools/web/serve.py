#!/usr/bin/env python3
"""Serves the browser build's folder over HTTP (Debian's python3 only).

    tools/web/serve.py [--host ADDR] [--port N] FOLDER     (--port 0: any free port)

Files only, from FOLDER and below (no listings); WebAssembly with its own type so browsers compile it
while it downloads; every answer revalidated ("no-cache"), so a rebuilt game is seen at the next load
while the page's service worker still plays it offline.
"""

import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def list_directory(self, path):
        self.send_error(404, "No listing")
        return None


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build.")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("folder")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    with http.server.ThreadingHTTPServer((args.host, args.port), handler) as server:
        # The first line out names the address, so a caller that asked for any port learns which.
        print("serving http://%s:%d/" % (args.host, server.server_address[1]), flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            return 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
