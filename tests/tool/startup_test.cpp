/*
 * Checks the table of start-up registrations, the objects it builds before any test runs, and the
 * build and release functions themselves. Order is the main rule: objects are built from first to
 * last and released from last to first, so a later one can depend on an earlier one. The first
 * tests look at the program's real table and objects, the last ones at a small table and a slot of
 * their own.
 */
#include "tool/startup.h"

#include <gtest/gtest.h>
#include <processthreadsapi.h>
#include <winapi_testing.h>

#include <string>
#include <vector>

#include "support/strings.h"
#include "tool/async/thread_slot.h"
#include "tool/os/current_language.h"
#include "tool/os/locale.h"
#include "tool/global_lock.h"
#include "tool/lock.h"
#include "tool/os/system_functions.h"
#include "tool/startup_objects.h"

// The first registrations, in their order; later ones follow them.
TEST(Startup, RegistrationsComeInTheirOrder) {
  size_t count = 0;
  const tool::startup::registration* table = tool::startup::registrations(count);
  std::vector<std::string> names;
  // Only the first eight names are compared, so registrations added after them do not disturb this
  // test.
  for (size_t i = 0; i < count && i < 8; ++i) names.push_back(table[i].name);
  EXPECT_EQ(names, (std::vector<std::string>{"runner argument list", "SHGetKnownFolderPath", "global lock", "LocaleNameToLCID",
                                             "GetComputerNameExW", "current language and country",
                                             "GetFinalPathNameByHandleW", "dispatcher thread slot"}));
}

// The scripts' constant tables come in the order scripts' set-up expects them.
TEST(Startup, ScriptConstantTablesFollowOneAnother) {
  size_t count = 0;
  const tool::startup::registration* table = tool::startup::registrations(count);
  // Starts as count, meaning not found. The assertion below then fails before the table is read
  // past its end, as it also does when the entry is the last one.
  size_t window = count;
  for (size_t i = 0; i < count; ++i)
    if (std::string(table[i].name) == "window constants") window = i;
  ASSERT_LT(window + 1, count);
  EXPECT_EQ(std::string(table[window + 1].name), "node-filter constants");
}

TEST(Startup, ObjectsExistBeforeTheEntryPoint) {
  EXPECT_TRUE(tool::startup::runner_arguments.get().is_empty()) << "filled by the runner only";
  EXPECT_EQ(tool::system_functions::sh_get_known_folder_path().library_name, "shell32.dll");
  EXPECT_EQ(tool::system_functions::locale_name_to_lcid().function_name, "LocaleNameToLCID");
  EXPECT_EQ(tool::system_functions::get_computer_name_ex().library_name, "kernel32.dll");
  EXPECT_EQ(tool::system_functions::get_final_path_name_by_handle().function_name, "GetFinalPathNameByHandleW");
  EXPECT_TRUE(tool::global_lock().try_lock());
  // The lock is shared by the whole program, so it is given back at once for later users.
  tool::global_lock().unlock();
  // TlsSetValue fails for an index that is out of range, so success speaks for a usable slot.
  EXPECT_TRUE(TlsSetValue(tool::async::dispatcher_slot(), nullptr)) << "the slot is allocated";
}

namespace {

// A German user locale, and a current language to be taken from it; both are put back after.
struct german_user_locale {
  german_user_locale() {
    // 0x407 is the locale id of German as used in Germany, which gives "de" and "DE" below.
    winapi_testing::set_user_default_lcid(0x407);
    // Empty strings drop the language held so far, so that the next request takes it from the user
    // locale set above. The order matters: the locale has to be in place first.
    tool::set_current_language(u"", u"");
  }
  ~german_user_locale() {
    winapi_testing::set_user_default_lcid(0);
    tool::set_current_language(u"", u"");
  }
};

}  // namespace

TEST(Startup, LanguageStorageHoldsWhatTheLocaleServicesTake) {
  german_user_locale german;
  tool::ustring language, country;
  // This call fills the shared storage from the locale, so it has to come before the storage is
  // read directly.
  ASSERT_TRUE(tool::get_current_language(language, country));
  // The storage is returned by reference, so the lock is held until both comparisons are done.
  tool::auto_lock guard(tool::global_lock());
  tool::language_and_country& current = tool::current_language_storage();
  EXPECT_EQ(test_support::str(current.language), u"de");
  EXPECT_EQ(test_support::str(current.country), u"DE");
}

namespace {

// Kept at namespace scope because the callbacks in the table capture nothing and could not reach a
// local vector.
std::vector<std::string> startup_steps;

}  // namespace

TEST(Startup, ReleasesRunInReverseOrder) {
  const tool::startup::registration table[] = {
      {"a", [] { startup_steps.push_back("build a"); }, [] { startup_steps.push_back("release a"); }},
      {"b", [] { startup_steps.push_back("build b"); }, [] { startup_steps.push_back("release b"); }},
      {"c", [] { startup_steps.push_back("build c"); }, [] { startup_steps.push_back("release c"); }},
  };
  // Drops steps left by an earlier run of this test in the same process, as when tests are
  // repeated.
  startup_steps.clear();
  tool::startup::build_all(table, 3);
  tool::startup::release_all(table, 3);
  EXPECT_EQ(startup_steps, (std::vector<std::string>{"build a", "build b", "build c", "release c", "release b", "release a"}));
}

TEST(Startup, SlotsBuildAndReleaseTheirObject) {
  static tool::startup::slot<std::string> text;
  EXPECT_FALSE(text.is_built());
  text.build("made");
  EXPECT_EQ(text.get(), "made");
  text.release();
  EXPECT_FALSE(text.is_built());
  // Releasing has to be harmless on a slot that is already empty.
  text.release();  // a second release does nothing
}
