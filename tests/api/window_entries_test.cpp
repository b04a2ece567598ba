// The window and engine entries of the function table: the URL a host's text loads, engine
// options, a window's style sheet, media variables and measures, its script globals, the debug
// sinks, the answers of work given up, and elements shown as popups from either thread.
#include <gtest/gtest.h>

#include <uv.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "api/atom_intern.h"
#include "api/engine_options.h"
#include "api/iasset.h"
#include "api/passport.h"
#include "api/load_url_target.h"
#include "api_fixture.h"
#include "counted_asset.h"
#include "gool/decoded_image_budget.h"
#include "gool/resolution_provider.h"
#include "html/css/master_style_sheet.h"
#include "html/dom/document_context.h"
#include "html/view/popup.h"
#include "platform/windows/backend_choice.h"
#include "tool/codecs/qar_writer.h"
#include "tool/debug_output.h"
#include "tool/text/string_convert.h"
#include "tool/value/value.h"
#include "winapi_testing.h"
#include "xdomjs/runtime/init_script.h"
#include "xdomjs/runtime/runtime.h"

namespace {

using api_test::ApiFixture;

// uv_cwd takes the buffer's capacity in length and leaves the path's length there, which is what
// the string is built from. The path goes in unescaped.
std::string current_directory_url() {
  char buffer[1024];
  size_t length = sizeof buffer;
  EXPECT_EQ(uv_cwd(buffer, &length), 0);
  return "file://" + std::string(buffer, length);
}

// Only texts starting with ./ or ../ are joined to the current directory, and "../" is kept
// unresolved. A bare "page.htm", ".." and the empty text come back as they are, while spaces and
// angle brackets are escaped in whichever form they appear.
TEST(LoadUrlTarget, EachFormOfTheHostsText) {
  std::string cwd = current_directory_url();
  struct form {
    const char16_t* text;
    std::string url;
  } forms[] = {
      {u"./a b.htm", cwd + "/a%20b.htm"},
      {u"../up.htm", cwd + "/../up.htm"},
      {u"./", cwd + "/"},
      {u"C:\\dir\\a b.htm", "file://C:/dir/a%20b.htm"},
      {u"/srv/page.htm", "file:///srv/page.htm"},
      {u"https://example.com/a b", "https://example.com/a%20b"},
      {u"trovex:master.css", "trovex:master.css"},
      {u"data:text/html,<p>", "data:text/html,%3Cp%3E"},
      {u"page.htm", "page.htm"},
      {u"..", ".."},
      {u"", ""},
  };
  // The failure message narrows the text unit by unit, which is enough as the forms are all ASCII.
  for (const form& f : forms) EXPECT_EQ(std::string(engine_api::load_url_target(tool::wchars(f.text)).c_str()), f.url) << std::string(f.text, f.text + std::char_traits<char16_t>::length(f.text)).c_str();
}

TEST(EngineEntries, VersionAndArchives) {
  const trovex_api* api = trovex::get_api();
  struct part {
    uint32_t index, number;
  };
  // Part 5 and an index far out of range both answer 0, so a caller cannot tell a zero part from a
  // missing one.
  for (part p : {part{0, 5}, {1, 0}, {2, 3}, {3, 15}, {4, 11289}, {5, 0}, {0xFFFFFFFF, 0}})
    EXPECT_EQ(api->version_part(p.index), p.number) << p.index;
  tool::qar_writer writer;
  const char page[] = "<html><body>packed</body></html>";
  // sizeof counts the literal's terminator; the 1 taken off keeps it out of the packed item, so
  // the text read back compares equal to page.
  writer.add(u"pages/main.htm", tool::bytes(reinterpret_cast<const uint8_t*>(page), sizeof page - 1));
  writer.add(u"empty.txt", tool::bytes());
  tool::array<uint8_t> bytes;
  ASSERT_TRUE(writer.write(bytes));
  trovex_archive* archive = api->archive_open(bytes.data(), uint32_t(bytes.length()));
  ASSERT_TRUE(archive);
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  // Answers 1 only for an item that has bytes: an empty item, a missing one and a null data
  // pointer all give 0.
  EXPECT_EQ(api->archive_find_entry(archive, u"pages/main.htm", &data, &length), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), length), page);
  EXPECT_EQ(api->archive_find_entry(archive, u"empty.txt", &data, &length), 0) << "an empty item";
  EXPECT_EQ(api->archive_find_entry(archive, u"missing", &data, &length), 0);
  EXPECT_EQ(api->archive_find_entry(archive, u"pages/main.htm", nullptr, &length), 0);
  // Closed only after the last lookup and after the found bytes were compared, since the archive
  // handle is of no use from here on.
  EXPECT_EQ(api->archive_close(archive), 1);
  EXPECT_EQ(api->archive_close(nullptr), 0);
  const uint8_t not_an_archive[] = "DOv\0 plain bytes";
  EXPECT_EQ(api->archive_open(not_an_archive, sizeof not_an_archive), nullptr);
  EXPECT_EQ(api->archive_open(nullptr, 10), nullptr);
}

// Puts the process-wide options back as a fresh process has them.
class EngineOptionEntry : public ApiFixture {
protected:
  // These options belong to the process, so a value left behind would reach the tests that run
  // after this one. The reset goes through api and therefore comes before the base class's
  // teardown.
  void TearDown() override {
    for (auto [option, value] : {std::pair<uint32_t, uintptr_t>{8, 0}, {17, 0}, {19, 1}, {2, 10000}, {10, 0}, {24, 0}})
      api->set_engine_option(nullptr, option, value);
    qjs::set_init_script(nullptr);
    gool::set_process_scaling(true);
    ApiFixture::TearDown();
  }
};

TEST_F(EngineOptionEntry, ProcessOptionsAreStoredForTheirReaders) {
  using namespace engine_api;
  // Read before the table below changes them. They hold even when another test of this fixture ran
  // earlier, because TearDown puts back those options that the tests alter.
  for (auto [option, fresh] : {std::pair<uint32_t, uint64_t>{option::script_features, 0}, {option::automation_root, 0},
                               {option::direct_manipulation, 1}, {option::composition_windows, 255}})
    EXPECT_EQ(get_engine_option(option), fresh) << "default of " << option;
  // answer is what set_engine_option returns and stored is what get_engine_option reads
  // afterwards. The two differ in meaning: automation_root given 5 answers 1 and stores 1, as
  // debug_mode does with 7, while options 4, 5, 7 and 25 answer 0 and store nothing.
  struct option_case {
    uint32_t option;
    uintptr_t value;
    int32_t answer;
    uint64_t stored;
  } cases[] = {
      {option::script_features, 9, 1, 9},
      {option::automation_root, 5, 1, 1},
      {option::direct_manipulation, 0, 1, 0},
      {option::connect_timeout, 2500, 1, 2500},
      {option::debug_mode, 7, 1, 1},
      {4, 1, 0, 0},
      {5, 1, 0, 0},
      {7, 1, 0, 0},
      {25, 1, 0, 0},
      {option::decoded_image_budget, 64, 1, 0},  // kept by the image readers
  };
  for (const option_case& c : cases) {
    EXPECT_EQ(api->set_engine_option(nullptr, c.option, c.value), c.answer) << c.option;
    EXPECT_EQ(get_engine_option(c.option), c.stored) << c.option;
  }
  // The context reads the script_features value 9 stored by the loop, which is bits 1 and 8. One
  // shared bit is enough: 2 | 8 is 10, and 10 & 9 leaves 8, so it is enabled; 2 & 9 leaves 0, so
  // it is not.
  html::document_context context(nullptr);
  EXPECT_TRUE(context.is_feature_enabled(1)) << "bit 1 of 9";
  EXPECT_TRUE(context.is_feature_enabled(2 | 8));
  EXPECT_FALSE(context.is_feature_enabled(2));
  // The option works in reverse of the getter: 1 turns the platform themes off and 0 turns them
  // back on, which also restores the state for later tests.
  EXPECT_EQ(api->set_engine_option(nullptr, 11, 1), 1);
  EXPECT_FALSE(mswin::uses_platform_themes());
  EXPECT_EQ(api->set_engine_option(nullptr, 11, 0), 1);
  EXPECT_TRUE(mswin::uses_platform_themes());
  // For this option the integer value carries a pointer to zero-terminated narrow text.
  EXPECT_EQ(api->set_engine_option(nullptr, 13, reinterpret_cast<uintptr_t>("var started = 1;")), 1);
  EXPECT_EQ(std::string(qjs::init_script().c_str()), "var started = 1;");
  EXPECT_EQ(api->set_engine_option(nullptr, 16, 0), 1);
  EXPECT_FALSE(gool::is_process_scaling());
  // The budget of 64 set in the loop is in units of 2^20 bytes: 64 << 20 is 67108864.
  EXPECT_EQ(gool::decoded_image_budget(), uint64_t(64) << 20);
  EXPECT_EQ(api->set_engine_option(nullptr, option::decoded_image_budget, 0), 1);
  // A quarter of the memory exceeds 64 << 20 only on a machine with more than 256 MB, which this
  // check relies on.
  EXPECT_GT(gool::decoded_image_budget(), uint64_t(64) << 20) << "0: the default, a quarter of the memory";
}

TEST_F(EngineOptionEntry, WindowOptionsNeedAKnownWindow) {
  HWND hwnd = show("<html><body>x</body></html>");
  ASSERT_TRUE(hwnd);
  // A non-null handle that names no engine window, to tell "unknown window" from "no window
  // given".
  HWND unknown = reinterpret_cast<HWND>(0x1234);
  // Each option is tried on the real window, where it answers 1, and on an unknown or null one,
  // where it answers 0. Option 99 is refused even on the real window, so a valid handle alone is
  // not enough.
  struct window_case {
    HWND window;
    uint32_t option;
    uintptr_t value;
    int32_t answer;
  } cases[] = {
      {hwnd, 1, 0, 1}, {unknown, 1, 0, 0}, {nullptr, 1, 0, 0},   {hwnd, 10, 1, 1},  {unknown, 10, 1, 0},
      {hwnd, 14, 1, 1}, {unknown, 14, 1, 0}, {hwnd, 16, 0, 1},  {unknown, 16, 0, 0}, {hwnd, 6, 1, 1},
      {nullptr, 6, 1, 0}, {hwnd, 12, 1, 1}, {unknown, 12, 1, 0}, {hwnd, 99, 1, 0},
  };
  for (const window_case& c : cases)
    EXPECT_EQ(api->set_engine_option(c.window, c.option, c.value), c.answer)
        << "option " << c.option << (c.window == hwnd ? " on the window" : c.window ? " on an unknown window" : " alone");
  advance(20);  // the surface changes run at the window's next idle pass
  // These getters show that the loop's accepted calls reached this window, while the process-wide
  // debug option keeps its own value.
  EXPECT_TRUE(window->is_debug_mode());
  EXPECT_EQ(engine_api::get_engine_option(engine_api::option::debug_mode), 0u) << "the process default stays";
  EXPECT_TRUE(window->is_quit_on_destroy());
  EXPECT_FALSE(window->uses_dips_scaling());
  EXPECT_TRUE(window->is_transparent());
  EXPECT_TRUE(window->is_layered_style());
  EXPECT_NE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  // Cleared before the fixture tears the window down, so the flag set above does not take effect
  // on its destruction.
  window->set_quit_on_destroy(false);
}

// Starts each test with a loaded document whose only content is a 30px high element d without
// margins, so measured sizes come from d alone.
class WindowEntries : public ApiFixture {
protected:
  void SetUp() override {
    ApiFixture::SetUp();
    hwnd = show("<html style='margin:0'><body style='margin:0'><div id=d style='height:30px'>x</div></body></html>");
    ASSERT_TRUE(hwnd);
  }
  // Looks d up by id on every call, so it also works after a test has loaded another document that
  // has a d. The min and max widths are asked for but not used; the answer comes from the box
  // rectangle.
  int32_t width_of_d() {
    int32_t min_width = 0, max_width = 0;
    api->element_min_max_widths(by_id("d"), &min_width, &max_width);
    trovex_rect r{};
    api->element_box_rect(by_id("d"), &r, 0x20);
    return r.right - r.left - 1;
  }
  HWND hwnd = nullptr;
};

TEST_F(WindowEntries, StylesAndMediaVariablesRestyleTheDocument) {
  // The three rules have equal specificity, so the last one whose media matches wins: 70 with
  // neither, 80 with tablet, 90 once wide is true, whether or not tablet matches.
  const char css[] = "#d { width: 70px } @media tablet { #d { width: 80px } } @media wide { #d { width: 90px } }";
  auto styles = [&](const char16_t* media) {
    return api->set_window_styles(hwnd, reinterpret_cast<const uint8_t*>(css), sizeof css - 1, u"file:///api/", media);
  };
  tool::value wide = tool::value::make_map();
  wide.set_map_item(tool::value::make_string(u"wide"), tool::value::make_bool(true));
  tool::value narrow = tool::value::make_map();
  narrow.set_map_item(tool::value::make_string(u"wide"), tool::value::make_bool(false));
  // The table takes plain records, and a tool::value is passed as one in place; the record points
  // at the live value, which has to outlast the call.
  auto as_record = [](const tool::value& v) { return reinterpret_cast<const trovex_value*>(&v); };
  // The steps depend on their order, as each starts from the state the one before left. Setting
  // wide to true gives 90, and setting it to false falls back to 80 because the tablet media type
  // is still in force. The last four calls answer 0 and leave the width at 90.
  struct step {
    const char* name;
    std::function<int32_t()> call;
    int32_t answer;
    int32_t width;
  } steps[] = {
      {"styles", [&] { return styles(nullptr); }, 1, 70},
      {"media type", [&] { return api->set_window_media_type(hwnd, u"print, tablet"); }, 1, 80},
      {"media variables", [&] { return api->set_window_media_variables(hwnd, as_record(wide)); }, 1, 90},
      {"variables kept", [&] { return api->set_window_media_variables(hwnd, as_record(narrow)); }, 1, 80},
      {"styles with their media", [&] { return styles(u"wide"); }, 1, 90},
      {"no bytes", [&] { return api->set_window_styles(hwnd, nullptr, 4, nullptr, nullptr); }, 0, 90},
      {"no text", [&] { return api->set_window_media_type(hwnd, nullptr); }, 0, 90},
      {"no map", [&] { return api->set_window_media_variables(hwnd, nullptr); }, 0, 90},
      {"unknown window", [&] { return api->set_window_media_variables(reinterpret_cast<HWND>(0x1234), as_record(narrow)); }, 0, 90},
  };
  for (const step& s : steps) {
    // The call has to run before the width is read, since the expected width is the one after the
    // step.
    EXPECT_EQ(s.call(), s.answer) << s.name;
    EXPECT_EQ(width_of_d(), s.width) << s.name;
  }
}

TEST_F(WindowEntries, TheChildClassAndPendingUpdates) {
  EXPECT_EQ(std::u16string(api->child_window_class()), u"Z-QUORN-CHILD");
  window->request_update(window->get_document()->find_by_id(tool::wchars(u"d", 1)), 5);
  // Makes sure there is something to flush; otherwise the check after the flush would pass without
  // the entry doing anything.
  ASSERT_TRUE(window->updates.has_pending());
  api->flush_window_updates(hwnd);
  EXPECT_FALSE(window->updates.has_pending());
  // Nothing is returned to check: an unknown window just has to be tolerated.
  api->flush_window_updates(reinterpret_cast<HWND>(0x1234));
}

TEST_F(WindowEntries, MasterStylesResolutionAndGraphicsLayer) {
  const char extension[] = "#d { width: 77px }";
  // Changes the master sheet shared by documents, not this window's styles, which is why the
  // markup is loaded again before the width is measured. The two refused calls after it, one with
  // null bytes and one with length 0, must leave the 77px rule in place.
  EXPECT_EQ(api->extend_master_styles(reinterpret_cast<const uint8_t*>(extension), sizeof extension - 1), 1);
  EXPECT_EQ(api->extend_master_styles(nullptr, 4), 0);
  EXPECT_EQ(api->replace_master_styles(reinterpret_cast<const uint8_t*>(extension), 0), 0);
  const char markup[] = "<html style='margin:0'><body style='margin:0'><div id=d>x</div></body></html>";
  ASSERT_EQ(api->load_html_bytes(hwnd, reinterpret_cast<const uint8_t*>(markup), sizeof markup - 1, nullptr), 1);
  EXPECT_EQ(width_of_d(), 77) << "documents loaded later cascade from the extended master";
  // Drops the extended master; kept, its rule would give a width to elements with the id d in the
  // documents of later tests.
  html::release_master_document();

  int32_t x = -1, y = -1;
  // The two numbers differ so that swapped axes would show.
  window->set_resolution(144, 120);
  api->get_screen_resolution(hwnd, &x, &y);
  EXPECT_EQ(std::pair(x, y), std::pair(144, 120));
  gool::point screen = gool::default_resolution_provider().get_resolution();
  api->get_screen_resolution(reinterpret_cast<HWND>(0x1234), &x, &y);
  EXPECT_EQ(std::pair(x, y), std::pair(screen.x, screen.y)) << "an unknown window: the default screen";
  // Both are set to -1, a value no resolution has, so that an untouched x can be recognised.
  x = y = -1;
  api->get_screen_resolution(hwnd, &x, nullptr);
  EXPECT_EQ(x, -1) << "written only with both pointers";

  int32_t level = 0;
  EXPECT_EQ(api->graphics_capability_level(nullptr), 0);
  EXPECT_EQ(api->graphics_capability_level(&level), 1);
  EXPECT_EQ(level, mswin::graphics_layer());
}

TEST_F(WindowEntries, PublishedObjectsAreGlobalsOfLaterDocumentsOnTheThread) {
  // Script objects of the documents hold the published asset until their contexts go, which
  // may be after this body: the asset outlives the test.
  static trovex::om::passport definition{};
  // The passport's name is the global's name in script, so it is set before publishing and matches
  // the "Gadget" read below.
  definition.name = engine_api::atom_intern("Gadget");
  static api_test::counted_asset published, nameless;
  // Being static, the assets keep their counts when the test is repeated in one process, so they
  // start again from 1. The 2 checked after publishing is then exactly one reference added by the
  // runtime.
  published.references = nameless.references = 1;
  published.definition = &definition;
  EXPECT_EQ(api->publish_global_object(published.as_host()), 1);
  EXPECT_EQ(api->publish_global_object(nameless.as_host()), 0) << "no class definition";
  EXPECT_EQ(api->publish_global_object(nullptr), 0);
  EXPECT_EQ(published.references, 2) << "the runtime holds it";
  const char markup[] = "<html><body>later</body></html>";
  ASSERT_EQ(api->load_html_bytes(hwnd, reinterpret_cast<const uint8_t*>(markup), sizeof markup - 1, nullptr), 1);
  trovex_value out{};
  // The two families of entries answer differently: reading a variable gives 0 for success, even
  // when the value is undefined, while publishing and withdrawing give 1.
  EXPECT_EQ(api->read_global_variable(hwnd, "Gadget", &out), 0);
  EXPECT_FALSE(reinterpret_cast<tool::value&>(out).is_undefined()) << "the document's context has it";
  // out is a plain record without a destructor, so the value it holds is released by hand before
  // the record is used again.
  reinterpret_cast<tool::value&>(out).clear();
  EXPECT_EQ(api->withdraw_global_object(published.as_host()), 1);
  EXPECT_EQ(api->withdraw_global_object(published.as_host()), 0) << "gone already";
  EXPECT_EQ(api->withdraw_global_object(nameless.as_host()), 0);
  // Loaded again because the check is about documents created after the withdrawal; the previous
  // one got its global while the object was still published.
  ASSERT_EQ(api->load_html_bytes(hwnd, reinterpret_cast<const uint8_t*>(markup), sizeof markup - 1, nullptr), 1);
  EXPECT_EQ(api->read_global_variable(hwnd, "Gadget", &out), 0);
  EXPECT_TRUE(reinterpret_cast<tool::value&>(out).is_undefined()) << "later documents do not";
  pump();
}

TEST_F(WindowEntries, ContentIsMeasuredInDevicePixels) {
  const char css[] = "#d { width: 120px }";
  ASSERT_EQ(api->set_window_styles(hwnd, reinterpret_cast<const uint8_t*>(css), sizeof css - 1, nullptr, nullptr), 1);
  // The 120 comes from the style set just above and the 30 from d's inline height, with no margins
  // to add. The height entry takes the width to lay out for.
  EXPECT_EQ(api->measure_content_width(hwnd), 120);
  EXPECT_EQ(api->measure_content_height(hwnd, 300), 30);
  EXPECT_EQ(api->measure_content_height(hwnd, 300), 30) << "the same width again";
  // An unknown or null window measures 0 rather than giving an error code, so 0 alone does not
  // prove empty content.
  EXPECT_EQ(api->measure_content_width(reinterpret_cast<HWND>(0x1234)), 0);
  EXPECT_EQ(api->measure_content_height(nullptr, 300), 0);
}

TEST_F(WindowEntries, GlobalVariablesOfTheWindowAndOfTheThread) {
  tool::value five = tool::value::make_int(5);
  const trovex_value* given = reinterpret_cast<const trovex_value*>(&five);
  trovex_value out{};
  EXPECT_EQ(api->put_global_variable(hwnd, "answer", given), 0);
  EXPECT_EQ(api->read_global_variable(hwnd, "answer", &out), 0);
  EXPECT_TRUE(reinterpret_cast<tool::value&>(out) == five);
  struct refused {
    const char* name;
    int32_t answer;
  };
  HWND unknown = reinterpret_cast<HWND>(0x1234);
  // The five calls are made while the list is built, before the loop checks them. The expected
  // code is picked from the name: one containing "unknown" expects 1 for a bad window, the others
  // expect 4 for a missing argument, so renaming an entry can change what is tested.
  for (refused r : {refused{"put unknown", api->put_global_variable(unknown, "a", given)},
                    refused{"put no name", api->put_global_variable(hwnd, nullptr, given)},
                    refused{"put no value", api->put_global_variable(hwnd, "a", nullptr)},
                    refused{"read unknown", api->read_global_variable(unknown, "a", &out)},
                    refused{"read no out", api->read_global_variable(hwnd, "a", nullptr)}})
    EXPECT_EQ(r.answer, std::string(r.name).find("unknown") != std::string::npos ? 1 : 4) << r.name;
  // A thread's runtime global reaches documents loaded on that thread afterwards.
  tool::value seven = tool::value::make_int(7);
  // With no window given, the variable goes to the runtime of the calling thread, so this has to
  // be called on the thread that loads the document.
  EXPECT_EQ(api->put_global_variable(nullptr, "from_host", reinterpret_cast<const trovex_value*>(&seven)), 0);
  const char markup[] = "<html><body>y</body></html>";
  ASSERT_EQ(api->load_html_bytes(hwnd, reinterpret_cast<const uint8_t*>(markup), sizeof markup - 1, nullptr), 1);
  EXPECT_EQ(api->read_global_variable(hwnd, "from_host", &out), 0);
  EXPECT_TRUE(reinterpret_cast<tool::value&>(out) == seven);
  reinterpret_cast<tool::value&>(out).clear();
  // The thread's runtime outlives this test; without clearing, from_host would appear in documents
  // that later tests load here.
  qjs::runtime::current().globals.clear();
}

// The sink's param is the log itself, and take is static so that it fits the table's plain
// function pointer. The text is copied by its length, without relying on a terminator.
struct sink_log {
  std::vector<std::u16string> texts;
  static void take(void* param, uint32_t, uint32_t, const trovex_wchar* text, uint32_t length) {
    static_cast<sink_log*>(param)->texts.emplace_back(text, length);
  }
};

TEST_F(WindowEntries, DebugOutputGoesToTheWindowsSinkElseTheProcesss) {
  sink_log own, process;
  // Kept to be put back at the end: the process sink points at a local log and must not remain
  // installed once that is gone.
  tool::debug_output saved = tool::get_debug_output();
  api->set_debug_sink(nullptr, &process, sink_log::take);
  window->debug_output(0, 1, u"one");
  api->set_debug_sink(hwnd, &own, sink_log::take);
  window->debug_output(0, 1, u"two");
  // A null callback removes the window's own sink, so "three" goes to the process's sink again, as
  // "one" did.
  api->set_debug_sink(hwnd, nullptr, nullptr);
  window->debug_output(0, 1, u"three");
  // An unknown window is treated like no window: the null callback takes away the process's sink,
  // which is why "silenced" shows up in neither log.
  api->set_debug_sink(reinterpret_cast<HWND>(0x1234), nullptr, nullptr);
  window->debug_output(0, 1, u"silenced");
  tool::set_debug_output(saved.callback, saved.parameter);
  EXPECT_EQ(own.texts, std::vector<std::u16string>({u"two"}));
  EXPECT_EQ(process.texts, std::vector<std::u16string>({u"one", u"three"}));
}

// A caller on another thread whose wait the window's thread never serves gives up after 20
// seconds of the clock; the work posted never runs and the entry says so.
TEST_F(WindowEntries, WorkGivenUpAnswersZero) {
  const char css[] = "#d { width: 33px }";
  const char markup[] = "<html><body>replaced</body></html>";
  tool::value wide = tool::value::make_map();
  wide.set_map_item(tool::value::make_string(u"wide"), tool::value::make_bool(true));
  // Each call is stored, not made, so that it can run on the caller's thread later. Those that
  // answer with a count or a flag all give 0 here, and each one's work would leave a trace that
  // the checks after the loop look for.
  struct entry_case {
    const char* name;
    std::function<int32_t()> call;
  } cases[] = {
      {"load_url", [&] { return api->load_url(hwnd, u"data:text/html,<p>replaced</p>"); }},
      {"load_html_bytes", [&] { return api->load_html_bytes(hwnd, reinterpret_cast<const uint8_t*>(markup), sizeof markup - 1, nullptr); }},
      {"set_window_styles", [&] { return api->set_window_styles(hwnd, reinterpret_cast<const uint8_t*>(css), sizeof css - 1, nullptr, nullptr); }},
      {"set_window_media_type", [&] { return api->set_window_media_type(hwnd, u"tablet"); }},
      {"set_window_media_variables", [&] { return api->set_window_media_variables(hwnd, reinterpret_cast<const trovex_value*>(&wide)); }},
      {"measure_content_width", [&] { return api->measure_content_width(hwnd); }},
      {"store_window_text", [&] { return api->store_window_text(hwnd, u"never kept"); }},
  };
  html::document* before = window->get_document();
  for (const entry_case& c : cases) {
    // -7 is an answer none of the entries gives, so the 0 checked below must have been written by
    // the caller.
    std::atomic<int32_t> answer{-7};
    std::thread caller([&] { answer = c.call(); });
    // Waits until the call has queued its work, since moving the clock earlier would not count
    // against its wait. The queue is read under the window's lock, released on each turn so the
    // caller can add to it, and this loop must not pump, or the work would be served.
    while (true) {
      tool::auto_lock guard(window->lock);
      if (window->posted_functors.length() != 0) break;
    }
    // The clock counts milliseconds: 20001 is just past the 20 second limit, so the test does not
    // really wait.
    winapi_testing::advance_clock(20001);
    // Joined before pumping: the caller has then given up for certain, and the pump shows that
    // work left in the queue is no longer carried out.
    caller.join();
    pump();
    EXPECT_EQ(answer.load(), 0) << c.name;
  }
  // Checked once after all the cases, so an effect from any one of them, even one that came late,
  // would show here.
  EXPECT_EQ(window->get_document(), before) << "no load ran";
  EXPECT_NE(width_of_d(), 33) << "no style ran";
  EXPECT_FALSE(window->media_vars_match(u"tablet, wide")) << "no media variable changed";
  EXPECT_EQ(window->host_text, "") << "no text kept";
}

// A host's text is kept with its window in the system code page; only an engine window keeps
// one, and a call from another thread is carried to the window's.
TEST_F(WindowEntries, TextKeptWithTheWindow) {
  // kept is compared only when it is not null. The last case leaves it null because its bytes
  // depend on the system code page; it is checked after the loop by converting back.
  struct text_case {
    const char* name;
    HWND target;
    const char16_t* text;
    int32_t answer;
    const char* kept;  // what the window holds after the call
  };
  // The order matters: the null text empties what the first case stored, so the two refused calls
  // must find and leave an empty text. The last case leaves the text that is converted back below.
  const text_case cases[] = {
      {"plain text", hwnd, u"host notes", 1, "host notes"},
      {"no text keeps nothing", hwnd, nullptr, 1, ""},
      {"an unknown window", reinterpret_cast<HWND>(uintptr_t(0x5150)), u"lost", 0, ""},
      {"no window", nullptr, u"lost", 0, ""},
      {"text beyond ASCII", hwnd, u"caf\u00e9 \u65e5", 1, nullptr},
  };
  for (const text_case& c : cases) {
    EXPECT_EQ(api->store_window_text(c.target, c.text), c.answer) << c.name;
    if (c.kept) {
      EXPECT_EQ(window->host_text, c.kept) << c.name;
    }
  }
  tool::ustring back;
  // Comparing after the way back avoids naming the bytes, but it needs a code page that can hold
  // both characters.
  tool::ansi_to_wide(back, window->host_text);
  EXPECT_EQ(back, u"caf\u00e9 \u65e5") << "the code page's form of the text";

  std::atomic<int32_t> answer{-7};
  // The store is carried out on the window's thread, which is this one, so the loop below has to
  // pump until the answer arrives; joining at once would leave the caller waiting for a thread
  // that serves nothing.
  std::thread caller([&] { answer = api->store_window_text(hwnd, u"from afar"); });
  while (answer.load() == -7) pump();
  caller.join();
  EXPECT_EQ(answer.load(), 1);
  EXPECT_EQ(window->host_text, "from afar");
}

// A popup element shown through the table lands in a popup window of the view's thread, from
// whichever thread the host calls.
class PopupEntries : public ApiFixture {
protected:
  void SetUp() override {
    ApiFixture::SetUp();
    // The list item sits inside the menu and the paragraph outside it, giving one element that can
    // close the popup and one that belongs to none.
    hwnd = show("<html><body><button id=a>anchor</button><menu id=p style='width:60px;height:40px'>"
                "<li id=item>item</li></menu><p id=plain>plain</p></body></html>");
    ASSERT_TRUE(hwnd);
  }
  // Looks up the element and its popup afresh on every call; null means that no popup is open for
  // the menu, which is how the tests see that it closed.
  HWND popup_window() {
    html::element* p = window->get_document()->find_by_id(tool::wchars(u"p", 1));
    html::popup* w = p ? window->find_popup(p) : nullptr;
    return w ? w->get_hwnd() : nullptr;
  }
  // Runs the call on a second thread while this one keeps pumping, because the entry's work is
  // done on the window's thread. done is set after answer, so the loop ends only once the answer
  // is stored, whatever its value.
  template <class F>
  int32_t from_other_thread(F call) {
    std::atomic<int32_t> answer{-7};
    std::atomic<bool> done{false};
    std::thread other([&] {
      answer = call();
      done = true;
    });
    while (!done.load()) pump();
    other.join();
    return answer.load();
  }
  HWND hwnd = nullptr;
};

TEST_F(PopupEntries, ShownNearAnAnchorOrAtAPointFromEitherThread) {
  trovex_handle p = by_id("p"), a = by_id("a"), item = by_id("item");
  // The call is stored so the loop can choose its thread; both ways of showing the popup are tried
  // from each thread.
  struct show_case {
    const char* name;
    bool other_thread;
    std::function<int32_t()> call;
  } cases[] = {
      {"near, this thread", false, [&] { return api->popup_near_element(p, a, 2); }},
      {"at a point, this thread", false, [&] { return api->popup_at_position(p, trovex_point{120, 90}, 0); }},
      {"near, other thread", true, [&] { return api->popup_near_element(p, a, 2); }},
      {"at a point, other thread", true, [&] { return api->popup_at_position(p, trovex_point{120, 90}, 0); }},
  };
  // The test's own thread created the window, so a popup made on the calling thread in the
  // other-thread cases would fail the comparison below.
  DWORD ui_thread = GetCurrentThreadId();
  for (const show_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.other_thread ? from_other_thread(c.call) : c.call(), 0);
    pump();
    HWND shown = popup_window();
    // Stops here when no popup appeared, as the checks that follow need a real window handle.
    ASSERT_TRUE(shown);
    EXPECT_EQ(GetWindowThreadProcessId(shown, nullptr), ui_thread) << "a window of the view's thread";
    EXPECT_TRUE(IsWindowVisible(shown));
    // Also prepares the next case: each one has to start with no popup open, or an old window
    // could pass for a newly shown one.
    EXPECT_EQ(api->popup_close(item), 0) << "an element inside the popup closes it";
    pump();
    EXPECT_FALSE(popup_window());
  }
  // The calls run while the array is filled, with every popup already closed. A popup or anchor
  // handle that leads to no element answers 2, while a valid element that lies in no popup answers
  // -1, so the two failures can be told apart.
  struct refused_case {
    const char* name;
    int32_t answer, expected;
  } refused[] = {
      {"near, stale popup", api->popup_near_element(0x8000000000000001ull, a, 2), 2},
      {"near, stale anchor", api->popup_near_element(p, 0, 2), 2},
      {"at, stale popup", api->popup_at_position(0, trovex_point{1, 1}, 0), 2},
      {"close, stale", api->popup_close(0), 2},
      {"close, in no popup", api->popup_close(by_id("plain")), -1},
  };
  for (const refused_case& r : refused) EXPECT_EQ(r.answer, r.expected) << r.name;
}

}  // namespace
