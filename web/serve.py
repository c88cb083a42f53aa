#!/usr/bin/env python3
"""Serves the browser build's site with the two headers its threads need.

    serve.py [--port N] [--bind ADDRESS] [FOLDER]

FOLDER defaults to build-web/ beside this file's folder, the port to 8765 (0 picks a free one), the address to
127.0.0.1. The first line written is the address served; the server runs until Ctrl+C or SIGTERM.
"""
import argparse
import functools
import http.server
import os
import signal
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    # A page may share memory between its threads only when it is kept apart from other sites' windows and
    # loads nothing that did not agree to be embedded.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
    }

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("VEXLORA_SERVE_QUIET"):
            return
        super().log_message(format, *args)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Serve Vexlora's browser build.")
    parser.add_argument("folder", nargs="?", default=os.path.join(os.path.dirname(here), "build-web"))
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--bind", default="127.0.0.1")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        print(f"serve.py: no site in {args.folder}: run ./dev.sh web-build first", file=sys.stderr)
        return 1
    handler = functools.partial(SiteHandler, directory=args.folder)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    # A browser keeps its connections open: the server ends at once without waiting for them.
    server.daemon_threads = True
    server.block_on_close = False
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print(f"http://{args.bind}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
