#include "stream_page.h"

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

std::string script_literal(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\\' || c == '\'' ? std::string("\\") + c : std::string(1, c);
  return q + "'";
}

}  // namespace sys_test
