/*
 * Checks proxies that find a library function by name on first use and then call it. Binding loads
 * the library through a cache shared by the whole process, looks up the export and remembers the
 * outcome, good or bad, in the proxy. Proxies are therefore independent in what they found but
 * share loaded libraries.
 */
#include "tool/os/func_proxy.h"

#include <gtest/gtest.h>
#include <winnls.h>

#include "tool/global_lock.h"
#include "tool/os/library_cache.h"
#include "tool/lock.h"
#include "winapi_testing.h"

namespace {

// The cache belongs to the process, so the global lock is held until the size has been read.
size_t cached_libraries() {
  tool::auto_lock guard(tool::global_lock());
  return tool::library_cache().size();
}

bool is_cached(const char* library) {
  tool::auto_lock guard(tool::global_lock());
  return tool::library_cache().exists(tool::string(library));
}

}  // namespace

TEST(FuncProxy, BindsAnExportedFunctionAndCallsIt) {
  tool::func_proxy<LCID(LPCWSTR, DWORD)> proxy("kernel32.dll", "LocaleNameToLCID");
  EXPECT_EQ(proxy.function, nullptr) << "nothing is bound before the first use";
  ASSERT_TRUE(proxy.bind());
  EXPECT_EQ(proxy(u"de-DE", 0), 0x0407u);
  EXPECT_NE(proxy.library.handle, nullptr);
  EXPECT_TRUE(proxy.bind());
}

TEST(FuncProxy, AMissingFunctionStaysMissing) {
  winapi_testing::hide_export("kernel32.dll", "GetComputerNameExW");
  tool::func_proxy<BOOL(int, LPWSTR, LPDWORD)> first("kernel32.dll", "GetComputerNameExW");
  EXPECT_FALSE(first.bind());
  EXPECT_EQ(first.library.handle, nullptr) << "a failed look-up clears the library";
  // With the export back, a new look-up would succeed, so the failure that follows can only come
  // from the remembered outcome.
  winapi_testing::unhide_export("kernel32.dll", "GetComputerNameExW");
  EXPECT_FALSE(first.bind()) << "tried once for the life of the proxy";
  tool::func_proxy<BOOL(int, LPWSTR, LPDWORD)> later("kernel32.dll", "GetComputerNameExW");
  EXPECT_TRUE(later.bind());
}

TEST(FuncProxy, ProxiesOfOneLibraryShareOneLoad) {
  tool::func_proxy<double(double)> cosine("libm.so.6", "cos"), sine("libm.so.6", "sin");
  ASSERT_TRUE(cosine.bind());
  // Taken after the first bind, so the comparison holds whether or not an earlier test had already
  // loaded this library.
  size_t after_first = cached_libraries();
  ASSERT_TRUE(sine.bind());
  EXPECT_EQ(cached_libraries(), after_first);
  EXPECT_EQ(sine.library.handle, cosine.library.handle);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

TEST(FuncProxy, LetterCaseMakesAnotherCacheEntry) {
  // Both spellings open the library, but the cache is keyed by the name as written, so each gets
  // an entry.
  tool::func_proxy<HRESULT(const GUID&, DWORD, HANDLE, PWSTR*)> lower("shell32.dll", "SHGetKnownFolderPath"),
      upper("SHELL32.dll", "SHGetKnownFolderPath");
  ASSERT_TRUE(lower.bind());
  ASSERT_TRUE(upper.bind());
  EXPECT_TRUE(is_cached("shell32.dll"));
  EXPECT_TRUE(is_cached("SHELL32.dll"));
}

TEST(FuncProxy, AFailedOpenIsNotCached) {
  tool::func_proxy<void()> missing("velko-no-such-library.dll", "Anything");
  EXPECT_FALSE(missing.bind());
  EXPECT_FALSE(missing.bind());
  EXPECT_FALSE(is_cached("velko-no-such-library.dll"));
  EXPECT_EQ(missing.library.errmsg, nullptr);
}
