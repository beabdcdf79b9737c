#!/usr/bin/env python3
"""Serves the built site on localhost the way a production static server would: the wasm with its
own type (so the browser compiles it while it downloads) and gzip for the clients that ask for it.

usage: serve.py [--port N] [--size] SITE_DIR
  --size  print each file's size as served compressed, and the total, then exit
"""
import argparse
import functools
import gzip
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".html": "text/html; charset=utf-8"}


@functools.lru_cache(maxsize=32)
def compressed(path, mtime):
    with open(path, "rb") as f:
        return gzip.compress(f.read(), compresslevel=9, mtime=0)


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isfile(path) and "gzip" in self.headers.get("Accept-Encoding", ""):
            body = compressed(path, os.path.getmtime(path))
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            self.wfile.write(body)
            return None
        return super().send_head()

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
