#!/usr/bin/env python3
"""Serves a folder (the built page) on 127.0.0.1 only, at the port asked
for (0: any free one) or, by default, the first free one from 8000 on, and
prints the address to open as its first line. Runs until interrupted
(Ctrl+C) or terminated.

A fixed number of workers answer the connections, each of which has a few
seconds in all to send its request's head, however it drips in;
connections beyond what the workers and a short queue hold are closed at
once. So a flood of connections that send nothing, or never finish their
request, costs a bounded number of threads and files, and the page answers
again as soon as they stop. A malformed request (a NUL in the path, say) is
answered with 400. Only files whose real path lies in the folder are served
(a link out of it is not followed), folders are never listed, and .wasm
goes as application/wasm.

usage: serve_page.py [--workers N] [--queue N] [--timeout SECONDS] FOLDER [PORT]
"""
import argparse
import functools
import http.server
import io
import os
import queue
import socket
import socketserver
import sys
import threading
import time
import urllib.parse


class DeadlineReader(io.RawIOBase):
    """Reads a socket until a deadline for the whole, not for each read: a
    client that drips its request a byte at a time still runs out of time."""

    def __init__(self, connection, deadline):
        super().__init__()
        self.connection = connection
        self.deadline = deadline

    def readable(self):
        return True

    def readinto(self, buffer):
        left = self.deadline - time.monotonic()
        if left <= 0:
            raise TimeoutError("the request's head took longer than the server waits")
        self.connection.settimeout(left)
        return self.connection.recv_into(buffer)


class PageRequestHandler(http.server.SimpleHTTPRequestHandler):
    # A browser compiles the module while it downloads only when told its type.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def setup(self):
        super().setup()
        # One deadline for the request's head (its line and its headers);
        # the answer's writes keep the timeout of each.
        self.rfile = io.BufferedReader(DeadlineReader(self.connection, time.monotonic() + self.timeout))

    def send_head(self):
        # A path the file system cannot take (a NUL in it) is the client's
        # fault, answered as such instead of failing inside the lookup.
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path, errors="surrogateescape")
        if "\x00" in path:
            self.send_error(400, "Bad request: the path holds a NUL character")
            return None
        try:
            if not self.inside_folder(self.translate_path(self.path)):
                self.send_error(404, "File not found")
                return None
            self.connection.settimeout(self.timeout)
            return super().send_head()
        except (ValueError, UnicodeError):
            self.send_error(400, "Bad request: the path cannot name a file")
            return None

    def inside_folder(self, path):
        """Whether what the path serves is a file whose real path, links
        followed, lies in the folder: a folder serves its index.html, and
        one without is not listed."""
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return False
        root = os.path.realpath(self.directory)
        return os.path.commonpath([root, os.path.realpath(path)]) == root

    def list_directory(self, path):
        # The folder is a page, not a file share: its contents are not told.
        self.send_error(404, "File not found")
        return None


class BoundedPageServer(socketserver.TCPServer):
    """An HTTP server whose connections are answered by a fixed pool of
    worker threads from a bounded queue."""

    allow_reuse_address = True
    request_queue_size = 128

    def __init__(self, address, handler, workers, backlog):
        super().__init__(address, handler)
        self.connections = queue.Queue(maxsize=backlog)
        for _ in range(workers):
            threading.Thread(target=self.work, daemon=True).start()

    def server_bind(self):
        # As http.server.HTTPServer does: the handlers read the host's name.
        super().server_bind()
        host, port = self.server_address[:2]
        self.server_name = socket.getfqdn(host)
        self.server_port = port

    def process_request(self, request, client_address):
        try:
            self.connections.put_nowait((request, client_address))
        except queue.Full:
            # Every worker is busy and the queue is full: the client is
            # told to try again, without waiting on it, and the server
            # stays within its bounds.
            try:
                request.setblocking(False)
                request.send(b"HTTP/1.0 503 Service Unavailable\r\nRetry-After: 1\r\nContent-Length: 0\r\n\r\n")
            except OSError:
                pass
            self.shutdown_request(request)

    def work(self):
        while True:
            request, client_address = self.connections.get()
            try:
                self.finish_request(request, client_address)
            except Exception as error:  # noqa: BLE001 - one line per fault, never a traceback
                self.handle_error_line(client_address, error)
            finally:
                self.shutdown_request(request)

    def handle_error(self, request, client_address):
        self.handle_error_line(client_address, sys.exc_info()[1])

    @staticmethod
    def handle_error_line(client_address, error):
        # A client that goes away or stays silent is no fault of the server's.
        if isinstance(error, (ConnectionError, TimeoutError, socket.timeout)):
            return
        print(f"serve_page: a request from {client_address[0]}:{client_address[1]} failed: {error!r}",
              file=sys.stderr, flush=True)


def port_number(text):
    if not text.isdigit() or int(text) > 65535:
        raise argparse.ArgumentTypeError(f"'{text}' is not a port number (0 to 65535; 0: any free port)")
    return int(text)


def count(text):
    if not text.isdigit() or int(text) < 1:
        raise argparse.ArgumentTypeError(f"'{text}' is not a whole number of at least 1")
    return int(text)


def positive(text):
    try:
        value = float(text)
    except ValueError:
        value = 0
    if not value > 0:
        raise argparse.ArgumentTypeError(f"'{text}' is not a positive number")
    return value


def parse_arguments():
    parser = argparse.ArgumentParser(
        prog="serve_page.py",
        description="Serves the built page folder on 127.0.0.1.")
    parser.add_argument("--workers", type=count, default=16, help="threads that answer connections (16)")
    parser.add_argument("--queue", type=count, default=64, help="connections waiting for a worker (64)")
    parser.add_argument("--timeout", type=positive, default=10.0,
                        help="seconds a connection has to send its request's head, and for each write (10)")
    parser.add_argument("folder", help="the folder holding index.html")
    parser.add_argument("port", nargs="?", type=port_number,
                        help="the port (0: any free one); default: the first free one from 8000")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        parser.error(f"{args.folder} holds no index.html: build the page first (scripts/build_web.sh)")
    return args


def main():
    args = parse_arguments()
    # The handler sets the timeout on its connection's socket.
    timed = type("TimedPageRequestHandler", (PageRequestHandler,), {"timeout": args.timeout})
    handler = functools.partial(timed, directory=args.folder)
    ports = [args.port] if args.port is not None else range(8000, 8020)
    server = None
    reason = None
    for port in ports:
        try:
            server = BoundedPageServer(("127.0.0.1", port), handler, args.workers, args.queue)
            break
        except OSError as error:
            reason = error.strerror or error
    if server is None:
        where = f"port {ports[0]}" if len(ports) == 1 else f"ports {ports[0]}-{ports[-1]}"
        print(f"serve_page: cannot serve on 127.0.0.1 {where}: {reason}; name a free port: ./run.sh --web PORT",
              file=sys.stderr)
        return 1
    print(f"Vexlor's page is served at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops it)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
