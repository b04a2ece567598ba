// The runner's window object as the engine sees it: its event procedure's answers, the
// "velko" namespace behind its scripting object, and its references.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>

#include "api/asset_property.h"
#include "api/iasset.h"
#include "html/dom/document.h"
#include "html/view/view.h"
#include "runner/about_page.h"
#include "runner/command_line.h"
#include "runner/resource_loaders.h"
#include "runner/velko_window.h"
#include "tool/startup_objects.h"
#include "support/temp_folder.h"
#include "tool/value/asset_members.h"

namespace {

using trovex::event_handler;

// The name is handed to a callback as text and a count, so it is copied into the string before the
// call returns. The lambda captures nothing, which lets it pass as a plain function pointer; the
// string travels through `param`.
std::string atom_name(uint64_t atom) {
  std::string name;
  trovex::api().atom_name_to_callback(
      atom, [](const char* text, uint32_t count, void* param) { static_cast<std::string*>(param)->assign(text, count); },
      &name);
  return name;
}

// A window with the about page loaded, destroyed with the test; the arguments scripts see are
// put back too.
class RunnerWindowObject : public ::testing::Test {
protected:
  // The third argument is given as UTF-8 bytes, so that a test can check its conversion to wide
  // text. A failed assertion here skips the test's body, but TearDown still runs.
  void SetUp() override {
    const char* argv[] = {"/opt/velko", "--debug", "\xC3\xA9t\xC3\xA9.htm"};
    trovex::keep_arguments(3, argv);
    window = new trovex::velko(false);
    ASSERT_TRUE(window->hwnd());
    ASSERT_TRUE(trovex::open_app_archive(trovex::about_archive()));
    ASSERT_TRUE(window->load(u"this://app/about.htm"));
  }
  // The window goes first, then its leftover messages, and last the process-wide arguments and
  // archive, which would otherwise carry over into the next test.
  void TearDown() override {
    trovex::api().window_operation(window->hwnd(), 1, 0, 1);  // destroying it releases the object
    MSG message;
    // A null window takes the messages of every window of this thread, until the queue is empty.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    tool::startup::runner_arguments.get().clear();
    trovex::open_app_archive({});
  }

  // Asks as the engine would: the command goes in and the object comes back in the same structure.
  // Command 0 gives the namespace's definition and 1 its asset; a query that is not handled gives
  // null. Each asset query adds a reference.
  void* query(uint32_t command) {
    trovex_scripting_object_params p{command, nullptr};
    return event_handler::event_proc(window, 0, TROVEX_GROUP_SCRIPTING_OBJECT, &p) ? p.object : nullptr;
  }

  trovex::velko* window = nullptr;
};

TEST_F(RunnerWindowObject, EventProcedureAnswersQueriesAndHandlesNoEvent) {
  uint32_t groups = 0;
  EXPECT_EQ(event_handler::event_proc(window, 0, TROVEX_GROUP_SUBSCRIPTION, &groups), 1);
  // The sixteen low bits are all set, so the 0x10000 tried below is the first bit outside the
  // subscription.
  EXPECT_EQ(groups, 0xFFFFu);
  trovex_init_params attached{1};
  EXPECT_EQ(event_handler::event_proc(window, 0, TROVEX_GROUP_INITIALIZATION, &attached), 1);
  trovex_mouse_params mouse{};
  trovex_key_params key{};
  EXPECT_EQ(event_handler::event_proc(window, 0, TROVEX_GROUP_MOUSE, &mouse), 0);
  EXPECT_EQ(event_handler::event_proc(window, 0, TROVEX_GROUP_KEY, &key), 0);
  EXPECT_EQ(event_handler::event_proc(window, 0, 0x10000, &key), 0) << "a group that is not listed";
  // Without an object even the subscription query, answered with 1 above, gets 0.
  EXPECT_EQ(event_handler::event_proc(nullptr, 0, TROVEX_GROUP_SUBSCRIPTION, &groups), 0);
  // A command other than 0 and 1 yields no object.
  EXPECT_EQ(query(2), nullptr);
}

TEST_F(RunnerWindowObject, NamespaceOffersTheArgumentsReadOnly) {
  auto* definition = static_cast<trovex_passport*>(query(0));
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(atom_name(definition->name), "velko");
  auto* asset = static_cast<trovex::om::iasset*>(query(1));
  ASSERT_NE(asset, nullptr);
  // The asset must name the very definition that command 0 returned, not an equal copy; the cast
  // only bridges the two declarations of the type.
  EXPECT_EQ(asset->asset_class_def(), reinterpret_cast<trovex::om::passport*>(definition));

  tool::value argv = tool::asset_member(asset, "argv");
  tool::slice<tool::value> items = argv.array_items();
  // The three arguments that SetUp kept, program path included.
  ASSERT_EQ(items.length, 3u);
  EXPECT_EQ(items[0].get_string(), u"/opt/velko");
  EXPECT_EQ(items[2].get_string(), u"\u00e9t\u00e9.htm") << "converted from the ANSI code page";
  EXPECT_FALSE(trovex::om::set_asset_property(asset, "argv", tool::value::make_string(u"changed")));
  EXPECT_EQ(tool::asset_member(asset, "argv").array_items().length, 3u);
  // Pushing straight into the process-wide list goes round the read-only property, and the next
  // read shows four items.
  tool::startup::runner_arguments.get().push(tool::value::make_string(u"later"));
  EXPECT_EQ(tool::asset_member(asset, "argv").array_items().length, 4u) << "computed on every access";
}

// The packager itself is tested with velko-pack; here, that the member reaches it.
TEST_F(RunnerWindowObject, AssembleExeAnswersThePackagersCode) {
  auto* asset = static_cast<trovex::om::iasset*>(query(1));
  ASSERT_NE(asset, nullptr);
  tool::value method = tool::asset_member(asset, "assembleExe");
  // The method's value carries its native function as a resource, so the test can call it directly
  // with no script running.
  auto* holder = static_cast<tool::native_functor_holder*>(method.get_resource());
  ASSERT_NE(holder, nullptr);
  winapi_test::temp_folder folder;
  std::string archive = (folder.path() / "app.qar").string();
  std::FILE* f = std::fopen(archive.c_str(), "wb");
  ASSERT_TRUE(f);
  // These are 17 bytes, as fputs writes no terminating zero; the size check at the end counts on
  // that.
  std::fputs("QAr archive bytes", f);
  std::fclose(f);
  auto text = [](const std::filesystem::path& p) { return tool::value::make_string(tool::ustring(p.u16string().c_str())); };
  // The order is template, archive, output.
  tool::value missing[] = {text(folder.path() / "no-template"), text(archive), text(folder.path() / "out")};
  EXPECT_EQ(holder->call(3, missing).get_int32(), -1) << "the template cannot be read";
  // The archive file doubles as the template, so the result is 17 + 17 bytes and 8 more, the
  // length of the trailer that archive_trailer builds: 42 in all.
  tool::value written[] = {text(archive), text(archive), text(folder.path() / "out")};
  EXPECT_EQ(holder->call(3, written).get_int32(), 1) << "no resource step asked";
  EXPECT_EQ(std::filesystem::file_size(folder.path() / "out"), 2 * 17u + 8u);
}

TEST_F(RunnerWindowObject, AssetReferencesKeepTheObject) {
  auto* asset = static_cast<trovex::om::iasset*>(query(1));
  ASSERT_NE(asset, nullptr);
  trovex::om::iasset* same = nullptr;
  EXPECT_TRUE(asset->asset_get_interface(trovex::asset_interface_id, &same));
  EXPECT_EQ(same, asset);
  trovex::om::iasset* other = nullptr;
  EXPECT_FALSE(asset->asset_get_interface("another", &other));
  EXPECT_EQ(other, nullptr);
  // Two references remain after this release, so the pointer stays usable below.
  EXPECT_EQ(asset->asset_release(), 2) << "the one the query added";
  tool::value held = tool::value::make_asset(asset);
  // From 2, the value makes it 3 and this call 4; the release that follows undoes only this call,
  // and the value gives up its own at the end of the test.
  EXPECT_EQ(asset->asset_add_ref(), 4) << "the value holds one";
  asset->asset_release();
}

// "--debug" and "velko-debug" end in the window's creation flags: its view, and the document
// it shows, are in debug mode.
TEST(RunnerWindowDebugMode, TheWindowShowsItsDocumentsInDebugModeWhenAsked) {
  // The fixture always creates its window with debug off, so this test opens the archive and makes
  // both kinds of window itself.
  ASSERT_TRUE(trovex::open_app_archive(trovex::about_archive()));
  for (bool debug : {false, true}) {
    auto* window = new trovex::velko(debug);
    ASSERT_TRUE(window->hwnd());
    ASSERT_TRUE(window->load(u"this://app/about.htm"));
    tool::handle<html::view> v = html::view::from_hwnd(window->hwnd());
    ASSERT_TRUE(v);
    // Both levels are checked, since the flag has to pass from the window to its view and on to
    // the loaded document.
    EXPECT_EQ(v->is_debug_mode(), debug);
    ASSERT_TRUE(v->get_document());
    EXPECT_EQ(v->get_document()->is_debug_mode(), debug);
    trovex::api().window_operation(window->hwnd(), 1, 0, 1);
    MSG message;
    // Emptied in each round, so that the second window starts without the first one's messages.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  trovex::open_app_archive({});
}

}  // namespace
