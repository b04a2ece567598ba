// The plain editor's script class "plaintext" as a page's scripts reach it through
// element.plaintext: the content as one text, the lines as items read, written and iterated,
// the line methods, the selection by lines, saving through the file bit of the script features,
// and the old methods called by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "api/engine_options.h"
#include "html/behaviors/builtin_behaviors.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "xdomjs/script_window_fixture.h"

namespace {

// Opens a fresh page with one plain editor for each test and drives it by script strings,
// comparing what they evaluate to. The page's constants last through the test, so a case starts
// from the content and selection that the cases above it left. Results pass through JSON where
// line breaks must show as escapes; an undefined array item prints as null.
class PlaintextScript : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    html::register_builtin_behaviors();
    open_page("<html><body><plaintext id=ed></plaintext><script>const ed = document.getElementById('ed'), pt = ed.plaintext;"
              "const show = v => JSON.stringify(v);</script></body></html>",
              400, 300);
  }
};

TEST_F(PlaintextScript, ContentItemsAndLineMethods) {
  // Assigned text reads back with CRLF, yet the LF inside an array item stays as it is. The
  // refused 5 leaves a and z in place. From a,m,b,c,p,q the removals take b, as a count of 0 still
  // removes one line, and then a and m.
  expect_cases({
      {"Asset.typeOf(pt) + ' ' + pt.lines + ' ' + show(pt.content)", "plaintext 1 \"\""},
      {"pt.content = 'a\\nb'; show(pt.content) + ' ' + pt.lines", "\"a\\r\\nb\" 2"},
      {"show([pt[0], pt[1], pt[2], pt[-1], pt.x, pt[1.0]])", "[\"a\",\"b\",null,null,null,\"b\"]"},
      {"pt[1] = 'z'; pt[1]", "z"},
      {"[...pt].join() + ' ' + [...pt].join()", "a,z a,z"},
      {"try { pt.content = 5 } catch (e) { e.message + ' ' + show(pt.content) }", "setting property 'content' \"a\\r\\nz\""},
      {"pt.content = ['x', 'y\\nw', 3]; show(pt.content)", "\"x\\r\\ny\\nw\\r\\n3\""},
      {"pt.content = 'a\\nb\\nc'; [pt.insertLine(1, 'm'), pt.appendLine(['p', 'q'])].join() + ' ' + [...pt].join()",
       "true,true a,m,b,c,p,q"},
      {"[pt.removeLine(2, 0), pt.removeLine(0, 2), pt.removeLine(99), pt.insertLine(9, 'n'), pt.insertLine(0, 1)].join() + ' ' + [...pt].join()",
       "true,true,false,false,false c,p,q"},
      {"pt.isModified", "false"},
  });
}

TEST_F(PlaintextScript, SelectionByLines) {
  expect_cases({
      {"pt.content = 'abc\\r\\ndef'; pt.selectRange(0, 1, 1, 99) + ' ' + show([pt.selectionStart, pt.selectionEnd])",
       "true [[0,1],[1,3]]"},
      {"show(pt.selectionText)", "\"bc\\r\\ndef\""},
      {"pt.selectRange(0, 0, 2, 0) + ' ' + show(pt.selectionStart)", "false [0,1]"},
      {"pt.selectAll() + ' ' + show([pt.selectionStart, pt.selectionEnd])", "true [[1,3],[0,0]]"},
      {"ed.xcall('setContent', 'abc\\r\\ndef', 1, 6); show([pt.selectionStart, pt.selectionEnd])", "[[0,1],[1,1]]"},
      {"show(ed.xcall('getContent'))", "[\"abc\\r\\ndef\",1,6]"},
      {"ed.xcall('setContent', 'ab'); ed.xcall('emptyDocument'); show([pt.content, pt.lines])", "[\"\",1]"},
  });
}

TEST_F(PlaintextScript, SaveOnlyWithTheFileBit) {
  winapi_test::temp_folder folder;
  const std::string path = (folder.path() / "saved.txt").string();
  // Put back at the end; the checks between are EXPECT, which go on after a failure and so still
  // reach that line.
  const uint64_t saved = engine_api::get_engine_option(engine_api::option::script_features);
  const std::string url = "'file://" + path + "'";
  const std::string save = "pt.content = 'a\\nb'; pt.save(" + url + ")", old_save = "ed.xcall('saveDocument', " + url + ")";
  // 2 leaves the lowest bit clear, so both saves are refused; 1 sets it further down.
  engine_api::store_engine_option(engine_api::option::script_features, 2);
  EXPECT_EQ(eval(save.c_str()), "false");
  EXPECT_EQ(eval(old_save.c_str()), "TypeError: file I/O is disabled") << "the old method's error value is thrown";
  EXPECT_FALSE(std::filesystem::exists(path));
  engine_api::store_engine_option(engine_api::option::script_features, 1);
  EXPECT_EQ(eval(save.c_str()) + " " + eval(old_save.c_str()), "true true");
  auto bytes = test_support::file_bytes(path.c_str());
  // The script's LF is CRLF on disk, and no break follows the last line.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "a\r\nb");
  const std::string into_folder = "pt.save('file://" + folder.path().string() + "')";
  EXPECT_EQ(eval(into_folder.c_str()), "false") << "a folder is not a file to replace";
  engine_api::store_engine_option(engine_api::option::script_features, saved);
}

}  // namespace
