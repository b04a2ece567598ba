// Scripted updates of the rich-text editor through its "Transaction" objects: what a callback's
// answer does to the content and the undo history, the results of the methods, and the
// TypeErrors of bad arguments, of nodes outside the editor and of calls after the end.
#include <gtest/gtest.h>

#include "html/behaviors/richtext_ctl.h"
#include "html/dom/element.h"
#include "xdomjs/script_window_fixture.h"

namespace {

using html::behavior::richtext_ctl;

constexpr const char* transaction_page =
    "<html><body><div id=ed><p id=p1>one</p><p id=p2>two <b>bold</b></p></div><p id=out>outside</p>"
    "<script>const ed = document.getElementById('ed'), p1 = document.getElementById('p1'),"
    " p2 = document.getElementById('p2'), out = document.getElementById('out'), t1 = p1.firstChild;"
    " let kept = null;"
    " function tryIt(f) { try { return String(f()); } catch (e) { return e.name + ': ' + e.message; } }"
    "</script></body></html>";

class RichtextTransaction : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    open_page(transaction_page);
    editor = new richtext_ctl();
    w->get_document()->find_by_id(u"ed")->attach_behavior(w.ptr(), editor);
    editor->history.reset_history(w.ptr());
    before = content();
  }
  std::string content() { return eval("ed.innerHTML"); }
  size_t steps() const { return editor->history.undo_stack.length(); }
  richtext_ctl* editor = nullptr;
  std::string before;
};

TEST_F(RichtextTransaction, TheCallbacksAnswerCommitsOrUndoes) {
  struct update_case {
    const char* name;
    const char* callback;
    const char* result;
    bool changes;
  };
  const update_case cases[] = {
      {"truthy", "tx => { tx.insertText(t1, 3, '!'); tx.setAttribute(p2, 'class', 'k'); return 1; }", "true", true},
      {"falsy", "tx => { tx.insertText(t1, 3, '!'); tx.setAttribute(p2, 'class', 'k'); return 0; }", "false", false},
      {"no answer", "tx => { tx.deleteNode(p2); }", "false", false},
      {"empty and truthy", "tx => true", "true", false},
      {"throwing", "tx => { tx.setTag(p1, 'h2'); throw new Error('late'); }", "false", false},
      {"no function", "42", "undefined", false},
  };
  for (const update_case& c : cases) {
    std::string source = std::string("String(ed.richtext.update(") + c.callback + ", 'step'))";
    EXPECT_EQ(eval(source.c_str()), c.result) << c.name;
    EXPECT_EQ(steps(), c.changes ? 1u : 0u) << c.name;
    if (!c.changes) {
      EXPECT_EQ(content(), before) << c.name;
      continue;
    }
    EXPECT_EQ(content(), "<p id=\"p1\">one!</p><p id=\"p2\" class=\"k\">two <b>bold</b></p>") << c.name;
    EXPECT_EQ(editor->history.undo_stack[0]->name, u"step") << c.name;
    editor->history.undo(w.ptr());
    EXPECT_EQ(content(), before) << c.name << ": one undo reverses the whole update";
    editor->history.redo(w.ptr());
    EXPECT_NE(content(), before) << c.name << " redone";
    editor->history.undo(w.ptr());
    editor->history.reset_history(w.ptr());
  }
}

TEST_F(RichtextTransaction, MethodsAnswerPositionsAndRanges) {
  struct method_case {
    const char* call;
    const char* result;
    const char* content;
  };
  const method_case cases[] = {
      {"(p => (p[0] === t1) + ',' + p[1])(tx.insertText(t1, 2, 'XY')) + ' ' + tx.lastPosition[1]", "true,4 4", "<p id=\"p1\">onXYe</p>"},
      {"tx.insertNode(t1, 1, document.createElement('i'))[1]", "1", "<p id=\"p1\">one</p>"},
      {"tx.insertNode(p1, 1, document.createElement('i'))[1]", "1", "<p id=\"p1\">one<i></i></p>"},
      {"tx.deleteRange(t1, 3, t1, 1)[1]", "1", "<p id=\"p1\">o</p>"},
      {"tx.setText(p1, '') + ' ' + tx.setText(p1, '')", "true true", "<p id=\"p1\"></p>"},
      {"tx.setText(t1, 'new')", "true", "<p id=\"p1\">new</p>"},
      {"tx.insertHTML(t1, 1, '<i>x</i>y')[1]", "3", "<p id=\"p1\">o<i>x</i>yne</p>"},
      {"tx.setInnerHTML(p1, '<u>u</u>')[1]", "1", "<p id=\"p1\"><u>u</u></p>"},
      {"tx.split(t1, 1, ed)[1]", "1", "<p id=\"p1\">o</p><p>ne</p>"},
      {"tx.wrap(t1, 1, t1, 2, document.createElement('em')).length", "4", "<p id=\"p1\">o<em>n</em>e</p>"},
      {"tx.unwrap(p2.lastChild).length", "4", "<p id=\"p2\">two bold</p>"},
      {"tx.removeAttribute(p1, 'id')", "true", "<p>one</p>"},
      {"String(tx.lastPosition)", "undefined", "<p id=\"p1\">one</p>"},
  };
  for (const method_case& c : cases) {
    std::string source = std::string("(() => { let r; ed.richtext.update(tx => { r = tryIt(() => ") + c.call + "); return true; }); return r; })()";
    EXPECT_EQ(eval(source.c_str()), c.result) << c.call;
    EXPECT_NE(content().find(c.content), std::string::npos) << c.call << " gave " << content();
    if (steps() > 0) editor->history.undo(w.ptr());
    EXPECT_EQ(content(), before) << c.call << " undone";
    editor->history.reset_history(w.ptr());
    eval("t1 = p1.firstChild");
  }
}

TEST_F(RichtextTransaction, BadArgumentsAreTypeErrorsAndChangeNothing) {
  struct error_case {
    const char* call;
    const char* message;
  };
  const error_case cases[] = {
      {"tx.setText(null, 'x')", "invalid node"},
      {"tx.setText(out, 'x')", "invalid node"},
      {"tx.setAttribute(out, 'class', 'x')", "invalid node"},
      {"tx.setAttribute(p1, '', 'x')", "invalid name"},
      {"tx.setTag(ed, 'h1')", "invalid node"},
      {"tx.unwrap(ed)", "invalid node"},
      {"tx.deleteNode(out.firstChild)", "invalid node"},
      {"tx.insertText(t1, 4, 'x')", "invalid insertion position"},
      {"tx.insertText(t1, -1, 'x')", "invalid insertion position"},
      {"tx.insertText(document.createTextNode('a'), 0, 'x')", "invalid insertion position"},
      {"tx.insertHTML(out, 0, '<b>x</b>')", "invalid insertion position"},
      {"tx.setInnerHTML(3, 'x')", "invalid insertion position"},
      {"tx.insertNode(p1, 0, p1)", "invalid insert position"},
      {"tx.insertNode(t1, 0, ed)", "invalid insert position"},
      {"tx.insertNode(p1, 0, p2)", "invalid node"},
      {"tx.insertNode(p1, 0, 'text')", "invalid node"},
      {"tx.insertNode(p1, 9, document.createElement('i'))", "invalid insert position"},
      {"tx.deleteRange(t1, 0, out, 0)", "invalid range"},
      {"tx.wrap(t1, 0, document.createElement('x'), 0, document.createElement('em'))", "invalid range"},
      {"tx.wrap(t1, 0, t1, 1, p2)", "invalid node"},
      {"tx.split(t1, 0x80000000, p1)", "invalid split position"},
      {"tx.split(t1, 1, p2)", "invalid split position"},
  };
  for (const error_case& c : cases) {
    std::string source = std::string("(() => { let r; ed.richtext.update(tx => { r = tryIt(() => ") + c.call + "); return true; }); return r; })()";
    EXPECT_EQ(eval(source.c_str()), std::string("TypeError: ") + c.message) << c.call;
    EXPECT_EQ(content(), before) << c.call;
    EXPECT_EQ(steps(), 0u) << c.call;
  }
}

TEST_F(RichtextTransaction, ATransactionKeptPastItsUpdateRefusesEveryCall) {
  EXPECT_EQ(eval("String(ed.richtext.update(tx => { kept = tx; return true; }))"), "true");
  const char* calls[][2] = {
      {"kept.insertText(t1, 0, 'x')", "invalid insertion position"},
      {"kept.setAttribute(p1, 'class', 'x')", "invalid node"},
      {"kept.deleteNode(p2)", "invalid node"},
      {"kept.deleteSelection()", "invalid node"},
      {"kept.execCommand('edit:undo')", "invalid node"},
      {"kept.split(t1, 1, p1)", "invalid split position"},
  };
  for (const auto& c : calls) {
    std::string source = std::string("tryIt(() => ") + c[0] + ")";
    EXPECT_EQ(eval(source.c_str()), std::string("TypeError: ") + c[1]) << c[0];
  }
  EXPECT_EQ(content(), before);
  EXPECT_EQ(steps(), 0u);
}

TEST_F(RichtextTransaction, ANestedUpdateRecordsIntoTheOuterOne) {
  const char* nested =
      "String(ed.richtext.update(tx => { tx.insertText(t1, 0, 'a');"
      " const inner = ed.richtext.update(tx2 => { tx2.insertText(t1, 0, 'b'); return true; });"
      " tx.insertText(t1, 0, 'c'); return %s; })) + ' ' + ed.innerHTML";
  char source[512];
  std::snprintf(source, sizeof source, nested, "false");
  EXPECT_EQ(eval(source), "false " + before) << "the outer falsy end undoes the inner update too";
  EXPECT_EQ(steps(), 0u);
  std::snprintf(source, sizeof source, nested, "true");
  EXPECT_EQ(eval(source), "true <p id=\"p1\">cbaone</p><p id=\"p2\">two <b>bold</b></p>");
  EXPECT_EQ(steps(), 1u) << "one step for both";
  editor->history.undo(w.ptr());
  EXPECT_EQ(content(), before);
}

TEST_F(RichtextTransaction, MarkupTenThousandLevelsDeepGoesInAndOutAsOneStep) {
  EXPECT_EQ(eval("ed.richtext.update(tx => tx.insertHTML(t1, 1, '<span>'.repeat(10000) + 'deep') !== undefined)"), "true");
  EXPECT_EQ(steps(), 1u);
  EXPECT_EQ(eval("ed.richtext.contentToSource()[0].length > 60000"), "true");
  editor->history.undo(w.ptr());
  EXPECT_EQ(content(), before);
}

}  // namespace
