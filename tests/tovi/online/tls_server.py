#!/usr/bin/env python3
"""An HTTPS server on 127.0.0.1 for the tests, with a certificate of its own.

  tls_server.py CERT KEY BODY COUNT

Prints the port it listens on, then serves COUNT connections one after the
other: each request gets a 200 answer with BODY and the connection closes (a
client that turns the certificate down just ends its connection). Gives up
after 30 seconds.
"""
import select
import socket
import ssl
import sys
import time

cert, key, body, count = sys.argv[1], sys.argv[2], sys.argv[3].encode(), int(sys.argv[4])
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.bind(("127.0.0.1", 0))
listener.listen(4)
print(listener.getsockname()[1], flush=True)
end = time.monotonic() + 30
while count > 0 and time.monotonic() < end:
    ready, _, _ = select.select([listener], [], [], 0.1)
    if not ready:
        continue
    count -= 1
    connection, _ = listener.accept()
    connection.settimeout(5)
    try:
        with context.wrap_socket(connection, server_side=True) as tls:
            request = b""
            while b"\r\n\r\n" not in request:
                piece = tls.recv(4096)
                if not piece:
                    break
                request += piece
            tls.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\nConnection: close\r\n\r\n" % len(body) + body)
    except (ssl.SSLError, OSError):
        connection.close()
