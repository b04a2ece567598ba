// Behaviors from behavior libraries: which documents may name a library and how the name
// becomes a path, the registry's one load per library name, and behaviors made by the sample
// library's factory.
#include <gtest/gtest.h>

#include <string>

#include "api/behavior_factory_registry.h"
#include "api/ext_ctl.h"
#include "api/native_library_origin.h"
#include "c_host_fixture.h"
#include "libloaderapi.h"
#include "support/strings.h"
#include "tool/os/paths.h"

namespace api_test {
namespace {

// The executable's folder, as a file URL's path would hold it.
std::string program_folder() { return test_support::utf8(tool::split_path(tool::full_path(tool::home_path(u"x"))).folder); }

TEST(NativeLibraryOrigin, OnlyTheApplicationsDocumentsNameBareLibraries) {
  // The folder ends with its separator: page and library names are appended to it directly, both
  // here and in the expected paths.
  std::string folder = program_folder();
  std::string inside = "file://" + folder + "page.htm";
  // As text this URL begins with the program folder, yet its ".." leads out of it, so comparing
  // prefixes alone would wrongly accept it.
  std::string escaping = "file://" + folder + "../page.htm";
  struct {
    std::string document;
    const char* library;
    const char* file;  // the path's file name; null when refused
  } cases[] = {
      {"this://app/page.htm", "sample_behaviors", "sample_behaviors.dll"},
      {"this://app/deep/page.htm", "Sample.DLL", "Sample.DLL"},
      {inside, "sample_behaviors.dll", "sample_behaviors.dll"},
      {"home://ui/page.htm", "x", "x.dll"},
      {escaping, "x", nullptr},
      {"file:///elsewhere/page.htm", "x", nullptr},
      {"https://example.com/page.htm", "x", nullptr},
      {"http://localhost/this://app/", "x", nullptr},
      {"data:text/html,<p>", "x", nullptr},
      {"this://app/page.htm", "../x", nullptr},
      {"this://app/page.htm", "sub/x.dll", nullptr},
      {"this://app/page.htm", "sub\\x.dll", nullptr},
      {"this://app/page.htm", "/usr/lib/x.dll", nullptr},
      {"this://app/page.htm", "C:x.dll", nullptr},
      {"this://app/page.htm", "..", nullptr},
      {"this://app/page.htm", "", nullptr},
  };
  for (const auto& c : cases) {
    tool::ustring path;
    bool allowed = engine_api::native_library_path(tool::chars(c.document.c_str()), tool::chars(c.library), path);
    // The table varies one side at a time: first the document's origin with a plain library name,
    // then the library name with an accepted document. A separator, a drive prefix, ".." or an
    // empty name is enough for refusal.
    EXPECT_EQ(allowed, c.file != nullptr) << c.document << " naming " << c.library;
    if (allowed && c.file) {
      // An accepted name lands directly in the program folder. ".dll" is added only when the name
      // lacks it in any letter case: "x" becomes "x.dll", while "Sample.DLL" stays as written.
      EXPECT_EQ(test_support::utf8(path), folder + c.file) << c.document << " naming " << c.library;
    }
  }
}

int loads = 0;
// Leaves the slot unfilled, so the registry has to remember that a load was tried, not just that a
// factory was found.
void counting_loader(const tool::ustring&, trovex_behavior_factory*) { ++loads; }

TEST(BehaviorFactoryRegistry, EachLibraryNameIsLoadedOnce) {
  // The counter is a global because the loader is a plain function; resetting it lets the test be
  // repeated in one process.
  loads = 0;
  tool::ustring path(u"/nowhere/registry-case.dll");
  trovex_behavior_factory* first = engine_api::factory_slot_for("registry-case", path, counting_loader);
  // The slot is still null at this point, so the same address and an unchanged count show that a
  // failed load is not tried again.
  EXPECT_EQ(engine_api::factory_slot_for("registry-case", path, counting_loader), first);
  EXPECT_EQ(loads, 1);
  EXPECT_NE(engine_api::factory_slot_for("Registry-Case", path, counting_loader), first) << "letter case counts";
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(*first, nullptr) << "a loader that filled nothing leaves the slot empty";
}

class BehaviorLibraries : public CHostFixture {
protected:
  // What the sample library counted, read through the loader.
  int sample_count(const char* name) {
    tool::ustring path;
    // Goes through the same name-to-path step as the engine, so it opens the very file that the
    // behaviors come from.
    engine_api::native_library_path("this://app/", "sample_behaviors", path);
    // Loading a library that is already in the process returns the same module with one more
    // reference, so the counters read are the ones the engine's calls changed. FreeLibrary gives
    // that reference back.
    HMODULE library = LoadLibraryExW(path.c_str(), nullptr, 0);
    if (!library) return -1;
    // The export is a variable, so the address is read as an int. It is copied before FreeLibrary,
    // after which the memory might no longer be mapped.
    int value = *reinterpret_cast<int*>(GetProcAddress(library, name));
    FreeLibrary(library);
    return value;
  }
  html::ctl* behavior_of(const char* id) {
    // Null covers both an element that is not found and one that has no behavior.
    html::element* e = element(id);
    return e ? e->behaviors.ptr() : nullptr;
  }
};

TEST_F(BehaviorLibraries, TheApplicationsDocumentsGetBehaviorsFromTheLibrarysFactory) {
  load_markup("<html><body>"
              "<div id=a style='behavior: \"counter:sample_behaviors\"'>a</div>"
              "<div id=b style='behavior: \"other-counter:sample_behaviors\"'>b</div>"
              "<div id=c style='behavior: \"refused:sample_behaviors\"'>c</div>"
              "<div id=d style='behavior: \"counter:no_such_library\"'>d</div>"
              "<div id=e style='behavior: \"counter:no_such_library\"'>e</div>"
              "<div id=f style='behavior: counter library(sample_behaviors)'>f</div>"
              "</body></html>",
              "this://app/page.htm");
  // The cast to ext_ctl tells a behavior made by a library's factory from another kind of behavior
  // on the element.
  auto* a = dynamic_cast<engine_api::ext_ctl*>(behavior_of("a"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->get_name(), tool::chars("counter:sample_behaviors"));
  EXPECT_NE(dynamic_cast<engine_api::ext_ctl*>(behavior_of("b")), nullptr);
  EXPECT_EQ(behavior_of("c"), nullptr) << "the factory refused it";
  EXPECT_EQ(behavior_of("d"), nullptr);
  EXPECT_EQ(behavior_of("e"), nullptr);
  auto* f = dynamic_cast<engine_api::ext_ctl*>(behavior_of("f"));
  ASSERT_NE(f, nullptr) << "the library named by library() in the style";
  // The library() form ends up with the same joined name as the quoted form used on element a.
  EXPECT_EQ(f->get_name(), tool::chars("counter:sample_behaviors"));
  // Elements a, b, c and f all name this library, so a count of 1 shows that they shared one load.
  EXPECT_EQ(sample_count("sample_init_calls"), 1) << "one load for the process";
  EXPECT_GT(sample_count("sample_procedure_calls"), 0);
  // Taken after the first document is complete, so that any further factory call must come from
  // the second one.
  int factory_calls = sample_count("sample_factory_calls");

  // The same names in a document from elsewhere reach no library.
  load_markup("<html><body><div id=a style='behavior: \"counter:sample_behaviors\"'>a</div></body></html>",
              "https://example.com/page.htm");
  EXPECT_EQ(behavior_of("a"), nullptr);
  // An unchanged count shows that the factory was not even asked, which the missing behavior alone
  // would not prove: the factory can also refuse, as it did for element c.
  EXPECT_EQ(sample_count("sample_factory_calls"), factory_calls);
}

}  // namespace
}  // namespace api_test
