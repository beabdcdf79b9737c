#!/usr/bin/env python3
"""Serves the built site on localhost the way a production static server would: the wasm with its
own type (so the browser compiles it while it downloads), the precompressed copy a client can take
(NAME.br, then NAME.gz, as `scripts/web --dist` writes them; else gzip made here), and validators
(ETag, Last-Modified) so that a revisit is answered 304 with no body.

usage: serve.py [--port N] [--size] SITE_DIR
  --size  print each file's size as served compressed, and the total, then exit
"""
import argparse
import email.utils
import functools
import gzip
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".html": "text/html; charset=utf-8", ".json": "application/json",
         ".webmanifest": "application/manifest+json", ".png": "image/png"}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


@functools.lru_cache(maxsize=32)
def compressed(path, mtime):
    with open(path, "rb") as f:
        return gzip.compress(f.read(), compresslevel=9, mtime=0)


def accepted(header):
    """The content codings a client's Accept-Encoding takes (q=0 refuses one)."""
    taken = set()
    for part in header.split(","):
        name, _, params = part.strip().partition(";")
        q = params.strip()
        if q.startswith("q=") and q[2:].strip() in ("0", "0.0", "0.00", "0.000"):
            continue
        if name:
            taken.add(name.strip().lower())
    return taken


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        taken = accepted(self.headers.get("Accept-Encoding", ""))
        encoding, source = None, path
        for name, suffix in ENCODINGS:
            if name in taken and os.path.isfile(path + suffix):
                encoding, source = name, path + suffix
                break
        if encoding is None and "gzip" in taken:
            encoding = "gzip"
        stat = os.stat(source)
        # One tag per file version and coding: a gzip body never answers a request for plain bytes.
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}{"-" + encoding if encoding else ""}"'
        modified = email.utils.formatdate(int(stat.st_mtime), usegmt=True)
        if self.fresh(tag, int(stat.st_mtime)):
            self.send_response(304)
            self.send_validators(tag, modified)
            self.end_headers()
            return None
        if source != path:
            with open(source, "rb") as f:
                body = f.read()
        elif encoding:
            body = compressed(path, stat.st_mtime_ns)
        else:
            with open(path, "rb") as f:
                body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(len(body)))
        self.send_validators(tag, modified)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)
        return None

    def fresh(self, tag, mtime):
        match = self.headers.get("If-None-Match")
        if match is not None:
            return tag in [t.strip() for t in match.split(",")] or match.strip() == "*"
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                return int(email.utils.parsedate_to_datetime(since).timestamp()) >= mtime
            except (TypeError, ValueError):
                return False
        return False

    def send_validators(self, tag, modified):
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", modified)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")

    def log_message(self, fmt, *args):
        pass


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port", type=int, default=8017)
    ap.add_argument("--size", action="store_true")
    ap.add_argument("site")
    a = ap.parse_args()
    if a.size:
        total = 0
        for name in sorted(os.listdir(a.site)):
            p = os.path.join(a.site, name)
            if name.endswith((".gz", ".br")) or not os.path.isfile(p):
                continue
            n = len(compressed(p, os.path.getmtime(p)))
            total += n
            print(f"{name:16} {os.path.getsize(p):>10} bytes, {n:>10} gzip")
        print(f"{'total':16} {total / 1e6:.2f} MB gzip")
        return 0
    handler = functools.partial(Handler, directory=a.site)
    with http.server.ThreadingHTTPServer(("127.0.0.1", a.port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
