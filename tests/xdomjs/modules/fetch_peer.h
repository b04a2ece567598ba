// The Python origin the fetch tests load from (the WinINet tests' origin, plain or over TLS):
// the request echoed, statuses, redirects, a body cut short, text in a named charset, a large
// body written in blocks, bytes given in hexadecimal, and a multipart body read back by
// Python's email package.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "winapi/wininet/peer_scripts.h"
#include "winapi/wininet/python_peer.h"

namespace fetch_test {

inline const char fetch_origin[] = R"py(
import json
from email.parser import BytesParser
from email import policy

class FetchOrigin(Origin):
    def parts(self):
        head = b"Content-Type: " + self.headers.get("Content-Type", "").encode() + b"\r\n\r\n"
        message = BytesParser(policy=policy.HTTP).parsebytes(head + self.body())
        out = []
        for part in message.iter_parts():
            out.append([part.get_param("name", header="content-disposition"), part.get_filename(),
                        part.get_content_type(), part.get_payload(decode=True).decode("latin-1")])
        return json.dumps(out).encode()

    def route(self):
        path, _, query = self.path.partition("?")
        parts = path.strip("/").split("/")
        head = parts[0]
        if head == "hello":
            self.reply(200, b"hello", [("X-Kind", "greeting")])
        elif head == "echo":
            lines = ["%s %s" % (self.command, self.path)] + ["%s: %s" % (k, v) for k, v in self.headers.items()]
            self.reply(200, ("\n".join(lines) + "\n\n").encode("latin-1") + self.body())
        elif head == "status":
            self.reply(int(parts[1]), b"status " + parts[1].encode())
        elif head == "to":
            self.reply(302, b"moved", [("Location", query)])
        elif head == "charset":
            self.reply(200, "\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440".encode(parts[1]), (),
                       "text/plain; charset=" + parts[1])
        elif head == "json":
            self.reply(200, unquote(query).encode(), (), "application/json")
        elif head == "cut":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b"0123456789")
            self.wfile.flush()
            self.close_connection = True
        elif head == "large":
            block, count = b"x" * (1 << 20), int(parts[1])
            self.send_response(200)
            self.send_header("Content-Length", str(len(block) * count))
            self.end_headers()
            for _ in range(count):
                self.wfile.write(block)
        elif head == "slow":
            time.sleep(2)
            self.reply(200, b"late")
        elif head == "hex":
            self.reply(200, bytes.fromhex(query), (), "application/octet-stream")
        elif head == "multipart":
            self.reply(200, self.parts(), (), "application/json")
        else:
            self.reply(404, b"not found")

    do_GET = do_POST = do_PUT = do_DELETE = route

tls = (sys.argv[2], sys.argv[3]) if len(sys.argv) > 3 else None
serve(FetchOrigin, float(sys.argv[1]), tls)
)py";

// The WinINet tests' origin class without its start, then this one's routes over it.
inline std::unique_ptr<wininet_test::python_peer> start_fetch_origin(std::vector<std::string> arguments = {}) {
  std::string base(wininet_test::origin_server);
  base.resize(base.find("if __name__"));
  arguments.insert(arguments.begin(), "60");
  return std::make_unique<wininet_test::python_peer>(std::string(wininet_test::peer_prelude) + base + fetch_origin, arguments);
}

}  // namespace fetch_test
