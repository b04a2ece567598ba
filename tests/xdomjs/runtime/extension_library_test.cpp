// Native extension libraries loaded by scripts: what they export becomes script values, only
// the application's own code may load them and only by bare names from the executable's
// folder, and a library whose init ran stays loaded.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "tool/os/paths.h"
#include "trovex_page.h"

namespace {

using script_test::trovex_page;

// The dummy name x only serves to get a full path that split_path can cut. The name is appended
// with nothing in between, so the folder part has to end in its separator.
std::string library_file(const char* name) {
  tool::ustring folder = tool::split_path(tool::full_path(tool::home_path(u"x"))).folder;
  return std::string(tool::string::construct_from_wide(folder.to_slice()).c_str()) + name;
}

// Whether the process has the file loaded, without loading it.
bool is_loaded(const char* name) {
  void* handle = dlopen(library_file(name).c_str(), RTLD_LAZY | RTLD_NOLOAD);
  // A hit takes a reference even with RTLD_NOLOAD. Without giving it back, the probe itself would
  // keep the library in the process and later checks would answer true.
  if (handle) dlclose(handle);
  return handle != nullptr;
}

// Reads an int that the library exports under this name. The answer is -1 when the library is not
// loaded, which no count of init calls can be.
int counter(const char* library, const char* name) {
  void* handle = dlopen(library_file(library).c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (!handle) return -1;
  // Copied before dlclose, since the address may go with the last reference.
  int value = *static_cast<int*>(dlsym(handle, name));
  dlclose(handle);
  return value;
}

TEST(ExtensionLibrary, ExportsBecomeScriptValues) {
  trovex_page page("<html><body></body></html>", "this://app/main.htm");
  script_test::expect_evals(
      page, {
                {"globalThis.ext = T.loadLibrary('sample_extension');"
                 " Object.keys(ext).sort().join() + ' ' + typeof ext.sum + ' ' + typeof ext.twice",
                 "sum,twice function function"},
                {"ext.sum(1, 2, 39) + ' ' + ext.twice(21)", "42 42"},
                {"T.loadLibrary('sample_extension.dll').twice(5)", "10"},
                // No init function: nothing, and the library unloaded again.
                {"T.loadLibrary('sample_behaviors')", "null"},
                {"T.loadLibrary('no_such_library')", "null"},
                {"T.loadLibrary('silent_extension')", "null"},
            });
  // The two successful loads, with and without ".dll", make 2. The counter lives in the library
  // and so in the whole process: another test loading it earlier in the same process would raise
  // it.
  EXPECT_EQ(counter("sample_extension.dll", "extension_init_calls"), 2) << "each call runs the init again";
  EXPECT_FALSE(is_loaded("sample_behaviors.dll"));
  EXPECT_TRUE(is_loaded("silent_extension.dll")) << "its init ran: it stays";
  EXPECT_EQ(counter("silent_extension.dll", "silent_init_calls"), 1);
}

TEST(ExtensionLibrary, OnlyTheApplicationsCodeLoadsBareNames) {
  std::string inside = "file://" + library_file("page.htm");
  struct {
    const char* document;
    const char* name;
  } refused[] = {
      {"this://app/main.htm", "../sample_extension"},
      {"this://app/main.htm", "./sample_extension"},
      {"this://app/main.htm", "sub/sample_extension"},
      {"this://app/main.htm", "sub\\\\sample_extension"},
      {"this://app/main.htm", "C:sample_extension"},
      {"this://app/main.htm", ""},
      {"this://app/main.htm", ".."},
      {inside.c_str(), "/usr/lib/x86_64-linux-gnu/libz.so.1"},
      {"https://example.com/page.htm", "sample_extension"},
      {"file:///elsewhere/page.htm", "sample_extension"},
      {"data:text/html,<p>", "sample_extension"},
  };
  for (const auto& c : refused) {
    trovex_page page("<html><body></body></html>", c.document);
    // The name is pasted into script source, so the table's four backslashes are two in the script
    // and one in the name. 'loaded' is the answer whenever nothing is thrown, even for a null
    // result, which keeps a refusal apart from a library that was not found.
    std::string call = std::string("try { T.loadLibrary('") + c.name + "'); 'loaded' } catch (e) { e.name }";
    EXPECT_EQ(page.eval(call.c_str()), "TypeError") << c.document << " naming " << c.name;
  }
  trovex_page page("<html><body></body></html>", inside.c_str());
  EXPECT_EQ(page.eval("T.loadLibrary('sample_extension').twice(2)"), "4") << "a document in the executable's folder";
  EXPECT_EQ(script_test::eval_standalone("let refused = ''; try { T.loadLibrary('../x') } catch (e) { refused = e.name }"
                                          " T.loadLibrary('sample_extension').sum(3, 4) + ' ' + refused"),
            "7 TypeError")
      << "a standalone script";
}

}  // namespace
