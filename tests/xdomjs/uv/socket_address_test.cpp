// Socket addresses between script objects and native storage: IPv4 and IPv6 text, ports in
// network order, family 23 for IPv6, and the system error for text that is no address.
#include "xdomjs/uv/socket_address.h"

#include <gtest/gtest.h>
#include <netinet/in.h>

#include <cstring>
#include <string>

#include "sys_page.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"

namespace {

// JSON.stringify of undefined is undefined and not a string, so that case gets a fixed text before
// the conversion.
std::string json_of(JSContext* ctx, JSValueConst v) {
  qjs::hvalue text = qjs::hvalue::adopt(JS_JSONStringify(ctx, v, JS_UNDEFINED, JS_UNDEFINED));
  return JS_IsUndefined(text.get()) ? "undefined" : qjs::js_to_string(ctx, text.get()).c_str();
}

// Converts the object the source makes and back: the object's JSON, or the error's errno.
std::string round_trip(sys_test::sys_page& page, const std::string& source, sockaddr_storage& address) {
  JSContext* ctx = page.page.js();
  qjs::hvalue obj = qjs::hvalue::adopt(page.page.ctx->eval_script(tool::chars(source.c_str()), "address.js"));
  // A negative result means an exception is pending. JS_GetException takes it out of the context,
  // so the next case on the same page starts without it.
  if (qjs::uv::obj_to_sockaddr(ctx, obj.get(), &address) < 0) {
    qjs::hvalue error = qjs::hvalue::adopt(JS_GetException(ctx));
    // A thrown value that is no system error has no such property: for the number 7 the lookup
    // gives undefined and the answer becomes "error undefined".
    qjs::hvalue code = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, error.get(), "errno"));
    return "error " + std::string(qjs::js_to_string(ctx, code.get()).c_str());
  }
  // Converting back from the native storage shows what was really stored there, such as port 443
  // for the string '443' and 0 for a missing port.
  qjs::hvalue back = qjs::hvalue::adopt(qjs::uv::sockaddr_to_obj(ctx, reinterpret_cast<sockaddr*>(&address)));
  return json_of(ctx, back.get());
}

TEST(SysSocketAddress, ObjectsToAddressesAndBack) {
  sys_test::sys_page page;
  struct {
    const char* source;
    const char* expected;
  } cases[] = {
      {"({ip: '127.0.0.1', port: 8080})", "{\"family\":2,\"ip\":\"127.0.0.1\",\"port\":8080}"},
      {"({ip: '::1', port: 80})", "{\"family\":23,\"ip\":\"::1\",\"port\":80,\"flowinfo\":0,\"scopeId\":0}"},
      {"({ip: 'fe80::1%lo', port: '443'})",
       "{\"family\":23,\"ip\":\"fe80::1\",\"port\":443,\"flowinfo\":0,\"scopeId\":0}"},
      {"({ip: '::ffff:10.0.0.1', port: 1})", "{\"family\":23,\"ip\":\"::ffff:10.0.0.1\",\"port\":1,\"flowinfo\":0,\"scopeId\":0}"},
      {"({ip: '10.1.2.3'})", "{\"family\":2,\"ip\":\"10.1.2.3\",\"port\":0}"},
      {"({ip: 'localhost', port: 80})", "error -4089"},
      {"({ip: '256.1.1.1', port: 80})", "error -4089"},
      {"({ip: '1.2.3.4\\0', port: 80})", "error -4089"},
      {"({port: 80})", "error -4089"},
      {"({ip: 'x'.repeat(1000), port: 80})", "error -4089"},
      {"({ip: { toString() { throw 7 } }, port: 80})", "error undefined"},
  };
  // The cases share one page but each has its own storage. Text with a NUL after a valid address
  // is refused rather than cut at the NUL, a missing ip gives the same error as a bad one, and an
  // exception from toString reaches the caller unchanged.
  for (const auto& c : cases) {
    sockaddr_storage address;
    EXPECT_EQ(round_trip(page, c.source, address), c.expected) << c.source;
  }
}

TEST(SysSocketAddress, PortsInNetworkOrderAndTheWholeStorageCleared) {
  sys_test::sys_page page;
  sockaddr_storage address;
  // The fill makes each byte that the conversion leaves unwritten visible in the loop at the end.
  std::memset(&address, 0xAB, sizeof address);
  ASSERT_EQ(round_trip(page, "({ip: '1.2.3.4', port: 258})", address), "{\"family\":2,\"ip\":\"1.2.3.4\",\"port\":258}");
  const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
  EXPECT_EQ(v4->sin_family, AF_INET);
  // Port 258 is 0x0102, so network order puts 1 before 2. A port with two equal bytes would not
  // show a swap.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&v4->sin_port)[0], 1);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&v4->sin_port)[1], 2);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&address);
  // An IPv4 address fills only the first part of the storage; the rest must be zero and no longer
  // 0xAB.
  for (size_t i = sizeof(sockaddr_in); i < sizeof address; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST(SysSocketAddress, FlowInformationAndScopeComeBackInHostOrderAndOtherFamiliesAreUndefined) {
  sys_test::sys_page page;
  JSContext* ctx = page.page.js();
  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  v6.sin6_port = htons(9);
  // Stored in network order, 0x12345 has to come back as 74565, its value in host order. The scope
  // id is stored as it is and comes back as 3.
  v6.sin6_flowinfo = htonl(0x12345);
  v6.sin6_scope_id = 3;
  // With the other fifteen bytes zero, a last byte of 1 makes the address ::1.
  v6.sin6_addr.s6_addr[15] = 1;
  qjs::hvalue obj = qjs::hvalue::adopt(qjs::uv::sockaddr_to_obj(ctx, reinterpret_cast<sockaddr*>(&v6)));
  EXPECT_EQ(json_of(ctx, obj.get()), "{\"family\":23,\"ip\":\"::1\",\"port\":9,\"flowinfo\":74565,\"scopeId\":3}");
  sockaddr unix_address{};
  unix_address.sa_family = AF_UNIX;
  // An unsupported family gives plain undefined, which needs no release.
  EXPECT_TRUE(JS_IsUndefined(qjs::uv::sockaddr_to_obj(ctx, &unix_address)));
}

}  // namespace
