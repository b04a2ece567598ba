// The one table of values scripts see: every libuv error of this libuv in its own order with
// its Windows value and libuv's text, address families and file type bits.
#include "xdomjs/uv/script_values.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <uv.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(SysScriptValues, EveryErrorOfLibuvInItsOrderWithItsWindowsValue) {
  std::vector<std::string> libuv_names;
// UV_ERRNO_MAP expands this once for each error, in libuv's own order, so position i of the list
// is what row i of the table must name.
#define VELKO_UV_NAME(name, text) libuv_names.push_back("UV_" #name);
  UV_ERRNO_MAP(VELKO_UV_NAME)
#undef VELKO_UV_NAME
  ASSERT_EQ(qjs::uv::error_rows().size(), libuv_names.size());
  // An insert reports false for a value already present, so these sets prove that no two errors
  // share a native value or a script value.
  std::set<int> natives, scripts;
  for (size_t i = 0; i < libuv_names.size(); ++i) {
    const qjs::uv::error_row& e = qjs::uv::error_rows()[i];
    EXPECT_EQ(e.name, libuv_names[i]);
    EXPECT_TRUE(natives.insert(e.native).second) << e.name;
    EXPECT_TRUE(scripts.insert(e.script).second) << e.name;
    EXPECT_EQ(qjs::uv::script_errno(e.native), e.script) << e.name;
    char buffer[48];
    EXPECT_STREQ(qjs::uv::error_text(e.script, buffer), uv_strerror(e.native)) << e.name;
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    bool resolver = std::string(e.name).rfind("UV_EAI_", 0) == 0;
    // Resolver errors have a range of their own, -3014 to -3000, and the others lie in -4095 to
    // -4025, so a script can tell the two kinds apart by number.
    EXPECT_TRUE(resolver ? e.script <= -3000 && e.script >= -3014 : e.script <= -4025 && e.script >= -4095) << e.name;
  }
}

TEST(SysScriptValues, TellingCodesAndTexts) {
  struct {
    int native;
    int script;
    const char* text;
  } cases[] = {
      {UV_EOF, -4095, "end of file"},
      {UV_UNKNOWN, -4094, "unknown error"},
      {UV_E2BIG, -4093, "argument list too long"},
      {UV_EAFNOSUPPORT, -4089, "address family not supported"},
      {UV_ECANCELED, -4081, "operation canceled"},
      {UV_EEXIST, -4075, "file already exists"},
      {UV_EINVAL, -4071, "invalid argument"},
      {UV_ENAMETOOLONG, -4064, "name too long"},
      {UV_ENOBUFS, -4060, "no buffer space available"},
      {UV_ENOENT, -4058, "no such file or directory"},
      {UV_EFBIG, -4036, "file too large"},
      {UV_ESOCKTNOSUPPORT, -4025, "socket type not supported"},
      {UV_EAI_ADDRFAMILY, -3000, "address family not supported"},
      {UV_EAI_PROTOCOL, -3014, "resolved protocol is unknown"},
  };
  // The cases include both ends of each range: -4095 and -4025 for the general errors, -3000 and
  // -3014 for the resolver's.
  for (const auto& c : cases) {
    EXPECT_EQ(qjs::uv::script_errno(c.native), c.script) << c.text;
    char buffer[48];
    EXPECT_STREQ(qjs::uv::error_text(c.script, buffer), c.text);
  }
  // A code libuv does not list, native or in script numbering.
  EXPECT_EQ(qjs::uv::script_errno(-100000), qjs::uv::script_unknown);
  char buffer[48];
  // The text for an unlisted code carries the number itself, and a positive code is treated the
  // same way.
  EXPECT_STREQ(qjs::uv::error_text(-2, buffer), "Unknown system error -2");
  EXPECT_STREQ(qjs::uv::error_text(5, buffer), "Unknown system error 5");
}

TEST(SysScriptValues, AddressFamiliesBothWays) {
  struct {
    int native;
    int script;
  } cases[] = {{AF_INET, 2}, {AF_INET6, 23}, {AF_UNSPEC, 0}};
  // Scripts see the Windows numbers on whatever system this runs, so IPv6 is 23 here even where
  // AF_INET6 is 10.
  for (const auto& c : cases) {
    EXPECT_EQ(qjs::uv::script_family(c.native), c.script);
    EXPECT_EQ(qjs::uv::native_family(c.script), c.native);
  }
  // A family without a script number gives -1, which cannot be mistaken for AF_UNSPEC's 0.
  EXPECT_EQ(qjs::uv::script_family(AF_UNIX), -1);
  // Where AF_INET6 is 10, passing 10 must fail, because scripts name IPv6 as 23 only. Where the
  // native number is 23 itself it would be valid, so 24 stands in as the unknown family.
  EXPECT_EQ(qjs::uv::native_family(AF_INET6 == 23 ? 24 : AF_INET6), -1) << "the native number of IPv6 is no script family";
}

TEST(SysScriptValues, FileModesKeepPermissionsAndDropTheTypesWindowsHasNot) {
  struct {
    uint32_t native;
    uint32_t script;
  } cases[] = {
      {S_IFREG | 0644, 0x8000 | 0644}, {S_IFDIR | 0755, 0x4000 | 0755}, {S_IFLNK | 0777, 0xA000 | 0777},
      {S_IFIFO | 0600, 0x1000 | 0600}, {S_IFCHR | 0666, 0x2000 | 0666}, {S_IFBLK | 0660, 0660},
      {S_IFSOCK | 0755, 0755},         {S_IFREG | 04755, 0x8000 | 04755},
  };
  // Only the type bits are mapped: a socket's 0755 comes back without a type, while the setuid bit
  // in 04755 survives beside 0x8000. A failing mode is printed in octal.
  for (const auto& c : cases) EXPECT_EQ(qjs::uv::script_mode(c.native), c.script) << std::oct << c.native;
}

}  // namespace
