#!/usr/bin/env python3
"""A small HTTP server for the network tests, on a free port of 127.0.0.1.

Prints the port on the first line of its standard output, then serves until
it is killed (the test stops it with SIGTERM) or its standard input closes
(the test process died). What it answers is chosen by the first parts of the
path, so one server serves every case and the game's request path
("/capi/config?...") simply follows them:

  /body/<base64url>/...      200 with that body
  /status/<code>/...         that status with a short body
  /hang/...                  reads the request and never answers
  /long/<n>/...              200 with n bytes, the length declared
  /stream/<n>/...            200 with n bytes in chunks, no length declared
  /echo/...                  200 with a configuration document whose "info"
                             holds the raw request path it received ("path")
"""

import base64
import http.server
import json
import socketserver
import sys
import threading
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # quiet: the test's output is its own
        pass

    def send(self, code, body, declare_length=True):
        self.send_response(code)
        self.send_header("Content-Type", "application/json")
        if declare_length:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Transfer-Encoding", "chunked")
        self.send_header("Connection", "close")
        self.end_headers()
        if declare_length:
            self.wfile.write(body)
            return
        step = 64 * 1024
        for i in range(0, len(body), step):
            part = body[i:i + step]
            self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
        self.wfile.write(b"0\r\n\r\n")

    def do_GET(self):
        parts = self.path.split("/")
        kind = parts[1] if len(parts) > 1 else ""
        try:
            if kind == "body":
                arg = parts[2]
                self.send(200, base64.urlsafe_b64decode(arg + "=" * (-len(arg) % 4)))
            elif kind == "status":
                self.send(int(parts[2]), b'{"error": "made to fail"}')
            elif kind == "hang":
                while True:
                    time.sleep(3600)
            elif kind == "long":
                self.send(200, b"x" * int(parts[2]))
            elif kind == "stream":
                self.send(200, b"x" * int(parts[2]), declare_length=False)
            elif kind == "echo":
                doc = {"errno": 100, "info": {"path": self.path}}
                self.send(200, json.dumps(doc).encode())
            else:
                self.send(404, b"{}")
        except (BrokenPipeError, ConnectionResetError):
            pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True  # a hanging answer does not keep the server from stopping


def main():
    server = Server(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    # The test holds our standard input open; when it goes, so do we.
    sys.stdin.read()


if __name__ == "__main__":
    main()
