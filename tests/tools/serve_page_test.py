#!/usr/bin/env python3
"""The page server (scripts/serve_page.py) under local abuse, with small
numbers that still prove its bounds:
  - a bad port (for the server and for ./run.sh --web) is refused with a
    usage line and status 2, never a traceback;
  - /%00 and other malformed requests are answered with 400, and the page
    is served after them;
  - many connections that never finish their request keep the server within
    its workers (its threads stay bounded), it answers again within its
    timeout while they are held, and at once when they close;
  - under a small limit of open files, more idle connections than the limit
    leave no traceback and the page answers once they go;
  - clients that drip their request a byte at a time, each byte well within
    the timeout, are cut off once the timeout has passed for the whole head:
    the page answers while they still drip (a bounded run);
  - a link out of the folder (to a folder or to a file) is not followed, a
    link within it is; a folder without index.html is not listed; .wasm is
    served as application/wasm.
Exit status 0 when every check passes, 1 otherwise.

usage: serve_page_test.py SOURCE_DIR
"""
import os
import re
import signal
import resource
import socket
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
SERVER = os.path.join(SOURCE, "scripts", "serve_page.py")
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def start_server(folder, *options, files_limit=None):
    def limit_files():
        if files_limit:
            resource.setrlimit(resource.RLIMIT_NOFILE, (files_limit, files_limit))
    server = subprocess.Popen([sys.executable, SERVER, *options, folder, "0"], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, preexec_fn=limit_files)
    line = server.stdout.readline()
    port = int(line.rsplit(":", 1)[1].split("/")[0])
    return server, port


def stop_server(server):
    server.terminate()
    _, err = server.communicate(timeout=10)
    return err


def ask(port, request, timeout=5.0):
    """Sends the raw request and returns the answer's code, or None. A
    request without a version is answered as HTTP/0.9 was: the error page
    alone, without a status line."""
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=timeout) as conn:
            conn.sendall(request)
            reply = b""
            while True:
                chunk = conn.recv(4096)
                if not chunk:
                    break
                reply += chunk
        match = re.match(rb"HTTP/1\.[01] (\d{3}) ", reply) or re.search(rb"Error code: (\d{3})", reply)
        return int(match.group(1)) if match else None
    except OSError:
        return None


def page_answers(port, within):
    """Whether GET / is answered with 200 within the given seconds."""
    deadline = time.monotonic() + within
    while time.monotonic() < deadline:
        if ask(port, b"GET / HTTP/1.0\r\n\r\n", timeout=max(0.2, deadline - time.monotonic())) == 200:
            return True
        time.sleep(0.05)
    return False


def threads_of(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


def hold_connections(port, count, partial=b"GET / HTTP/1.1\r\nHost: x\r\n"):
    held = []
    for _ in range(count):
        try:
            conn = socket.create_connection(("127.0.0.1", port), timeout=2)
            conn.sendall(partial)
            held.append(conn)
        except OSError:
            pass
    return held


def answer(port, request, timeout=5.0):
    """The raw answer to the request, b"" when there is none."""
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=timeout) as conn:
            conn.sendall(request)
            reply = b""
            while True:
                chunk = conn.recv(4096)
                if not chunk:
                    return reply
                reply += chunk
    except OSError:
        return b""


def test_slow_clients(folder):
    workers, backlog, timeout = 3, 3, 2.0
    server, port = start_server(folder, "--workers", str(workers), "--queue", str(backlog),
                                "--timeout", str(timeout))
    run_for = 6 * timeout  # the drippers' bounded run
    stop = threading.Event()

    def drip():
        # One byte every half of the timeout: never idle for as long as a
        # single read may wait, and never done.
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=2) as conn:
                request = b"GET / HTTP/1.1\r\nHost: x\r\nX-Drip: " + b"y" * 1000
                for byte in request:
                    if stop.is_set():
                        return
                    conn.sendall(bytes([byte]))
                    stop.wait(timeout / 2)
        except OSError:
            pass

    drippers = [threading.Thread(target=drip, daemon=True) for _ in range(2 * (workers + backlog))]
    try:
        started = time.monotonic()
        for dripper in drippers:
            dripper.start()
        time.sleep(0.3)
        check(ask(port, b"GET / HTTP/1.0\r\n\r\n") == 503, "while the drippers hold every worker, 503")
        ok = page_answers(port, 2 * timeout + 1)
        check(ok and time.monotonic() - started < run_for,
              f"{len(drippers)} clients dripping a byte every {timeout / 2} s: the page answers within "
              f"{2 * timeout + 1} s, while they still drip ({time.monotonic() - started:.1f} s)")
    finally:
        stop.set()
        for dripper in drippers:
            dripper.join(timeout=5)
        err = stop_server(server)
    check("Traceback" not in err, "no traceback in the server's log" + (f": {err[-500:]}" if "Traceback" in err else ""))


def test_links_and_listings(folder):
    with tempfile.TemporaryDirectory() as outside:
        with open(os.path.join(outside, "secret.txt"), "w") as secret:
            secret.write("not to be served\n")
        page = os.path.join(folder, "page")
        os.makedirs(os.path.join(page, "empty-folder"))
        os.makedirs(os.path.join(page, "with-index"))
        for name in ["index.html", "with-index/index.html", "inside.txt"]:
            with open(os.path.join(page, name), "w") as file:
                file.write("<!doctype html><title>test</title>\n")
        with open(os.path.join(page, "vexlor.wasm"), "wb") as module:
            module.write(b"\0asm\1\0\0\0")
        os.symlink(outside, os.path.join(page, "out"))
        os.symlink(os.path.join(outside, "secret.txt"), os.path.join(page, "secret.txt"))
        os.symlink("/etc", os.path.join(page, "etc"))
        os.symlink("inside.txt", os.path.join(page, "link-inside.txt"))
        os.symlink(outside, os.path.join(page, "index-out"))
        with open(os.path.join(outside, "index.html"), "w") as file:
            file.write("outside\n")
        server, port = start_server(page)
        try:
            for path, expected, what in [("/", 200, "the page"),
                                         ("/inside.txt", 200, "a file"),
                                         ("/link-inside.txt", 200, "a link to a file in the folder"),
                                         ("/with-index/", 200, "a folder's index.html"),
                                         ("/out/secret.txt", 404, "a file through a link to a folder outside"),
                                         ("/secret.txt", 404, "a link to a file outside"),
                                         ("/etc/hostname", 404, "a link to /etc"),
                                         ("/index-out/", 404, "the index.html of a folder outside"),
                                         ("/empty-folder/", 404, "a folder without index.html (no listing)"),
                                         ("/out/", 404, "a folder outside (no listing)")]:
                reply = answer(port, f"GET {path} HTTP/1.0\r\n\r\n".encode())
                code = re.match(rb"HTTP/1\.[01] (\d{3}) ", reply)
                code = int(code.group(1)) if code else None
                check(code == expected and b"not to be served" not in reply and b"outside" not in reply.split(b"\r\n\r\n", 1)[-1]
                      and b"Directory listing" not in reply,
                      f"{path} ({what}) is answered with {expected}: {code}")
            reply = answer(port, b"GET /vexlor.wasm HTTP/1.0\r\n\r\n")
            check(re.search(rb"\r\nContent-type: application/wasm\r\n", reply, re.IGNORECASE) is not None,
                  ".wasm is served as application/wasm")
        finally:
            err = stop_server(server)
        check("Traceback" not in err, "no traceback in the server's log")


def test_bad_ports(folder):
    for port in ["abc", "99999", "-1", "65536", "8000x"]:
        run = subprocess.run([sys.executable, SERVER, folder, port], capture_output=True, text=True, timeout=20)
        check(run.returncode == 2 and run.stderr.startswith("usage:") and "Traceback" not in run.stderr
              and port in run.stderr,
              f"serve_page.py with port '{port}': status {run.returncode}, a usage line naming it, no traceback")
    for port in ["abc", "99999"]:
        # A port refused late would come after a build of the page: the 20 s
        # are far more than the refusal needs, far less than any build.
        run = subprocess.Popen([os.path.join(SOURCE, "run.sh"), "--web", port], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True, start_new_session=True)
        try:
            _, err = run.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            os.killpg(run.pid, signal.SIGKILL)
            run.communicate()
            check(False, f"./run.sh --web {port} is refused at once: it was still running after 20 s")
            continue
        check(run.returncode == 2 and err.startswith("usage:") and "Traceback" not in err,
              f"./run.sh --web {port}: status {run.returncode} with a usage line, before building anything")


def test_malformed_requests(folder):
    server, port = start_server(folder)
    try:
        for request, what, expected in [(b"GET /%00 HTTP/1.0\r\n\r\n", "/%00", 400),
                                        (b"GET /a%00b.html HTTP/1.0\r\n\r\n", "/a%00b.html", 400),
                                        (b"GET /%ff%fe HTTP/1.0\r\n\r\n", "/%ff%fe (not UTF-8: no such file)", 404),
                                        (b"\x00\x01garbage\r\n\r\n", "a request line of garbage", 400),
                                        (b"GET / HTTP/1.0 x\r\n\r\n", "four words", 400)]:
            code = ask(port, request)
            check(code == expected, f"{what} is answered with {expected}: {code}")
        check(page_answers(port, 5), "the page is served after the malformed requests")
    finally:
        err = stop_server(server)
    check("Traceback" not in err, "no traceback in the server's log" + (f": {err[-500:]}" if "Traceback" in err else ""))


def test_held_connections(folder):
    workers, backlog, timeout = 2, 2, 3.0
    server, port = start_server(folder, "--workers", str(workers), "--queue", str(backlog),
                                "--timeout", str(timeout))
    try:
        base_threads = threads_of(server.pid)
        held = hold_connections(port, 60)
        time.sleep(0.3)
        peak = threads_of(server.pid)
        check(len(held) >= 50 and peak == base_threads,
              f"{len(held)} unfinished requests held: the server keeps its {base_threads} threads ({peak})")
        code = ask(port, b"GET / HTTP/1.0\r\n\r\n")
        check(code == 503, f"with every worker and the queue taken a request is told to try again (503): {code}")
        check(page_answers(port, 4 * timeout + 2),
              f"while they are held the page answers within a few timeouts of {timeout} s")
        held += hold_connections(port, 60)
        for conn in held:
            conn.close()
        started = time.monotonic()
        check(page_answers(port, 2 * timeout + 1),
              f"once they close the page answers at once ({time.monotonic() - started:.2f} s)")
    finally:
        err = stop_server(server)
    check("Traceback" not in err, "no traceback in the server's log" + (f": {err[-500:]}" if "Traceback" in err else ""))


def test_few_files(folder):
    limit = 64
    server, port = start_server(folder, "--workers", "4", "--queue", "8", "--timeout", "1", files_limit=limit)
    try:
        held = hold_connections(port, limit + 40, partial=b"")
        time.sleep(0.5)
        for conn in held:
            conn.close()
        check(page_answers(port, 4), f"under a limit of {limit} files, {len(held)} idle connections then closed: "
                                     "the page answers")
    finally:
        err = stop_server(server)
    check("Traceback" not in err and err.count("\n") < 10,
          f"no traceback and no flood in the server's log ({err.count(chr(10))} lines)")


def main():
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "index.html"), "w") as page:
            page.write("<!doctype html><title>test</title>\n")
        test_bad_ports(folder)
        test_malformed_requests(folder)
        test_held_connections(folder)
        test_few_files(folder)
        test_slow_clients(folder)
        test_links_and_listings(folder)
    print(f"{len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
