#!/usr/bin/env python3
"""Serves the browser build's site as a host should: with the two headers its threads need, the files
compressed where the browser takes them, and caching that asks again only for what may change.

    serve.py [--port N] [--bind ADDRESS] [FOLDER]

FOLDER defaults to build-web/ beside this file's folder, the port to 8765 (0 picks a free one), the address to
127.0.0.1. The first line written is the address served; the server runs until Ctrl+C or SIGTERM.

Another computer may open the page only over https: browsers run its threads only in a secure context,
which plain http is only on this computer (localhost). Put an https server in front for that.
"""
import argparse
import datetime
import email.utils
import functools
import http.server
import os
import signal
import sys
import urllib.parse


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    # Connections kept open: a page's dozen files do not each wait for a connection of their own.
    protocol_version = "HTTP/1.1"
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".mjs": "text/javascript",
        ".webmanifest": "application/manifest+json",
    }
    # The precompressed copies the build writes beside a file, best first, by Accept-Encoding's name.
    encodings = (("br", ".br"), ("gzip", ".gz"))

    def send_head(self):
        self.encoding = None
        path = self.translate_path(self.path)
        if os.path.isdir(path) and urllib.parse.urlsplit(self.path).path.endswith("/"):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()  # folders without an index, redirects, errors: as the library does
        sent = path
        accepted = self.accepted_encodings()
        for name, suffix in self.encodings:
            if name in accepted and os.path.isfile(path + suffix):
                self.encoding, sent = name, path + suffix
                break
        f = open(sent, "rb")
        try:
            stat = os.fstat(f.fileno())
            if self.not_modified_since(os.stat(path).st_mtime):
                f.close()
                self.send_response(http.HTTPStatus.NOT_MODIFIED)
                self.end_headers()
                return None
            self.send_response(http.HTTPStatus.OK)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Length", str(stat.st_size))
            self.send_header("Last-Modified", self.date_time_string(int(os.stat(path).st_mtime)))
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def not_modified_since(self, mtime):
        since = self.headers.get("If-Modified-Since")
        if not since or self.headers.get("If-None-Match"):
            return False
        try:
            when = email.utils.parsedate_to_datetime(since)
        except (TypeError, IndexError, OverflowError, ValueError):
            return False
        if when.tzinfo is None:
            when = when.replace(tzinfo=datetime.timezone.utc)
        return int(mtime) <= when.timestamp()

    def accepted_encodings(self):
        accepted = set()
        for part in self.headers.get("Accept-Encoding", "").split(","):
            name, _, params = part.strip().partition(";")
            weight = params.replace(" ", "")
            try:
                refused = weight.startswith("q=") and float(weight[2:]) == 0
            except ValueError:
                refused = True  # a weight that says nothing clear takes nothing for granted
            if not refused:
                accepted.add(name.strip().lower())
        return accepted

    def end_headers(self):
        # A page may share memory between its threads only when it is kept apart from other sites' windows and
        # loads nothing that did not agree to be embedded.
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        # A file asked for with its build's version (NAME?v=BUILD) never changes; the page itself, the service
        # worker and anything asked for without a version are asked for again each time, and answered "not
        # modified" when unchanged.
        url = urllib.parse.urlsplit(self.path)
        versioned = any(key == "v" for key, _ in urllib.parse.parse_qsl(url.query))
        page = url.path.endswith("/") or url.path.endswith(".html")
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if versioned and not page else "no-cache")
        if getattr(self, "encoding", None):
            self.send_header("Content-Encoding", self.encoding)
        self.send_header("Vary", "Accept-Encoding")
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
