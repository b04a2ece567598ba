/*
 * Defines script helpers on the page's global object when the page is built, so that later
 * evaluated sources can call them, and gives tests a free port and quoted text to put into those
 * sources.
 */
#include "stream_page.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sys_test {

stream_page::stream_page(uint64_t features) : sys_page(features) {
  eval(R"(
    globalThis.text = b => { let s = ''; for (const c of new Uint8Array(b)) s += String.fromCharCode(c); return s; };
    globalThis.readAll = async (stream, size) => {
      let got = '';
      for (let b; (b = await stream.read(size)) !== undefined;) got += text(b);
      return got;
    };
    globalThis.errnoOf = f => {
      try { f(); return 'no error'; } catch (e) { return e && e.errno !== undefined ? e.errno : String(e); }
    };
  )");
}

int free_loopback_port() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  // The port is still 0 here, so the system picks a free one, and getsockname reads back which.
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
  close(s);
  return ntohs(a.sin_port);
}

std::string script_literal(const std::string& text) {
  std::string q = "'";
  // Backslashes and single quotes get a backslash in front, so it's becomes 'it\'s'.
  for (char c : text) q += c == '\\' || c == '\'' ? std::string("\\") + c : std::string(1, c);
  return q + "'";
}

}  // namespace sys_test
