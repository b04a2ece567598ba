// The Python peers of the WinINet tests: an HTTP/1.1 origin server (ThreadingHTTPServer) with
// the handlers the tests need, optionally over TLS, and a small forwarding and tunnelling
// proxy. Each listens on 127.0.0.1, prints its port, and exits when its standard input closes
// or its time limit passes.
#pragma once

namespace wininet_test {

// serve(handler, limit_seconds, tls) runs the server; tls is (certificate file, key file).
inline const char peer_prelude[] = R"py(
import gzip, os, socket, ssl, sys, threading, time, zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote, urlsplit

def serve(handler, limit, tls=None):
    context = None
    if tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(tls[0], tls[1])

    class Server(ThreadingHTTPServer):
        daemon_threads = True
        def handle_error(self, request, address):
            pass  # clients that reject the certificate or hang up are part of the tests

    class Handler(handler):
        protocol_version = "HTTP/1.1"
        def setup(self):
            if context:
                self.request.settimeout(10)
                self.request = context.wrap_socket(self.request, server_side=True)
            super().setup()
        def log_message(self, *args):
            pass

    server = Server(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    def end_when_stdin_closes():
        sys.stdin.read()
        os._exit(0)
    threading.Thread(target=end_when_stdin_closes, daemon=True).start()
    threading.Timer(limit, lambda: os._exit(0)).start()
    server.serve_forever()
)py";

// Runs only with peer_prelude in front of it in the same script, since serve, the imports and
// BaseHTTPRequestHandler come from there. Under python3 -c, argv[1] is the time limit, and argv[2]
// and argv[3] turn on TLS when both are given. Connections persist under HTTP/1.1, so a response
// needs a Content-Length, chunked framing or close_connection, or the client could not tell where
// it ends. The routes "cut" (100 bytes announced, 10 sent) and "cut-chunked" (no final zero chunk)
// break that framing on purpose, then hang up. /chain/2 gives two 302 answers, to /chain/1 and
// /chain/0, then a 200.
inline const char origin_server[] = R"py(
class Origin(BaseHTTPRequestHandler):
    def body(self):
        n = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(n) if n else b""

    def reply(self, status, data=b"", headers=(), content_type="text/plain"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)

    def chunks(self, parts, pause=0.0, end=True, headers=()):
        self.send_response(200)
        self.send_header("Transfer-Encoding", "chunked")
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        for part in parts:
            self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
            self.wfile.flush()
            time.sleep(pause)
        if end:
            self.wfile.write(b"0\r\n\r\n")
        else:
            self.close_connection = True

    # The request as the server read it: its line, one line per header, an empty line, the body.
    def echo(self):
        lines = ["%s %s %s" % (self.command, self.path, self.request_version)]
        lines += ["%s: %s" % (k, v) for k, v in self.headers.items()]
        self.reply(200, ("\n".join(lines) + "\n\n").encode("latin-1") + self.body())

    def route(self):
        path, _, query = self.path.partition("?")
        parts = path.strip("/").split("/")
        head = parts[0]
        if head == "hello":
            self.reply(200, b"hello", [("X-Repeat", "one"), ("X-Repeat", "two")])
        elif head == "echo":
            self.echo()
        elif head == "status":
            self.reply(int(parts[1]), b"status " + parts[1].encode())
        elif head == "to":
            # /to/<status>?<location>: a redirect to the location given, body "moved"
            self.body()
            self.reply(int(parts[1]), b"moved", [("Location", unquote(query))])
        elif head == "chain":
            n = int(parts[1])
            self.body()
            if n == 0:
                self.reply(200, b"end of chain")
            else:
                self.reply(302, b"", [("Location", "/chain/%d" % (n - 1))])
        elif head == "gzip":
            self.reply(200, gzip.compress(b"packed text " * 200), [("Content-Encoding", "gzip")])
        elif head == "gzip-file":
            # a gzip file sent with Content-Encoding gzip: unpacked once, it is still a gzip file
            self.reply(200, gzip.compress(gzip.compress(b"packed file " * 200)), [("Content-Encoding", "gzip")],
                       "application/gzip")
        elif head == "deflate":
            self.reply(200, zlib.compress(b"deflated text " * 200), [("Content-Encoding", "deflate")])
        elif head == "bad-gzip":
            self.reply(200, b"\x1f\x8b\x08\x00 this is no gzip stream at all", [("Content-Encoding", "gzip")])
        elif head == "chunked":
            self.chunks([b"one ", b"two ", b"three"])
        elif head == "slow":
            self.chunks([b"tick " for _ in range(5)], pause=0.05)
        elif head == "endless":
            self.chunks(iter(lambda: b"x" * 1024, None), pause=0.01)
        elif head == "cut-chunked":
            self.chunks([b"first part"], end=False)
        elif head == "cut":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"0123456789")
            self.close_connection = True
        elif head == "close":
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(b"until the connection closes")
            self.close_connection = True
        elif head == "big":
            n = int(parts[1])
            self.reply(200, bytes(i * 7 % 251 for i in range(n)))
        elif head == "peer":
            self.reply(200, str(self.client_address[1]).encode())
        elif head == "set-cookie":
            self.reply(200, b"set", [("Set-Cookie", "session=%s; Path=/" % parts[1])])
        else:
            self.reply(404, b"not found")

    do_GET = do_POST = do_HEAD = do_PUT = do_DELETE = do_OPTIONS = route

if __name__ == "__main__":
    tls = (sys.argv[2], sys.argv[3]) if len(sys.argv) > 3 else None
    serve(Origin, float(sys.argv[1]), tls)
)py";

// Forwards absolute-form requests to 127.0.0.1 at the port given (whatever host they name),
// adding "X-Proxied: yes"; tunnels CONNECT to the host and port asked; "/stats" (sent to the
// proxy itself) answers "tunnels=N forwarded=M".
inline const char proxy_server[] = R"py(
import http.client
counts = {"tunnels": 0, "forwarded": 0}
origin_port = 0

def pump(source, sink):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            sink.sendall(data)
    except OSError:
        pass
    for s in (source, sink):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

class Proxy(BaseHTTPRequestHandler):
    def do_CONNECT(self):
        host, _, port = self.path.rpartition(":")
        upstream = socket.create_connection((host, int(port)))
        counts["tunnels"] += 1
        self.send_response(200, "Connection established")
        self.end_headers()
        self.wfile.flush()
        threading.Thread(target=pump, args=(upstream, self.connection), daemon=True).start()
        pump(self.connection, upstream)
        self.close_connection = True

    def forward(self):
        if not self.path.startswith("http://"):
            data = ("tunnels=%d forwarded=%d" % (counts["tunnels"], counts["forwarded"])).encode()
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
            return
        counts["forwarded"] += 1
        target = urlsplit(self.path)
        n = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(n) if n else None
        headers = {k: v for k, v in self.headers.items() if not k.lower().startswith("proxy-")}
        upstream = http.client.HTTPConnection("127.0.0.1", origin_port)
        upstream.request(self.command, target.path + ("?" + target.query if target.query else ""), body, headers)
        response = upstream.getresponse()
        data = response.read()
        self.send_response(response.status)
        for k, v in response.getheaders():
            if k.lower() not in ("connection", "transfer-encoding", "keep-alive", "content-length"):
                self.send_header(k, v)
        self.send_header("X-Proxied", "yes")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_GET = do_POST = do_HEAD = forward

if __name__ == "__main__":
    origin_port = int(sys.argv[2])
    serve(Proxy, float(sys.argv[1]))
)py";

}  // namespace wininet_test
