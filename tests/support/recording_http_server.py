#!/usr/bin/env python3
"""Loopback HTTP server for the client tests.

Binds 127.0.0.1 on a free port, prints the port as its first line and serves:
  /cookies      a page that sets cookies (one of them "=deleted", one in lower case)
  /redirect     302 to /picture.png
  /picture.png  a small PNG
  /garbage      bytes that are no picture
  /requests     every earlier request's line and headers, each closed by an empty line
  /bodies       every earlier POST's body, a line each
anything else gets 404. A POST answers with its own body, except to /refuse (400) and /broken (503).
"""
import http.server
import struct
import sys
import threading
import zlib

recorded = []
bodies = []
lock = threading.Lock()


def png_bytes():
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0)
    rows = b"".join(b"\x00" + b"\xff\x00\x00" * 2 for _ in range(2))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


PNG = png_bytes()
GARBAGE = bytes((i * 37 + 11) % 256 for i in range(300))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self):
        head = self.requestline + "\r\n" + "".join(
            "%s: %s\r\n" % (name, value) for name, value in self.headers.items()) + "\r\n"
        with lock:
            recorded.append(head)

    def reply(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/requests":
            with lock:
                body = "".join(recorded).encode("latin-1")
            self.reply(200, body, [("Content-Type", "text/plain")])
            return
        if self.path == "/bodies":
            with lock:
                body = b"".join(line + b"\n" for line in bodies)
            self.reply(200, body, [("Content-Type", "text/plain")])
            return
        self.record()
        if self.path == "/cookies":
            self.reply(200, b"cookies set", [
                ("Set-Cookie", "sid=abc123; Path=/"),
                ("set-cookie", "theme=dark"),
                ("Set-Cookie", "old=deleted; expires=Thu, 01 Jan 1970 00:00:00 GMT"),
            ])
        elif self.path == "/redirect":
            self.reply(302, b"moved", [("Location", "/picture.png")])
        elif self.path == "/picture.png":
            self.reply(200, PNG, [("Content-Type", "image/png")])
        elif self.path == "/garbage":
            self.reply(200, GARBAGE, [("Content-Type", "image/jpeg")])
        else:
            self.reply(404, b"not found", [("Content-Type", "text/plain")])

    def do_POST(self):
        self.record()
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with lock:
            bodies.append(body)
        status = {"/refuse": 400, "/broken": 503}.get(self.path, 200)
        self.reply(status, body, [("Content-Type", "application/octet-stream")])


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
