// Loading content into the rich-text editor: a relative "src" and its "content-style" sheet,
// which styles the content and not the page; the selection marks of loaded markup; the value
// and text set and read back, with the history they leave.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "html/behaviors/richtext_ctl.h"
#include "html/dom/document.h"
#include "support/edit_dump.h"
#include "support/temp_folder.h"
#include "xdomjs/script_window_fixture.h"

namespace {

using html::behavior::richtext_ctl;

// Opens a page holding a div, attaches a rich-text editor to it from C++ and feeds it content by
// attribute, by markup bytes or by the value and text setters. The results are compared as a dump
// of the content tree and a short string for the selection. The editor pointer is null until
// open() has run, so open() comes before the helpers that read or load content.
class RichtextLoading : public ScriptWindowFixture {
protected:
  // The stream is a temporary, so the file is closed and complete when the statement ends. Missing
  // folders are not created.
  void write(const char* name, const std::string& text) { std::ofstream(folder.path() / name, std::ios::binary) << text; }
  std::string url(const char* name) { return "file://" + (folder.path() / name).string(); }
  void open(const std::string& attributes, const std::string& content = "") {
    // The page takes an address in the temporary folder, which relative names in the attributes
    // resolve against; page.htm itself is never written.
    open_page("<html><body><p id=host>host</p><div id=ed " + attributes + ">" + content +
                  "</div><script>const ed = document.getElementById('ed');</script></body></html>",
              300, 200, url("page.htm").c_str());
    // Attached once the page is open, so the element already has its attributes and content; the
    // wait after it gives a "src" document time to arrive.
    editor = new richtext_ctl();
    w->get_document()->find_by_id(u"ed")->attach_behavior(w.ptr(), editor);
    settle();
  }
  std::string root_dump() { return edit_dump(editor->get_root()); }
  // Gives the caret's node as the first line of its dump, then the caret and anchor offsets, as in
  // "abcdef" 2 / 4. The anchor's own node is not shown.
  std::string selected() {
    html::bookmark c = editor->get_caret(), a = editor->get_anchor();
    if (!c.is_valid()) return "none";
    return edit_dump(c.target.ptr()).substr(0, edit_dump(c.target.ptr()).find('\n')) + " " + std::to_string(c.caret_offset()) + " / " +
           std::to_string(a.caret_offset());
  }
  bool load(const std::string& markup) {
    return editor->load_document(w.ptr(), editor->area_element(), tool::chars("file:///m.htm"),
                                 tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), tool::chars());
  }

  winapi_test::temp_folder folder;
  richtext_ctl* editor = nullptr;
};

TEST_F(RichtextLoading, RelativeSrcWithItsContentStyleInsideOnly) {
  std::filesystem::create_directory(folder.path() / "sub");
  write("sub/doc.htm", "<html><body><p id=in>inside</p></body></html>");
  write("content.css", "p { color: #ff0000 }");
  // The sheet lies beside the page and not in sub, so its name resolves against the page's address
  // rather than the loaded document's.
  open("src='sub/doc.htm' content-style='content.css'");
  html::element* d = editor->content_document();
  ASSERT_NE(d, nullptr) << "the document arrived";
  EXPECT_EQ(std::string(static_cast<html::document*>(d)->get_url().href.c_str()), url("sub/doc.htm"));
  EXPECT_EQ(root_dump(), "body\n  p id=\"in\"\n    \"inside\"\n");
  EXPECT_EQ(eval("getComputedStyle(ed.richtext.document.querySelector('#in')).color"), "#ff0000");
  EXPECT_NE(eval("getComputedStyle(document.getElementById('host')).color"), "#ff0000") << "the page keeps its own";
}

TEST_F(RichtextLoading, WithoutSrcOneEmptyLineHoldsTheCaret) {
  open("");
  // With no document loaded the root is the div itself, not a body.
  EXPECT_EQ(root_dump(), "div id=\"ed\"\n  text\n    \"\"\n");
  EXPECT_EQ(selected(), "\"\" 0 / 0");
}

TEST_F(RichtextLoading, SelectionMarksOfLoadedMarkup) {
  open("");
  struct mark_case {
    const char* markup;
    const char* selection;
  };
  // The first mark places the caret and the second the anchor, and neither stays in the text; a
  // lone first mark collapses the selection there, and no marks leave it at the start. The
  // literals are split because a hex escape would otherwise swallow the letters c, d and e that
  // follow.
  const mark_case cases[] = {
      {"<p>ab\xC2\x86" "cd\xC2\x87" "ef</p>", "\"abcdef\" 2 / 4"},
      {"<p>ab\xC2\x86" "cd</p>", "\"abcd\" 2 / 2"},
      {"<p>abcd</p>", "\"abcd\" 0 / 0"},
      {"", "\"\" 0 / 0"},
  };
  for (const mark_case& c : cases) {
    ASSERT_TRUE(load(c.markup)) << c.markup;
    EXPECT_EQ(selected(), c.selection) << c.markup;
  }
}

TEST_F(RichtextLoading, ValueAndTextSetAndReadBack) {
  open("", "<p>old</p>");
  html::element* e = editor->area_element();
  struct text_case {
    const char16_t* text;
    const char* dump;
  };
  const text_case cases[] = {
      {u"one\ntwo", "div id=\"ed\"\n  text\n    \"one\"\n  text\n    \"two\"\n"},
      {u"", "div id=\"ed\"\n  text\n    \"\"\n"},
      {u"a\r\nb\rc", "div id=\"ed\"\n  text\n    \"a\"\n  text\n    \"b\"\n  text\n    \"c\"\n"},
  };
  // Each text replaces the whole content, and CRLF, CR and LF each break a line once. Setting is
  // no edit: nothing can be undone back to the old paragraph.
  for (const text_case& c : cases) {
    ASSERT_TRUE(editor->set_text(w.ptr(), e, c.text));
    EXPECT_EQ(root_dump(), c.dump);
    EXPECT_FALSE(editor->is_modified());
    EXPECT_FALSE(editor->history.can_undo());
  }
  tool::ustring text;
  ASSERT_TRUE(editor->get_text(w.ptr(), e, text));
  // The three lines of the last case come back run together, without breaks.
  EXPECT_TRUE(text.to_slice() == tool::wchars(u"abc"));
  ASSERT_TRUE(editor->set_value(w.ptr(), e, tool::value::make_string(u"")));
  EXPECT_EQ(root_dump(), "div id=\"ed\"\n  text\n    \"\"\n");
  EXPECT_EQ(selected(), "\"\" 0 / 0");
  ASSERT_TRUE(editor->set_value(w.ptr(), e, tool::value::make_string(u"<p>x<b>y</b></p>")));
  tool::value value;
  ASSERT_TRUE(editor->get_value(w.ptr(), e, value));
  EXPECT_TRUE(value.get_string().to_slice() == tool::wchars(u"<p>x<b>y</b></p>"));
}

}  // namespace
