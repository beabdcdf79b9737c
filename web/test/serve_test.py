#!/usr/bin/env python3
"""web/serve.py as a browser meets it: the coding a client takes, a precompressed copy preferred to
one made on the fly, and validators that turn a revisit into a 304 without a body."""
import functools
import gzip
import http.client
import http.server
import os
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import serve  # noqa: E402


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = tempfile.TemporaryDirectory()
        cls.plain = b"let x = 1;\n" * 200
        with open(os.path.join(cls.site.name, "game.js"), "wb") as f:
            f.write(cls.plain)
        with open(os.path.join(cls.site.name, "packed.wasm"), "wb") as f:
            f.write(b"\0asm" + b"\1" * 500)
        with open(os.path.join(cls.site.name, "packed.wasm.br"), "wb") as f:
            f.write(b"brotli bytes")
        handler = functools.partial(serve.Handler, directory=cls.site.name)
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.site.cleanup()

    def get(self, path, **headers):
        conn = http.client.HTTPConnection("127.0.0.1", self.server.server_address[1])
        conn.request("GET", path, headers=headers)
        r = conn.getresponse()
        body = r.read()
        conn.close()
        return r, body

    def test_codings(self):
        cases = [  # (path, Accept-Encoding, coding sent, body as read)
            ("/game.js", "gzip, deflate", "gzip", lambda b: gzip.decompress(b) == self.plain),
            ("/game.js", "", None, lambda b: b == self.plain),
            ("/game.js", "gzip;q=0", None, lambda b: b == self.plain),
            ("/packed.wasm", "gzip, br", "br", lambda b: b == b"brotli bytes"),
            ("/packed.wasm", "gzip", "gzip", lambda b: gzip.decompress(b).startswith(b"\0asm")),
        ]
        for path, accept, coding, body_ok in cases:
            with self.subTest(path=path, accept=accept):
                r, body = self.get(path, **{"Accept-Encoding": accept})
                self.assertEqual(r.status, 200)
                self.assertEqual(r.getheader("Content-Encoding"), coding)
                self.assertEqual(int(r.getheader("Content-Length")), len(body))
                self.assertTrue(body_ok(body))
        r, _ = self.get("/packed.wasm")
        self.assertEqual(r.getheader("Content-Type"), "application/wasm")

    def test_revisit_is_not_modified(self):
        r, _ = self.get("/game.js", **{"Accept-Encoding": "gzip"})
        tag, modified = r.getheader("ETag"), r.getheader("Last-Modified")
        self.assertTrue(tag and modified)
        r, body = self.get("/game.js", **{"Accept-Encoding": "gzip", "If-None-Match": tag})
        self.assertEqual((r.status, body), (304, b""))
        r, _ = self.get("/game.js", **{"If-Modified-Since": modified})
        self.assertEqual(r.status, 304)
        # The gzip body's tag never stands for the plain bytes.
        r, body = self.get("/game.js", **{"If-None-Match": tag})
        self.assertEqual((r.status, body), (200, self.plain))

    def test_missing_file_is_404(self):
        r, _ = self.get("/nothing.js", **{"Accept-Encoding": "gzip"})
        self.assertEqual(r.status, 404)


if __name__ == "__main__":
    unittest.main()
