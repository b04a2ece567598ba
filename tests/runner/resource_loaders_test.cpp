// The runner's own URLs: "res:" names split into resource name and type, "this://app/" items
// of the application archive, for windows and for standalone scripts.
#include "runner/resource_loaders.h"

#include <gtest/gtest.h>

#include <string>

#include "runner/wide_text.h"

#include "tool/codecs/qar_writer.h"

namespace {

// Only the last dot separates, so "a.b.c" gives the name "a.b" and the type "c". No dot, nothing
// after the dot, or "htm" in any mix of case all end as the empty type.
TEST(RunnerResourceNames, SplitAtTheLastDotWithHtmlAsTheDefaultType) {
  struct {
    std::u16string text;
    const char* name;
    const char* type;  // "" the HTML type
  } cases[] = {
      {u"about", "about", ""},
      {u"about.htm", "about", ""},
      {u"about.HtMl", "about", ""},
      {u"logo.png", "logo", "png"},
      {u"res:logo.png", "logo", "png"},          // a doubled prefix
      {u"//logo.png", "logo", "png"},
      {u"res://logo.png", "logo", "png"},
      {u"res:res:logo.png", "res:logo", "png"},  // the prefix is dropped once only
      {u"a.b.c", "a.b", "c"},
      {u"#107.#14", "#107", "#14"},
      {u"name.", "name", ""},
      {std::u16string(300, u'x') + u".png", nullptr, ""},  // cut at 260 characters, before its type
  };
  // In the long case the text is cut to 260 characters before the dot is looked for. The dot at
  // index 300 is lost, so the type falls back to HTML, and the null name in the table stands for
  // 260 times x.
  for (const auto& c : cases) {
    trovex::resource_name split;
    ASSERT_TRUE(trovex::split_resource_name(tool::wchars(c.text.data(), c.text.size()), split)) << runner_test::units(c.text);
    EXPECT_EQ(runner_test::units(split.name), c.name ? std::string(c.name) : std::string(260, 'x')) << runner_test::units(c.text);
    EXPECT_EQ(runner_test::units(split.type), c.type) << runner_test::units(c.text);
  }
  trovex::resource_name split;
  EXPECT_FALSE(trovex::split_resource_name(tool::wchars(), split));
  // The explicit length of 2 keeps the leading null character in the text; a name that begins with
  // one is refused like an empty one.
  EXPECT_FALSE(trovex::split_resource_name(tool::wchars(u"\0x", 2), split));
}

// An application archive open for one test.
class RunnerAppArchive : public ::testing::Test {
protected:
  // The lengths 11 and 9 count the characters of the two literals without their terminating null,
  // so the items hold just the visible text.
  void SetUp() override {
    tool::qar_writer writer;
    writer.add(u"main.htm", tool::bytes(reinterpret_cast<const uint8_t*>("<p>main</p>"), 11));
    writer.add(u"lib/a.js", tool::bytes(reinterpret_cast<const uint8_t*>("export {}"), 9));
    tool::array<uint8_t> archive;
    ASSERT_TRUE(writer.write(archive));
    ASSERT_TRUE(trovex::open_app_archive(archive.to_slice()));
  }
  // The open archive is state of the whole process; opening an empty one closes it, so that the
  // next test does not find these items.
  void TearDown() override { trovex::open_app_archive({}); }

  // A missing item comes back as an empty string, which is why both items in the fixture have
  // content.
  static std::string found(const char16_t* path) {
    tool::bytes b = trovex::app_archive_find(path);
    return std::string(reinterpret_cast<const char*>(b.start), b.length);
  }
};

TEST_F(RunnerAppArchive, ItemsAreFoundWithOrWithoutTwoLeadingSlashes) {
  EXPECT_EQ(found(u"main.htm"), "<p>main</p>");
  EXPECT_EQ(found(u"//main.htm"), "<p>main</p>");
  EXPECT_EQ(found(u"//lib/a.js"), "export {}");
  EXPECT_EQ(found(u"missing.htm"), "");
  // Two slashes are dropped from the first path, leaving "/main.htm"; the second has only one
  // slash and stays as it is. Both therefore look up the same name.
  EXPECT_EQ(found(u"///main.htm"), found(u"/main.htm")) << "a third slash is part of the path";
}

TEST_F(RunnerAppArchive, ScriptLoaderAnswersOnlyItsOwnUrls) {
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  EXPECT_EQ(trovex::load_app_resource(u"this://app/lib/a.js", &data, &length), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), length), "export {}");
  // A missing item under the right prefix gives the same 0 as a foreign scheme, another host or an
  // empty URL, so the caller cannot tell them apart.
  for (const char16_t* other : {u"this://app/missing.js", u"file:///tmp/lib/a.js", u"this://other/lib/a.js", u""})
    EXPECT_EQ(trovex::load_app_resource(other, &data, &length), 0);
  EXPECT_EQ(trovex::load_app_resource(nullptr, &data, &length), 0);
}

// What a window's host callback saw of one load: the runner's answer and the data the
// request completed with.
struct served_load {
  // The start value of 99 remains if no load request ever reaches the callback, so a load that was
  // never asked about does not look like an answer of zero.
  uint32_t answer = 99;
  std::string data;
  // One load brings two notifications: the request, whose answer is recorded and also returned to
  // the engine, and the completion, whose bytes are copied into the string. Null data is read as
  // length zero, and other codes get 0. The param must point to a live served_load.
  static uint32_t callback(trovex_notification* n, void* param) {
    auto* seen = static_cast<served_load*>(param);
    if (n->code == TROVEX_LOAD_DATA) return seen->answer = trovex::serve_runner_url(*reinterpret_cast<trovex_load_data*>(n));
    if (n->code == TROVEX_DATA_LOADED) {
      auto* done = reinterpret_cast<trovex_data_loaded*>(n);
      seen->data.assign(reinterpret_cast<const char*>(done->data), done->data ? done->data_length : 0);
    }
    return 0;
  }
};

// The runner's URLs are served into the window's request through slot 3, failed, or left to
// the engine's other sources.
TEST_F(RunnerAppArchive, WindowRequestsAreServedFailedOrLeftToTheEngine) {
  const trovex_api& api = trovex::api();
  trovex_window w = api.create_window(0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  // The default answer covers two outcomes, so the data has to tell them apart: the archived page
  // arrives with its bytes, while the file URL is left to the engine and ends empty. A runner URL
  // with nothing behind it is discarded.
  struct {
    const char16_t* url;
    uint32_t answer;
    const char* served;
  } cases[] = {
      {u"this://app/main.htm", TROVEX_LOAD_DEFAULT, "<p>main</p>"},
      {u"this://app/missing.htm", TROVEX_LOAD_DISCARD, ""},
      {u"res:no-such-resource", TROVEX_LOAD_DISCARD, ""},
      {u"file:///velko-no-such-folder/main.htm", TROVEX_LOAD_DEFAULT, ""},
  };
  for (const auto& c : cases) {
    served_load seen;
    // The record lives for one round only, so the callback is set again with the new one before
    // each load.
    api.set_host_callback(w, served_load::callback, &seen);
    api.load_url(w, c.url);
    // Nothing is pumped between the load and these checks, so both notifications must arrive
    // inside load_url.
    EXPECT_EQ(seen.answer, c.answer) << runner_test::units(c.url);
    EXPECT_EQ(seen.data, c.served) << runner_test::units(c.url);
  }
  // With the archive closed, the URL that was served in the first case must now be discarded, not
  // passed on to the engine.
  trovex::open_app_archive({});
  served_load seen;
  api.set_host_callback(w, served_load::callback, &seen);
  api.load_url(w, u"this://app/main.htm");
  EXPECT_EQ(seen.answer, uint32_t(TROVEX_LOAD_DISCARD)) << "no archive open";
  // The callback is removed while its record still exists, before the last window operation could
  // send it anything more.
  api.set_host_callback(w, nullptr, nullptr);
  api.window_operation(w, 1, 0, 1);
}

}  // namespace
