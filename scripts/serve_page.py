#!/usr/bin/env python3
"""Serves a folder (the built page) on 127.0.0.1 only, at the port asked
for (0: any free one) or, by default, the first free one from 8000 on, and
prints the address to open as its first line. Runs until interrupted
(Ctrl+C) or terminated.

usage: serve_page.py FOLDER [PORT]
"""
import functools
import http.server
import os
import sys


def main():
    if len(sys.argv) not in (2, 3) or not os.path.isfile(os.path.join(sys.argv[1], "index.html")):
        sys.exit("usage: serve_page.py FOLDER [PORT]  (FOLDER holds index.html: build the page first)")
    folder = sys.argv[1]
    ports = [int(sys.argv[2])] if len(sys.argv) == 3 else range(8000, 8020)
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    # A browser compiles the module while it downloads only when told its type.
    handler.func.extensions_map = {**handler.func.extensions_map, ".wasm": "application/wasm"}
    server = None
    for port in ports:
        try:
            server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
            break
        except OSError as error:
            reason = error
    if server is None:
        sys.exit(f"error: cannot serve on 127.0.0.1 port {ports[-1] if len(ports) == 1 else f'{ports[0]}-{ports[-1]}'}: "
                 f"{reason}; name a free port: ./run.sh --web PORT")
    print(f"Vexlor's page is served at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops it)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
