#!/usr/bin/python3
"""A login in front of a test's DAV server that has none of its own.

Checks HTTP Basic authentication for one user and hands every request, whatever its
method, to the server behind it; the answer comes back as the server gave it.
Usage: dav_login_front.py PORT SERVER_PORT USER PASSWORD (both ports on 127.0.0.1).
"""

import argparse
import base64
import http.client
import http.server
import sys

HOST = "127.0.0.1"
REALM = "Vorundix test"
# Headers about one connection and the message's framing: each side writes its own.
NOT_PASSED_ON = {
    "connection", "keep-alive", "proxy-authenticate", "proxy-authorization", "te",
    "trailer", "trailers", "transfer-encoding", "upgrade", "content-length", "expect",
}
# Answers that never carry a body, whatever their Content-Length says.
NO_BODY = {204, 304}


def read_chunked(stream):
    body = b""
    while True:
        size = int(stream.readline().split(b";")[0].strip() or b"0", 16)
        if size == 0:
            # Trailers, up to the empty line.
            while stream.readline().strip():
                pass
            return body
        body += stream.read(size)
        stream.readline()


class Front(http.server.BaseHTTPRequestHandler):
    # Keep-alive, as the client expects of a server; every answer says its length.
    protocol_version = "HTTP/1.1"
    backend_port = 0
    login = b""

    def __getattr__(self, name):
        # http.server looks up do_<METHOD>; every method is handed on the same way.
        if name.startswith("do_"):
            return self.forward
        raise AttributeError(name)

    def log_message(self, format, *args):
        pass

    def read_body(self):
        if "chunked" in self.headers.get("Transfer-Encoding", "").lower():
            return read_chunked(self.rfile)
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def logged_in(self):
        kind, _, given = self.headers.get("Authorization", "").partition(" ")
        if kind.lower() != "basic":
            return False
        try:
            return base64.b64decode(given.strip(), validate=True) == self.login
        except ValueError:
            return False

    def refuse(self):
        body = b"Login required\n"
        self.send_response(401)
        self.send_header("WWW-Authenticate", f'Basic realm="{REALM}"')
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def forward(self):
        # The body is read even when refused, so the next request on the connection starts clean.
        body = self.read_body()
        if not self.logged_in():
            return self.refuse()
        backend = http.client.HTTPConnection(HOST, self.backend_port)
        try:
            # The client's own Host header goes on: absolute addresses the server writes
            # then point at this front.
            backend.putrequest(self.command, self.path, skip_host=True, skip_accept_encoding=True)
            for name, value in self.headers.items():
                # The login stays here: the server behind has none.
                if name.lower() not in NOT_PASSED_ON and name.lower() != "authorization":
                    backend.putheader(name, value)
            if body or "Content-Length" in self.headers or "Transfer-Encoding" in self.headers:
                backend.putheader("Content-Length", str(len(body)))
            backend.endheaders(body)
            answer = backend.getresponse()
            answer_body = answer.read()
        except (OSError, http.client.HTTPException) as error:
            self.send_error(502, f"the server behind the login did not answer: {error}")
            return
        finally:
            backend.close()
        self.send_response(answer.status, answer.reason)
        for name, value in answer.getheaders():
            if name.lower() not in NOT_PASSED_ON:
                self.send_header(name, value)
        with_body = self.command != "HEAD" and answer.status not in NO_BODY
        if with_body:
            self.send_header("Content-Length", str(len(answer_body)))
        elif answer.getheader("Content-Length"):
            # A HEAD answer tells the length the GET would have.
            self.send_header("Content-Length", answer.getheader("Content-Length"))
        self.end_headers()
        if with_body:
            self.wfile.write(answer_body)

    # http.server writes its own Server and Date headers; the server's come through instead.
    def send_response(self, code, message=None):
        self.log_request(code)
        self.send_response_only(code, message)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("port", type=int)
    parser.add_argument("server_port", type=int)
    parser.add_argument("user")
    parser.add_argument("password")
    options = parser.parse_args()
    Front.backend_port = options.server_port
    Front.login = f"{options.user}:{options.password}".encode()
    front = http.server.ThreadingHTTPServer((HOST, options.port), Front)
    front.daemon_threads = True
    print(f"listening on {HOST}:{options.port}", file=sys.stderr, flush=True)
    front.serve_forever()


if __name__ == "__main__":
    main()
