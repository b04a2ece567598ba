// The Selection class over the selection contexts of a text area, an edit, and a plain context
// that a control of the test gives a table and a block of paragraphs: the ends read and moved
// from script, the kinds, the ranges handed out, the queries, and positions outside the
// control's element refused.
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/ctl.h"
#include "html/layout/selection_ctx.h"
#include "xdomjs/script_window_fixture.h"

namespace {

// A control whose only part is a plain selection context.
class selecting_ctl : public html::ctl {
public:
  tool::string get_name() const override { return tool::string("selecting"); }
  // Hands out the context without giving up ownership; the handle below keeps it alive as long as
  // the control.
  html::selection_ctx* get_selection_ctx() override { return selection.ptr(); }
  // Made together with the control, so that doc and tb keep separate selections.
  tool::handle<html::selection_ctx> selection{new html::selection_ctx};
};

// Each test opens a page with two editors, a paragraph without a selection, and two elements given
// plain contexts. The rows of a test share these selections: a row often starts from the ends the
// row before it left, so their order matters.
class SelectionClass : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    html::register_builtin_behaviors();
    // ends() puts anchor, focus and type into one text, and caught() turns an exception into its
    // name and message, so that a refusal can be compared like a value. a, b and c1 to c4 are the
    // text nodes inside the elements, not the elements; rows that need the elements go through
    // $id.
    open_page(
        "<html><body><textarea id=notes>abc</textarea><input id=name value=abc><p id=outside>out</p>"
        "<div id=doc><p id=a>first</p><p id=b>second</p></div>"
        "<table id=tb><tr><td id=c1>one</td><td id=c2>two</td></tr><tr><td id=c3>three</td><td id=c4>four</td></tr></table>"
        "<script>const $id = (id) => document.getElementById(id);"
        "const notes = $id('notes'), name = $id('name'), outside = $id('outside'), doc = $id('doc'), tb = $id('tb');"
        "const [a, b, c1, c2, c3, c4] = ['a', 'b', 'c1', 'c2', 'c3', 'c4'].map((id) => $id(id).firstChild);"
        "function caught(f) { try { return f(); } catch (e) { return e.name + ': ' + e.message; } }"
        "function ends(s) { return [s.anchorOffset, s.focusOffset, s.type].join(); }"
        "</script></body></html>",
        500, 300);
    html::document* d = w->get_document();
    // Attached once the page is open, since the elements must exist to be found, and before the
    // first row reads a selection. Each of the two gets a control of its own; the paragraph
    // "outside" gets none, so its selection is null.
    for (const char16_t* id : {u"doc", u"tb"}) d->find_by_id(id)->attach_behavior(w.ptr(), new selecting_ctl);
  }
  void expect_cases(std::initializer_list<std::pair<const char*, const char*>> cases) {
    // The braces make each row a block of its own, so that row after row can declare const s and r
    // in the same page without a redeclaration error. The block's value is that of its last
    // expression.
    for (const auto& [source, expected] : cases) EXPECT_EQ(eval(("{" + std::string(source) + "}").c_str()), expected) << source;
  }
};

// selectRange(3, 1) puts the anchor at 3 and the focus at 1, and ends() reports them that way
// round. The Range comes out in document order, 1 to 2, because the position after the last
// character is 2 there. collapseToStart goes to the earlier end, 1, although that is the focus.
TEST_F(SelectionClass, SurfaceAndAnEditorsCaretAndRanges) {
  // join() writes null and undefined as nothing, so "," is a range with two null containers, the
  // answer to an index that has no range. Offsets NaN, Infinity and 1e300 become 0. A Symbol
  // counts as 0 in collapse but throws in extend and getRangeAt. collapse(null) clears the
  // selection, leaving an empty type and no ranges, while extend(null) answers false and keeps the
  // ends 1 and 2 of the row before.
  expect_cases({
      {"Element.Selection === Selection && Object.prototype.toString.call(notes.selection)", "[object Selection]"},
      {"notes.selection !== notes.selection && outside.selection", "null"},
      {"[caught(() => new Selection()), caught(() => Selection())].join(' ')",
       "TypeError: Selection: no constructor TypeError: Selection: no constructor"},
      {"caught(() => Selection.prototype.focusOffset)", "TypeError: Selection expected"},
      // The caret after the last character: 3 here, 2 in the Range it hands out.
      {"name.edit.selectRange(3, 3); const s = name.selection, r = s.getRangeAt(0);"
       " [s.focusOffset, s.isCollapsed, s.type, s.rangeCount, r.endOffset, r.collapsed].join()",
       "3,true,Caret,1,2,true"},
      {"notes.textarea.selectRange(0, 2); const s = notes.selection; [ends(s), String(s), s.isCollapsed].join()", "0,2,Range,ab,false"},
      // Made from the end backwards: the anchor after the caret.
      {"name.edit.selectRange(3, 1); const s = name.selection, r = s.getRangeAt(0);"
       " [ends(s), r.startOffset, r.endOffset].join()",
       "3,1,Range,1,2"},
      {"name.edit.selectRange(3, 1); const s = name.selection; s.collapseToStart(); ends(s)", "1,1,Caret"},
      {"name.edit.selectRange(3, 1); const s = name.selection; s.collapseToEnd(); ends(s)", "3,3,Caret"},
      {"notes.textarea.selectRange(2, 1); const s = notes.selection; [ends(s), String(s)].join()", "2,1,Range,b"},
      {"notes.textarea.selectRange(2, 1); const s = notes.selection; s.collapseToEnd(); ends(s)", "2,2,Caret"},
      {"notes.textarea.selectRange(1, 1); const r = notes.selection.getRangeAt(5); [r.startContainer, r.endContainer].join()", ","},
      {"caught(() => notes.selection.getRangeAt(Symbol()))", "TypeError: int expected"},
      {"const r = notes.selection.getRangeAt(-1); [r.startContainer, r.endContainer].join()", ","},
      {"[NaN, Infinity, 1e300].map((x) => { const s = name.selection; s.collapse(s.focusNode, x); return s.focusOffset; }).join()",
       "0,0,0"},
      {"caught(() => Selection.prototype.collapse.call(null, a))", "TypeError: Selection expected"},
      {"caught(() => notes.selection.collapse({}, 1))", "TypeError: Node was deleted"},
      {"const s = notes.selection; s.collapse(s.focusNode, 2); [ends(s), notes.textarea.selectionStart].join()", "2,2,Caret,2"},
      {"const s = notes.selection; [s.collapse(s.focusNode, Symbol()), s.focusOffset].join()", "true,0"},
      {"const s = notes.selection; s.collapse(s.focusNode, 1); [s.extend(s.focusNode, 2), ends(s), String(s)].join()", "true,1,2,Range,b"},
      {"const s = notes.selection; [s.extend(null), ends(s)].join()", "false,1,2,Range"},
      {"const s = notes.selection; caught(() => s.extend(s.focusNode, Symbol()))", "TypeError: int expected"},
      {"const s = notes.selection; [s.selectNodeContent(notes), notes.textarea.selectionStart, notes.textarea.selectionText].join()",
       "true,0,abc"},
      {"const s = notes.selection; [s.collapse(null), s.anchorNode, s.focusNode, s.type, s.rangeCount].join()", "true,,,,0"},
      {"const s = notes.selection; s.selectAllChildren(notes); [s.empty(), s.type, notes.textarea.selectionText].join()", "true,,"},
      {"const s = name.selection; [s.selectElement(name), ends(s), String(s), name.value].join()", "true,0,3,Range,abc,abc"},
      {"const s = name.selection; [s.setBaseAndExtent(s.focusNode, 2, s.focusNode, 1), ends(s)].join()", "true,2,1,Range"},
      {"caught(() => name.selection.selectElement(a))", "TypeError: Element expected"},
  });
}

// Positions outside the editor's element change nothing and answer false.
TEST_F(SelectionClass, PositionsOutsideTheEditorAreRefused) {
  // setBaseAndExtent does not apply its valid end when the other one is outside: the ends are read
  // after seven refused calls and are still 1 and 2, with b selected. A cleared selection stays
  // cleared too.
  expect_cases({
      {"notes.textarea.selectRange(1, 2); const s = notes.selection;"
       " [s.collapse(outside.firstChild, 1), s.extend(outside.firstChild, 1), s.setBaseAndExtent(outside.firstChild, 0, s.focusNode, 1),"
       "  s.setBaseAndExtent(s.focusNode, 0, outside.firstChild, 1), s.selectElement(outside), s.selectNodeContent(outside),"
       "  s.selectAllChildren(doc), ends(s), notes.textarea.selectionText].join()",
       "false,false,false,false,false,false,false,1,2,Range,b"},
      {"const s = notes.selection; s.collapse(null); s.selectNodeContent(outside); s.type", ""},
  });
}

TEST_F(SelectionClass, APlainContextOverParagraphs) {
  // From offset 2 of "first" to offset 3 of "second" the text is rst and sec, joined without a
  // separator. The paragraphs are only partly covered, so containsNode(a) is true only with its
  // second argument, and $$ finds no p until the whole content of doc is selected. Ends given
  // backwards, b before a, still give a Range that starts in a.
  expect_cases({
      {"const s = doc.selection; [s.setBaseAndExtent(a, 2, b, 3), s.type, String(s), s.commonAncestorContainer === doc].join()",
       "true,Range,rstsec,true"},
      {"const s = doc.selection; [s.containsNode(a), s.containsNode(a, true), s.containsNode(null)].join()", "false,true,false"},
      {"const s = doc.selection; [s.$('p'), s.$$('p').length].join()", ",0"},
      {"const s = doc.selection; s.selectNodeContent(doc); [s.$('p') === $id('a'), s.$$('p').length, s.containsNode(a)].join()",
       "true,2,true"},
      {"const s = doc.selection; s.setBaseAndExtent(b, 3, a, 2); const r = s.getRangeAt(0);"
       " [r.startContainer === a, r.startOffset, r.endContainer === b, r.endOffset].join()",
       "true,2,true,3"},
      {"const s = doc.selection; [s.isInTableCell, s.isTableCellRange].join()", ","},
  });
}

TEST_F(SelectionClass, TableCells) {
  // Ends in different cells select the rectangle of cells between them, with one range per cell.
  // isTableCellRange holds column, row, column, row, both corners included: c2 to c4 is 1,0,1,1,
  // column 1 in rows 0 and 1. isInTableCell is null when several cells are selected and the cell
  // itself when there is one; a caret has its cell but no cell range.
  expect_cases({
      {"const s = tb.selection; s.setBaseAndExtent(c1, 0, c4, 2);"
       " [s.type, s.rangeCount, s.isTableCellRange, s.isInTableCell, s.getRangeAt(1).startContainer === $id('c2')].join()",
       "TableCells,4,0,0,1,1,,true"},
      {"const s = tb.selection; s.setBaseAndExtent(c2, 0, c4, 3); [s.type, s.rangeCount, s.isTableCellRange].join()",
       "TableCells,2,1,0,1,1"},
      {"const s = tb.selection; s.selectElement($id('c3')); [s.type, s.isInTableCell === $id('c3'), s.isTableCellRange].join()", "TableCells,true,0,1,0,1"},
      {"const s = tb.selection; s.collapse(c2, 1); [s.type, s.isInTableCell === $id('c2'), s.isTableCellRange].join()", "Caret,true,"},
      {"const s = tb.selection; s.collapse(null); s.isInTableCell", "null"},
  });
}

}  // namespace
