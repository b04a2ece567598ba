// The rich-text editor's content through its script class: loads from markup, bytes and the
// empty page with the history they leave, the selection's offsets through contentToSource and
// sourceToContent and back, bytes without a byte-order mark, and save with and without the
// file bit of the script features: reloaded to the same tree and written again byte for byte,
// and an unwritable file answered false with the old one kept; "contentmodification" at each
// change of the modified state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/richtext_ctl.h"
#include "support/edit_dump.h"
#include "support/temp_folder.h"
#include "xdomjs/script_features_fixture.h"
#include "xdomjs/script_window_fixture.h"

namespace {

using html::behavior::richtext_ctl;

class RichtextSaving : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    open_page("<html><body><div id=ed></div><script>const ed = document.getElementById('ed'), rt = () => ed.richtext;"
              " function tryIt(f) { try { return String(f()); } catch (e) { return e.message; } }</script></body></html>",
              300, 200, ("file://" + folder.path().string() + "/page.htm").c_str());
    editor = new richtext_ctl();
    w->get_document()->find_by_id(u"ed")->attach_behavior(w.ptr(), editor);
  }
  std::string read(const char* name) {
    std::ifstream in(folder.path() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string path(const char* name) { return (folder.path() / name).string(); }
  std::string root_dump() { return edit_dump(editor->get_root()); }

  winapi_test::temp_folder folder;
  richtext_ctl* editor = nullptr;
};

TEST_F(RichtextSaving, LoadsAndTheirHistory) {
  expect_cases({
      {"rt().load('<p>one</p>', 'sub/doc 1.htm') + ' ' + rt().url.endsWith('/sub/doc%201.htm')", "true true"},
      {"rt().body.innerHTML + ' ' + rt().isModified", "<p>one</p> false"},
      {"tryIt(() => rt().load(5, 'x.htm'))", "html,url expected"},
      {"tryIt(() => rt().load('<p>x</p>', 5))", "html,url expected"},
      {"rt().load(new Uint8Array([60, 112, 62, 98, 60, 47, 112, 62]).buffer, 'b.htm') + ' ' + rt().body.innerHTML", "true <p>b</p>"},
      {"tryIt(() => rt().bytesToContent('<p>x</p>', 'x.htm'))", "bad source"},
      {"tryIt(() => rt().bytesToContent(new Uint8Array([60]).buffer, 5))", "bad document url"},
      {"rt().bytesToContent(new Uint8Array([60, 105, 62, 105]).buffer, 'i.htm') + ' ' + rt().body.innerHTML", "true <i>i</i>"},
      {"rt().loadEmpty() + ' ' + rt().url + ' ' + rt().body.innerHTML", "true about:blank <p></p>"},
      {"rt().url = 'file:///elsewhere/z.htm'; rt().url", "file:///elsewhere/z.htm"},
      {"new Uint8Array(rt().contentToBytes())[0]", "60"},
  });
  EXPECT_FALSE(editor->history.can_undo());
}

TEST_F(RichtextSaving, SelectionOffsetsRoundTrip) {
  struct offsets_case {
    const char* start;
    const char* end;
    const char* selected;  // caret and anchor offsets in the text
  };
  // In "<p>ab😀cd</p>" the text starts at unit 3 and the emoji is units 5 and 6. Marks go in
  // only when both offsets lie in the markup and neither splits the pair; the caret at the
  // lower one. Otherwise the caret goes to the start.
  const offsets_case cases[] = {
      {"5", "3", "0/2"},  {"3", "7", "0/4"},   {"4", "4", "1/1"},  {"-1", "4", "0/0"},
      {"3", "99", "0/0"}, {"6", "3", "0/0"}, {"'x'", "4", "0/0"},
  };
  for (const offsets_case& c : cases) {
    std::string load = std::string("rt().sourceToContent('<p>ab\\uD83D\\uDE00cd</p>', 'r.htm', ") + c.start + ", " + c.end + ")";
    ASSERT_EQ(eval(load.c_str()), "true") << load;
    EXPECT_EQ(eval("rt().body.innerHTML"), "<p>ab\xF0\x9F\x98\x80" "cd</p>") << load;
    const html::bookmark caret = editor->get_caret(), anchor = editor->get_anchor();
    ASSERT_TRUE(caret.is_valid() && caret.target->is_text()) << load;
    EXPECT_EQ(std::to_string(caret.caret_offset()) + "/" + std::to_string(anchor.caret_offset()), c.selected) << load;
  }
  EXPECT_EQ(eval("(() => { rt().sourceToContent('<p>abcdef</p>', 'r.htm', 5, 4); const s = rt().contentToSource();"
                 " rt().sourceToContent(s[0], s[1], s[2], s[3]); const t = rt().contentToSource();"
                 " return (t.join() === s.join()) + ' ' + (s[2] !== s[3]); })()"),
            "true true")
      << "what contentToSource gives loads back to the same selection";
  EXPECT_EQ(eval("(() => { rt().sourceToContent('<p>abc</p>', 'r.htm', 4, 4); const s = rt().contentToSource(); return s[2] === s[3]; })()"),
            "true")
      << "a collapsed caret gives equal offsets";
}

TEST_F(RichtextSaving, SaveNeedsTheFileBitAndReloadsToTheSameTree) {
  ASSERT_EQ(eval("rt().load('<p>one <b>two</b></p><ul><li>x</li></ul>', 'doc.htm')"), "true");
  const std::string first = "'" + path("first.htm") + "'", second = "'file://" + path("second.htm") + "'";
  {
    script_test::features_option none(0);
    EXPECT_EQ(eval(("tryIt(() => rt().save(" + first + "))").c_str()), "file I/O is disabled");
    EXPECT_FALSE(std::filesystem::exists(path("first.htm")));
  }
  script_test::features_option files(1);
  EXPECT_EQ(eval(("rt().save(" + first + ")").c_str()), "true");
  const std::string saved = read("first.htm");
  EXPECT_EQ(saved.substr(0, 3), "\xEF\xBB\xBF");
  const std::string tree = root_dump();
  ASSERT_EQ(eval(("rt().load(" + first + ")").c_str()), "true");
  settle();
  EXPECT_EQ(root_dump(), tree) << "the saved file loads to the same tree";
  EXPECT_EQ(eval(("rt().save(" + second + ")").c_str()), "true");
  EXPECT_EQ(read("second.htm"), saved) << "and saves to the same bytes";
  // A file the save may not replace keeps what it held.
  std::ofstream(path("locked.htm")) << "old";
  std::filesystem::permissions(path("locked.htm"), std::filesystem::perms::owner_read);
  EXPECT_EQ(eval(("rt().save('" + path("locked.htm") + "')").c_str()), "false");
  EXPECT_EQ(read("locked.htm"), "old");
  EXPECT_EQ(eval(("rt().save('" + path("no-folder/x.htm") + "')").c_str()), "false");
}

TEST_F(RichtextSaving, ASaveMarksTheSavedPoint) {
  script_test::features_option files(1);
  ASSERT_EQ(eval("rt().load('<p>one</p>', 'doc.htm')"), "true");
  auto edit = [&] {
    return editor->history.run_edit_action(w.ptr(), u"insert text", [&](html::behavior::action* a) {
      return html::behavior::change_attr::exec_set(w.ptr(), editor->get_root(), a, "title", u"t");
    });
  };
  // Scripts see "contentmodification" at each change of the modified state, with 1 or 0.
  eval("globalThis.seen = []; ed.on('contentmodification', e => seen.push(e.reason))");
  auto seen = [&] {
    settle();
    return eval("seen.splice(0).join(' ')");
  };
  ASSERT_TRUE(edit());
  EXPECT_EQ(eval("rt().isModified"), "true");
  EXPECT_EQ(seen(), "1");
  ASSERT_TRUE(edit());
  EXPECT_EQ(seen(), "") << "still modified";
  EXPECT_EQ(eval(("rt().save('" + path("m.htm") + "') + ' ' + rt().isModified").c_str()), "true false");
  EXPECT_EQ(seen(), "0");
  editor->history.undo(w.ptr());
  EXPECT_EQ(seen(), "1") << "undone past the saved point";
  editor->history.redo(w.ptr());
  EXPECT_EQ(seen(), "0") << "redone to it";
  std::filesystem::create_directory(path("ro"));
  ASSERT_TRUE(edit());
  EXPECT_EQ(seen(), "1");
  EXPECT_EQ(eval(("rt().save('" + path("ro") + "') + ' ' + rt().isModified").c_str()), "false true") << "a failed save changes nothing";
  EXPECT_EQ(seen(), "");
}

}  // namespace
