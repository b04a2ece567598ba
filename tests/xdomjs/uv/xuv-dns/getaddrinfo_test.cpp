// dns.getaddrinfo on the machine's resolver: "localhost" from the hosts file and numeric hosts
// (never a query on the network), the hints in script numbering, its failures, and the object's
// members.
#include <gtest/gtest.h>

#include "../sys_page.h"

namespace {

using sys_test::sys_page;

// Each case is the body of an async function: the text starts with "ok: " when it returned and
// with "error: " when it threw, so one table holds both outcomes. Families are in script
// numbering, 2 for IPv4 and 23 for IPv6.
TEST(Getaddrinfo, ResolvesLocalhostAndNumericHosts) {
  sys_page page;
  page.eval("globalThis.brief = list => list.map(e => [e.addr.family, e.addr.ip, e.addr.port, e.socktype, e.protocol,"
            " e.canonname].join('/')).join(' ');"
            "globalThis.N = sys.dns.AI_NUMERICHOST;");
  // The first case tests the length too, because every() is true for an empty list. The doubled
  // backslash in '\\0' leaves the escape to the script, so the zero sits inside the script's
  // string and does not end the C++ literal.
  struct {
    const char* call;
    const char* expected;
  } cases[] = {
      {"let l = await sys.dns.getaddrinfo('localhost', {family: 2, socktype: 2});"
       " return l.length > 0 && l.every(e => e.addr.ip === '127.0.0.1' && e.socktype === 2 && e.protocol === 17);",
       "ok: true"},
      {"let l = await sys.dns.getaddrinfo('localhost'); return l.some(e => e.addr.ip === '127.0.0.1');", "ok: true"},
      {"return brief(await sys.dns.getaddrinfo('127.0.0.1', {flags: N, socktype: 1}));", "ok: 2/127.0.0.1/0/1/6/"},
      {"return brief(await sys.dns.getaddrinfo('::1', {flags: N | sys.dns.AI_NUMERICSERV, service: '8080', socktype: 2}));",
       "ok: 23/::1/8080/2/17/"},
      {"let l = await sys.dns.getaddrinfo('127.0.0.1', {flags: N | sys.dns.AI_CANONNAME, socktype: 1});"
       " return l[0].canonname + ' ' + Object.keys(l[0]).join() + ' ' + Object.getPrototypeOf(l[0]);",
       "ok: 127.0.0.1 addr,socktype,protocol,canonname null"},
      {"return await sys.dns.getaddrinfo('localhost', {flags: N});", "error: -3008 unknown node or service"},
      {"return await sys.dns.getaddrinfo(undefined, {flags: N});", "error: -3008 unknown node or service"},
      {"return await sys.dns.getaddrinfo('127.0.0.1', {flags: N, family: 23});", "error: -3000 address family not supported"},
      {"return await sys.dns.getaddrinfo('127.0.0.1', {flags: N, family: 99});", "error: -3005 ai_family not supported"},
      {"return sys.dns.getaddrinfo('local\\0host');", "error: -4071 invalid argument"},
      {"return sys.dns.getaddrinfo('127.0.0.1', {service: 'ht\\0tp'});", "error: -4071 invalid argument"},
      {"return sys.dns.getaddrinfo('127.0.0.1', {flags: {valueOf() { throw 'no'; }}});", "error: no"},
  };
  for (const auto& c : cases) EXPECT_EQ(page.run_async(c.call), c.expected) << c.call;
  // A function is shown by its parameter count and a constant by its value. The second case lists
  // writable, enumerable and configurable, first for a constant and then for the function: only
  // the function can be assigned to.
  script_test::expect_evals(page.page, {
      {"Object.getOwnPropertyNames(sys.dns).map(n => n + '=' + (typeof sys.dns[n] === 'function' ? sys.dns[n].length"
       " : sys.dns[n])).join()",
       "getaddrinfo=2,AI_PASSIVE=1,AI_CANONNAME=2,AI_NUMERICHOST=4,AI_V4MAPPED=2048,AI_ALL=256,AI_ADDRCONFIG=1024,"
       "AI_NUMERICSERV=8"},
      {"let d = Object.getOwnPropertyDescriptor(sys.dns, 'AI_ALL'), f = Object.getOwnPropertyDescriptor(sys.dns, "
       "'getaddrinfo'); [d.writable, d.enumerable, d.configurable, f.writable, f.enumerable, f.configurable].join()",
       "false,false,true,true,false,true"},
  });
}

}  // namespace
