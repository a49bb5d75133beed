#!/usr/bin/env python3
"""A web server for the advertisement runs that counts what it sends.

Serves the files of a folder on 127.0.0.1 at a port; a file whose name begins with "stream" is
sent without a length (the connection's end ends it), every other one with its Content-Length.
A name beginning with "endless" that is no file there is sent without a length too: 3,000,000
bytes made as they go, so that thousands of them take no room on the disk. Two more kinds of
made names fail as a server can: one beginning with "short" states a length of 2,000,000 bytes
and closes after 1,999,000 of them; one beginning with "missing" is answered 404 with a body of
1,900,000 bytes and no length.
Bodies go out in pieces of 16 KB through a small send buffer, so that a client that stops
reading stops the count soon after. Each request adds two lines to the log: "GET <name>" when it
comes and "SENT <name> <body bytes>" when it is over.
Usage: counting_server.py <folder> <port> <log>
"""
import http.server
import os
import socket
import sys
import threading

folder, port, log_path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
log_lock = threading.Lock()
# The made files, by the start of their names: status, stated length (None: none) and body bytes.
MADE = {
    "endless": (200, None, 184 * 16384),  # 3,000,000 in whole pieces
    "short": (200, 2000000, 1999000),
    "missing": (404, None, 1900000),
}


def note(line):
    with log_lock, open(log_path, "a") as log:
        log.write(line + "\n")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def setup(self):
        super().setup()
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 8192)

    def log_message(self, *args):
        pass

    def do_GET(self):
        name = self.path.lstrip("/")
        note("GET " + name)
        sent = 0
        path = os.path.join(folder, name)
        try:
            kind = next((k for k in MADE if name.startswith(k)), None)
            made = "/" not in name and kind is not None and not os.path.exists(path)
            if "/" in name or not (made or os.path.isfile(path)):
                self.send_error(404)
                return
            if made:
                status, length, body = MADE[kind]
                self.send_response(status)
                self.send_header("Content-Type", "application/octet-stream")
                if length is not None:
                    self.send_header("Content-Length", str(length))
                self.end_headers()
                while sent < body:
                    piece = b"e" * min(16384, body - sent)
                    self.wfile.write(piece)
                    sent += len(piece)
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            if not name.startswith("stream"):
                self.send_header("Content-Length", str(os.path.getsize(path)))
            self.end_headers()
            with open(path, "rb") as f:
                while True:
                    piece = f.read(16384)
                    if not piece:
                        break
                    self.wfile.write(piece)
                    sent += len(piece)
        except OSError:
            pass
        finally:
            note("SENT %s %d" % (name, sent))


server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
server.daemon_threads = True
server.serve_forever()
