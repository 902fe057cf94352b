#!/usr/bin/env python3
"""A small FTP server for the upload tests, on a free port of 127.0.0.1.

    ftp_server.py serve HOME USER PASSWORD   a real FTP server (pyftpdlib) whose
                                             one user may write into HOME
    ftp_server.py stall                      takes connections and never says a
                                             word, as a server that hangs does

Prints the port on the first line of its standard output, then serves until it
is killed (the test stops it with SIGTERM) or its standard input closes (the
test process died).
"""

import socket
import sys
import threading


def stall():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    held = []

    def accept():
        while True:
            try:
                conn, _ = listener.accept()
            except OSError:
                return
            held.append(conn)  # kept open, never answered

    threading.Thread(target=accept, daemon=True).start()
    return listener.getsockname()[1]


def serve(home, user, password):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
    import logging

    # Quiet: the test's output is its own (a logger with a handler keeps
    # pyftpdlib from setting up its own).
    quiet = logging.getLogger("pyftpdlib")
    quiet.addHandler(logging.NullHandler())
    quiet.propagate = False
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, home, perm="elwm")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0  # a wrong password is answered at once, not after 3 s
    server = FTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, kwargs={"handle_exit": False}, daemon=True).start()
    return server.socket.getsockname()[1]


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "stall":
        port = stall()
    elif len(sys.argv) == 5 and sys.argv[1] == "serve":
        port = serve(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.stderr.write(__doc__)
        sys.exit(2)
    print(port, flush=True)
    # Until the test goes: its end closes our standard input.
    sys.stdin.read()


if __name__ == "__main__":
    main()
