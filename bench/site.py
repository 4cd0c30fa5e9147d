#!/usr/bin/env python3
"""A documentation-like site on 127.0.0.1 for the whole-process benchmarks.

Every page is a long article with a style sheet, a script and pictures fetched after the
document, like real pages. Once the page's load event has fired its script asks for
/loaded?<query of the page>, so a run is judged by what the server saw, the same way for the
program and for the minimal one. Each request is logged as "<wall-clock ns> <path>" to the log.

    site.py PORT LOGFILE
"""
import http.server
import socketserver
import struct
import sys
import time
import zlib

PORT = int(sys.argv[1])
LOG = open(sys.argv[2], "a", buffering=1)


def png(width, height, seed):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows += bytes(((x * 3 + seed * 40) % 256, (y * 2 + seed * 17) % 256, ((x ^ y) + seed) % 256))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b"")


PICTURES = [png(480, 270, i) for i in range(6)]

STYLE = b"""
body { font-family: sans-serif; margin: 0; color: #222; background: #fafafa; }
header { background: linear-gradient(#2a5caa, #1d3f78); color: white; padding: 16px 32px; }
nav { float: left; width: 220px; padding: 16px; }
nav a { display: block; padding: 4px 0; color: #2a5caa; text-decoration: none; }
main { margin-left: 260px; padding: 16px 32px; max-width: 900px; }
pre { background: #eef; padding: 8px; border-radius: 4px; overflow: auto; }
table { border-collapse: collapse; } td, th { border: 1px solid #ccc; padding: 4px 8px; }
figure img { max-width: 100%; box-shadow: 0 2px 6px rgba(0,0,0,.3); }
"""

SCRIPT = b"""
(function () {
  // Builds the table of contents from the headings, as documentation pages do.
  var nav = document.getElementById('toc');
  var headings = document.querySelectorAll('main h2');
  for (var i = 0; i < headings.length; ++i) {
    headings[i].id = 'section-' + i;
    var a = document.createElement('a');
    a.href = '#section-' + i;
    a.textContent = headings[i].textContent;
    nav.appendChild(a);
  }
  window.addEventListener('load', function () {
    var beacon = new Image();
    beacon.src = '/loaded' + location.search;
  });
})();
"""


def article(query):
    parts = ["<!doctype html><html><head><meta charset='utf-8'><title>Reference page %s</title>"
             "<link rel='stylesheet' href='/style.css'><script defer src='/app.js'></script></head>"
             "<body><header><h1>Reference page %s</h1></header><nav id='toc'></nav><main>" % (query, query)]
    for s in range(24):
        parts.append("<h2>Section %d</h2>" % s)
        for p in range(4):
            parts.append("<p>" + ("The class keeps its items in order and answers lookups by key. " * 8) + "</p>")
        parts.append("<pre>for (const auto&amp; item : list)\n    process(item, %d);</pre>" % s)
        if s % 4 == 0:
            parts.append("<figure><img src='/img/%d.png' width='480' height='270'><figcaption>Figure %d</figcaption></figure>" % (s // 4, s))
        parts.append("<table><tr><th>Name</th><th>Value</th></tr>" + "".join(
            "<tr><td>key%d</td><td>%d</td></tr>" % (r, r * s) for r in range(6)) + "</table>")
    parts.append("</main></body></html>")
    return "".join(parts).encode()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, body, kind, cache=True):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        LOG.write("%d %s\n" % (time.time_ns(), self.path))
        path, _, query = self.path.partition("?")
        if path == "/style.css":
            self.send(STYLE, "text/css")
        elif path == "/app.js":
            self.send(SCRIPT, "application/javascript")
        elif path.startswith("/img/"):
            try:
                self.send(PICTURES[int(path[5:].split(".")[0]) % len(PICTURES)], "image/png")
            except ValueError:
                self.send_error(404)
        elif path == "/loaded":
            self.send(b"", "text/plain")
        elif path == "/favicon.ico":
            self.send_error(404)
        else:
            self.send(article(query), "text/html; charset=utf-8")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        pass  # a program killed at the end of a run drops its connections


Server(("127.0.0.1", PORT), Handler).serve_forever()
