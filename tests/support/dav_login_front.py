#!/usr/bin/python3
"""A login in front of a test's DAV server that has none of its own.

Checks HTTP Basic or Digest authentication for one user and hands every request, whatever
its method, to the server behind it; the answer comes back as the server gave it. With a
certificate and key it serves https. With --log it writes a line for each request it read
and for each connection once it is over, so a test can tell what reached it.
Usage: dav_login_front.py PORT SERVER_PORT USER PASSWORD [--login digest]
       [--certificate FILE --key FILE] [--log FILE] (both ports on 127.0.0.1).
"""

import argparse
import base64
import hashlib
import hmac
import http.client
import http.server
import secrets
import ssl
import sys
import threading

HOST = "127.0.0.1"
REALM = "Vorundix test"
# Headers about one connection and the message's framing: each side writes its own.
NOT_PASSED_ON = {
    "connection", "keep-alive", "proxy-authenticate", "proxy-authorization", "te",
    "trailer", "trailers", "transfer-encoding", "upgrade", "content-length", "expect",
}
# Answers that never carry a body, whatever their Content-Length says.
NO_BODY = {204, 304}
# What a Digest login must carry (RFC 7616), besides the optional algorithm and opaque.
DIGEST_FIELDS = {"username", "realm", "nonce", "uri", "response", "qop", "nc", "cnonce"}


class Log:
    """One line per event, written whole even when several connections end at once."""

    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()

    def write(self, line):
        if not self.path:
            return
        with self.lock, open(self.path, "a", encoding="utf-8") as file:
            file.write(line + "\n")


def md5(text):
    return hashlib.md5(text.encode()).hexdigest()


def digest_fields(text):
    """The name=value pairs of a Digest header; values quoted or not, commas inside quotes."""
    fields = {}
    rest = text
    while rest:
        name, _, rest = rest.lstrip(" ,").partition("=")
        if not name:
            break
        if rest.startswith('"'):
            value, _, rest = rest[1:].partition('"')
        else:
            value, _, rest = rest.partition(",")
        fields[name.strip().lower()] = value.strip()
    return fields


class BasicLogin:
    scheme = "Basic"

    def __init__(self, user, password):
        self.expected = f"{user}:{password}".encode()

    def challenge(self):
        return f'Basic realm="{REALM}"'

    def accepts(self, request, given):
        try:
            return base64.b64decode(given.strip(), validate=True) == self.expected
        except ValueError:
            return False


class DigestLogin:
    """MD5 with qop=auth, the nonces this front handed out and no others."""

    scheme = "Digest"

    def __init__(self, user, password):
        self.user = user
        self.secret = md5(f"{user}:{REALM}:{password}")
        self.opaque = secrets.token_hex(16)
        self.nonces = set()

    def challenge(self):
        nonce = secrets.token_hex(16)
        self.nonces.add(nonce)
        return (f'Digest realm="{REALM}", qop="auth", algorithm=MD5, '
                f'nonce="{nonce}", opaque="{self.opaque}"')

    def accepts(self, request, given):
        fields = digest_fields(given)
        if not DIGEST_FIELDS <= fields.keys():
            return False
        if (fields["username"] != self.user or fields["realm"] != REALM
                or fields["nonce"] not in self.nonces or fields["qop"] != "auth"
                or fields.get("algorithm", "MD5").upper() != "MD5"
                or fields.get("opaque", self.opaque) != self.opaque
                or fields["uri"] != request.path):
            return False
        target = md5(f"{request.command}:{fields['uri']}")
        expected = md5(":".join([self.secret, fields["nonce"], fields["nc"], fields["cnonce"],
                                 "auth", target]))
        return hmac.compare_digest(expected, fields["response"].lower())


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
    login = None
    log = Log(None)

    def __getattr__(self, name):
        # http.server looks up do_<METHOD>; every method is handed on the same way.
        if name.startswith("do_"):
            return self.forward
        raise AttributeError(name)

    def log_message(self, format, *args):
        pass

    def login_scheme(self):
        return self.headers.get("Authorization", "").partition(" ")[0] or "none"

    def read_body(self):
        if "chunked" in self.headers.get("Transfer-Encoding", "").lower():
            return read_chunked(self.rfile)
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def logged_in(self):
        kind, _, given = self.headers.get("Authorization", "").partition(" ")
        return kind.lower() == self.login.scheme.lower() and self.login.accepts(self, given)

    def refuse(self):
        body = b"Login required\n"
        self.send_response(401)
        self.send_header("WWW-Authenticate", self.login.challenge())
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def forward(self):
        # The body is read even when refused, so the next request on the connection starts clean.
        body = self.read_body()
        self.log.write(f"request {self.command} {self.path} login={self.login_scheme()}")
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


class FrontServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    tls = None  # an ssl.SSLContext when serving https

    def finish_request(self, request, client_address):
        # In the connection's own thread: a client that never finishes the handshake holds up
        # no other.
        connection = request
        try:
            if self.tls:
                connection = self.tls.wrap_socket(request, server_side=True)
            super().finish_request(connection, client_address)
        except Exception as error:
            # A refused handshake among them. Logged, not printed: nobody reads the output while
            # the front runs, and a full pipe would stop it.
            Front.log.write(f"connection failed: {type(error).__name__}: {error}")
        finally:
            if connection is not request:
                connection.close()
        # The sign for a test that whatever this connection carried has been logged.
        Front.log.write("connection closed")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("port", type=int)
    parser.add_argument("server_port", type=int)
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("--login", choices=["basic", "digest"], default="basic")
    parser.add_argument("--certificate", help="serve https with this certificate (PEM)")
    parser.add_argument("--key", help="the certificate's private key (PEM)")
    parser.add_argument("--log", help="append a line here for each request and connection")
    options = parser.parse_args()
    if bool(options.certificate) != bool(options.key):
        parser.error("--certificate and --key go together")
    Front.backend_port = options.server_port
    login = DigestLogin if options.login == "digest" else BasicLogin
    Front.login = login(options.user, options.password)
    Front.log = Log(options.log)
    front = FrontServer((HOST, options.port), Front)
    if options.certificate:
        front.tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        front.tls.load_cert_chain(options.certificate, options.key)
    print(f"listening on {HOST}:{options.port}", file=sys.stderr, flush=True)
    front.serve_forever()


if __name__ == "__main__":
    main()
