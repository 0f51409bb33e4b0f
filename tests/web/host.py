#!/usr/bin/env python3
"""The site served as a static host should serve it: gzip for what
compresses, a year's cache for the files asked for with ?v= (each build
names its own), and for the rest (the page, the service worker, the
manifest, version.txt) a revalidation every time.

usage: host.py SITE_DIR [PORT]     (PORT 0, the default, picks a free one)"""

import email.utils
import gzip
import hashlib
import http.server
import os
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm", ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json", ".json": "application/json",
    ".txt": "text/plain; charset=utf-8", ".png": "image/png", ".ogg": "audio/ogg",
}
# Already compressed: sent as they are.
PACKED = {".png", ".ogg"}
YEAR = "public, max-age=31536000, immutable"
REVALIDATE = "no-cache"


class Body:
    """A file's bytes, plain and gzipped, with its tag; kept while its
    modification time stays the same."""

    def __init__(self, path, mtime):
        with open(path, "rb") as f:
            self.plain = f.read()
        self.mtime = mtime
        self.tag = '"' + hashlib.sha1(self.plain).hexdigest()[:20] + '"'
        ext = os.path.splitext(path)[1]
        self.packed = gzip.compress(self.plain, 6, mtime=0) if ext not in PACKED else None


class StaticHost(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    bodies = {}
    lock = threading.Lock()

    def log_message(self, *args):
        pass

    def body(self, path):
        mtime = os.stat(path).st_mtime_ns
        with self.lock:
            b = self.bodies.get(path)
            if not b or b.mtime != mtime:
                b = self.bodies[path] = Body(path, mtime)
            return b

    def resolve(self, url_path):
        parts = [p for p in urllib.parse.unquote(url_path).split("/") if p not in ("", ".", "..")]
        path = os.path.join(self.root, *parts)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        return path if os.path.isfile(path) else None

    def do_HEAD(self):
        self.answer(send=False)

    def do_GET(self):
        self.answer(send=True)

    def answer(self, send):
        url = urllib.parse.urlsplit(self.path)
        path = self.resolve(url.path)
        if not path:
            self.send_error(404)
            return
        b = self.body(path)
        versioned = "v" in urllib.parse.parse_qs(url.query)
        gz = b.packed is not None and "gzip" in self.headers.get("Accept-Encoding", "")
        if self.headers.get("If-None-Match") == b.tag:
            self.send_response(304)
            self.common_headers(b, versioned)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        data = b.packed if gz else b.plain
        self.send_response(200)
        self.common_headers(b, versioned)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        if gz:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if send:
            self.wfile.write(data)

    def common_headers(self, b, versioned):
        self.send_header("Cache-Control", YEAR if versioned else REVALIDATE)
        self.send_header("ETag", b.tag)
        self.send_header("Last-Modified", email.utils.formatdate(b.mtime / 1e9, usegmt=True))
        if b.packed is not None:
            self.send_header("Vary", "Accept-Encoding")


def serve(root, port=0):
    """Serves root on 127.0.0.1 in a thread of its own; .server_address[1]
    is the port, .shutdown() stops it."""
    handler = type("Host", (StaticHost,), {"root": os.path.abspath(root), "bodies": {}})
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    server = serve(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 0)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
