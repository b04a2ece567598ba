// Fuzzes the UDP class and name resolution of "@sys" with what arrives from outside: datagrams
// of any bytes and length from a raw sender to a socket receiving with sizes the input picks,
// and resolutions of numeric host and service texts with hints the input picks. Each datagram
// reaches the script whole or cut to the size asked (flags PARTIAL then), from the sender's
// address; each resolution resolves with IPv4 or IPv6 addresses or rejects with a system error.
// Nothing crashes, hangs or leaks: every socket and request of an input is settled before the
// next.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "api/engine_options.h"
#include "fuzz_bytes.h"
#include "quickjs.h"
#include "xdomjs/runtime/bootstrap_context.h"
#include "xdomjs/runtime/idle_pump.h"
#include "xdomjs/runtime/module_loader.h"

namespace {

// The checks run in the script; a broken one sets "broken". "pending" counts the resolutions
// in flight.
const char udp_checks[] = R"(
  globalThis.broken = false; globalThis.pending = 0;
  globalThis.expect = ok => { if (!ok) broken = true; };
  globalThis.open = () => { globalThis.u = new sys.UDP(); u.bind({ip: '127.0.0.1', port: 0}); return u.getsockname().port; };
  globalThis.receive = size => {
    u.recv(size).then(d => {
      if (d.data === undefined) return;
      expect(d.data.byteLength <= size && (d.flags === 0 || d.flags === sys.UDP.PARTIAL) &&
             d.addr.family === 2 && d.addr.ip === '127.0.0.1');
    }, e => expect(typeof e.errno === 'number'));
  };
  globalThis.resolve = (node, options) => {
    ++pending;
    let settled = list => { --pending; expect(list.every(e => e.addr.family === 2 || e.addr.family === 23)); };
    try {
      sys.dns.getaddrinfo(node, options).then(settled, e => { --pending; expect(typeof e.errno === 'number'); });
    } catch (e) { --pending; expect(e.errno === sys.Error.UV_EINVAL); }
  };
)";

struct udp_fuzz_context {
  udp_fuzz_context() {
    engine_api::store_engine_option(engine_api::option::script_features, 15);
    context = new qjs::bootstrap_context(nullptr);
    ctx = context->engine_context();
    JSValue global = JS_GetGlobalObject(ctx);
    JS_SetPropertyStr(ctx, global, "sys", qjs::import_module_sync(ctx, "@sys"));
    JS_FreeValue(ctx, global);
    run(udp_checks);
    sender = socket(AF_INET, SOCK_DGRAM, 0);
  }
  // The script's value as an integer (-1 when it threw).
  int run(const std::string& text) {
    JSValue r = JS_Eval(ctx, text.c_str(), text.size(), "fuzz.js", JS_EVAL_TYPE_GLOBAL);
    int32_t n = -1;
    if (JS_IsException(r)) JS_FreeValue(ctx, JS_GetException(ctx));
    else JS_ToInt32(ctx, &n, r);
    JS_FreeValue(ctx, r);
    return n;
  }
  void send(int port, const std::string& bytes) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(uint16_t(port));
    sendto(sender, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  // Runs the loop a few rounds, and on until no resolution is pending; a hang past 5 s is a
  // fault. A receive may wait for a datagram that never comes: the socket's close ends it.
  void settle() {
    for (int i = 0; i < 3 || run("pending") != 0; ++i) {
      if (i > 50000) std::abort();
      qjs::idle_pump();
      usleep(100);
    }
  }

  tool::handle<qjs::bootstrap_context> context;
  JSContext* ctx = nullptr;
  int sender = -1;
};

// A script string literal of the bytes, each a \x escape.
std::string escaped(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text = "'";
  for (unsigned char c : bytes) text += std::string("\\x") + digits[c >> 4] + digits[c & 15];
  return text + "'";
}

std::string fuzz_piece(fuzz_bytes& in, size_t length) {
  std::string bytes;
  while (bytes.size() < length && in.more()) bytes += char(in.byte());
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static udp_fuzz_context* f = new udp_fuzz_context;  // lives for the run, as the thread's loop does
  fuzz_bytes in{data, size};
  int port = f->run("open()");
  if (port <= 0) std::abort();
  for (int step = 0; step < 32 && in.more(); ++step) {
    switch (in.small(3)) {
      case 0: {
        size_t length = in.small(4) == 0 ? in.half() % 65508 : in.small(64);
        f->send(port, fuzz_piece(in, length));
        break;
      }
      case 1: f->run("receive(" + std::to_string(in.half() % 2048) + ")"); break;
      default: {
        std::string node = fuzz_piece(in, size_t(in.small(48)));
        std::string service = fuzz_piece(in, size_t(in.small(8)));
        int flags = 4 | 8 | (in.byte() & 3);  // numeric hosts and services only: never the network
        f->run("resolve(" + escaped(node) + ", {service: " + escaped(service) + ", flags: " + std::to_string(flags) +
               ", family: " + std::to_string(int(in.byte() % 25)) + ", socktype: " + std::to_string(in.small(4)) + "})");
      }
    }
    f->settle();
  }
  f->run("u.close()");
  f->settle();
  if (f->run("broken ? 1 : 0") != 0) std::abort();
  return 0;
}
