// Scripted updates of the editors through their "Transaction" objects: what a callback's answer
// (or its exception) does to the content and the undo history, the results and TypeErrors of
// the methods, nesting, the updating state, and a transaction kept past its update. The thread's
// script engine is held across each test and collected at its end, so that a script object
// counted wrong, or one left over, shows there.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "html/behaviors/plaintext_ctl.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/dom/element.h"
#include "quickjs.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/script_window_fixture.h"

namespace {

using html::behavior::richtext_ctl;

// The paragraph "out" lies outside the editor, for the calls that must refuse foreign nodes, and
// "pt" becomes the plain editor in the last test. t1 is a let because tests read it again after
// undoing. tryIt turns a result or an exception into a string, so that both can be compared as
// text.
constexpr const char* transaction_page =
    "<html><body><div id=ed><p id=p1>one</p><p id=p2>two <b>bold</b></p></div><p id=out>outside</p>"
    "<div id=pt></div>"
    "<script>const ed = document.getElementById('ed'), p1 = document.getElementById('p1'),"
    " p2 = document.getElementById('p2'), out = document.getElementById('out'); let t1 = p1.firstChild;"
    " let kept = null;"
    " function tryIt(f) { try { return String(f()); } catch (e) { return e.name + ': ' + e.message; } }"
    "</script></body></html>";

// A global because updating_call is a bare C function with nowhere else to find the element. SetUp
// points it at the editor's element and TearDown clears it.
html::element* updating_element = nullptr;

// updating(): whether the editor's element carries the updating state now.
JSValue updating_call(JSContext* ctx, JSValueConst, int, JSValueConst*) {
  return JS_NewBool(ctx, updating_element && (updating_element->box_flags & html::element::scripted_update) != 0);
}

// Holds the script engine from before the page opens until after the window is gone, and keeps the
// starting markup in "before" for the tests to compare with.
class RichtextTransaction : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    qjs::runtime::current().init();
    // Pairs with the release at the end of TearDown; without it the engine could go with the
    // window, before the collection there.
    qjs::runtime::current().add_holder();
    open_page(transaction_page);
    updating_element = w->get_document()->find_by_id(u"ed");
    editor = new richtext_ctl();
    updating_element->attach_behavior(w.ptr(), editor);
    // Starts the history empty, so that steps() counts only what a test does.
    editor->history.reset_history(w.ptr());
    JSContext* ctx = qjs::context_of(w->get_document())->engine_context();
    JSValue global = JS_GetGlobalObject(ctx);
    // JS_SetPropertyStr takes over the reference to the new function, so only the global object is
    // left to free.
    JS_SetPropertyStr(ctx, global, "updating", JS_NewCFunction(ctx, updating_call, "updating", 0));
    JS_FreeValue(ctx, global);
    before = content();
  }
  void TearDown() override {
    // The window goes first, so that what its page held is already let go when the collection
    // runs; the holder is released last because the collection needs the engine alive.
    ScriptWindowFixture::TearDown();
    updating_element = nullptr;
    if (JSRuntime* rt = qjs::runtime::engine_of_thread()) JS_RunGC(rt);
    qjs::runtime::current().release();
  }
  std::string content() { return eval("ed.innerHTML"); }
  size_t steps() const { return editor->history.undo_stack.length(); }
  // Runs the call inside an update that commits, and answers what it gave or threw.
  std::string in_update(const char* call) {
    // update itself answers only how it ended, so the call's own result leaves through r. tryIt
    // catches inside the callback, which therefore still returns true: a call that throws is
    // followed by a commit, not an undo.
    std::string source = std::string("(() => { let r; ed.richtext.update(tx => { r = tryIt(() => ") + call + "); return true; }); return r; })()";
    return eval(source.c_str());
  }
  // Undoes every step, then resets the history so that nothing is left to redo. t1 is read again
  // because a case may have left it on a node that is no longer the first child of p1.
  void back_to_start() {
    while (editor->history.can_undo()) editor->history.undo(w.ptr());
    editor->history.reset_history(w.ptr());
    eval("t1 = p1.firstChild");
  }
  richtext_ctl* editor = nullptr;
  std::string before;
};

// Runs each callback on the same starting content and checks the answer, the number of steps, the
// modified flag and the markup; a case that changes something is also undone and redone.
TEST_F(RichtextTransaction, TheCallbacksAnswerCommitsOrUndoes) {
  struct update_case {
    const char* name;
    const char* callback;
    const char* result;
    bool changes;
  };
  // A truthy answer with no edits returns true but records no step. A value that is not a function
  // is not called and gives undefined rather than an exception.
  const update_case cases[] = {
      {"truthy", "tx => { tx.insertText(t1, 3, '!'); tx.setAttribute(p2, 'class', 'k'); return 'yes'; }", "true", true},
      {"falsy", "tx => { tx.insertText(t1, 3, '!'); tx.setAttribute(p2, 'class', 'k'); return 0; }", "false", false},
      {"no answer", "tx => { tx.deleteNode(p2); }", "false", false},
      {"empty and truthy", "tx => true", "true", false},
      {"throwing", "tx => { tx.setTag(p1, 'h2'); tx.insertText(t1, 0, 'x'); throw new RangeError('late'); }", "RangeError: late", false},
      {"throwing a value", "tx => { tx.deleteNode(p1); throw 7; }", "7", false},
      {"no function", "42", "undefined", false},
      {"no callback", "undefined", "undefined", false},
  };
  for (const update_case& c : cases) {
    // A thrown value that is not an Error has no name or message, so it is shown by String: throw
    // 7 gives "7". The second argument, 'step', is the name the undo step must carry.
    std::string source = std::string("(() => { try { return String(ed.richtext.update(") + c.callback +
                         ", 'step')); } catch (e) { return e instanceof Error ? e.name + ': ' + e.message : String(e); } })()";
    EXPECT_EQ(eval(source.c_str()), c.result) << c.name;
    EXPECT_EQ(steps(), c.changes ? 1u : 0u) << c.name;
    EXPECT_EQ(eval("ed.richtext.isModified"), c.changes ? "true" : "false") << c.name;
    // An unchanged case leaves no step, so the next one can start without back_to_start.
    if (!c.changes) {
      EXPECT_EQ(content(), before) << c.name;
      continue;
    }
    const std::string edited = "<p id=\"p1\">one!</p><p id=\"p2\" class=\"k\">two <b>bold</b></p>";
    EXPECT_EQ(content(), edited) << c.name;
    EXPECT_EQ(editor->history.undo_stack[0]->name, u"step") << c.name;
    editor->history.undo(w.ptr());
    EXPECT_EQ(content(), before) << c.name << ": one undo reverses the whole update";
    editor->history.redo(w.ptr());
    EXPECT_EQ(content(), edited) << c.name << " redone";
    back_to_start();
  }
}

// Each call runs alone in a committing update and is undone afterwards, so the order of the cases
// does not matter.
TEST_F(RichtextTransaction, MethodsAnswerPositionsRangesOrTheirTypeErrors) {
  struct method_case {
    const char* call;
    const char* result;
    const char* content;  // markup the content holds after the call, or null for no change
  };
  // In the first case 'XY' goes in at 2 and the answer is the position after it, 2 + 2 = 4, which
  // lastPosition repeats. The ends of deleteRange may come reversed: 3 to 1 leaves "o" and answers
  // 1. An insertNode into a text node answers a position but changes nothing. The split offset
  // 0x80000000 is one more than a signed 32-bit integer can hold.
  const method_case cases[] = {
      {"(p => (p[0] === t1) + ',' + p[1])(tx.insertText(t1, 2, 'XY')) + ' ' + tx.lastPosition[1]", "true,4 4", "<p id=\"p1\">onXYe</p>"},
      {"tx.insertNode(t1, 1, document.createElement('i'))[1]", "1", nullptr},
      {"tx.insertNode(p1, 1, document.createElement('i'))[1]", "1", "<p id=\"p1\">one<i></i></p>"},
      {"tx.deleteRange(t1, 3, t1, 1)[1]", "1", "<p id=\"p1\">o</p>"},
      {"tx.setText(p1, '') + ' ' + tx.setText(p1, '')", "true true", "<p id=\"p1\"></p>"},
      {"tx.setText(t1, 'new')", "true", "<p id=\"p1\">new</p>"},
      {"tx.setInnerHTML(p1, '<u>u</u>')[1]", "0", "<p id=\"p1\"><u>u</u></p>"},
      {"tx.split(t1, 1, ed)[1]", "1", "<p id=\"p1\">o</p><p>ne</p>"},
      {"tx.wrap(t1, 1, t1, 2, document.createElement('em')).length", "4", "<p id=\"p1\">o<em>n</em>e</p>"},
      {"tx.unwrap(p2.lastChild).length", "4", "<p id=\"p2\">two bold</p>"},
      {"tx.removeAttribute(p1, 'id')", "true", "<p>one</p>"},
      {"String(tx.lastPosition)", "undefined", nullptr},
      {"tx.setText(null, 'x')", "TypeError: invalid node", nullptr},
      {"tx.setText(out, 'x')", "TypeError: invalid node", nullptr},
      {"tx.setAttribute(out, 'class', 'x')", "TypeError: invalid node", nullptr},
      {"tx.setAttribute(p1, '', 'x')", "TypeError: invalid name", nullptr},
      {"tx.setTag(ed, 'h1')", "TypeError: invalid node", nullptr},
      {"tx.unwrap(ed)", "TypeError: invalid node", nullptr},
      {"tx.deleteNode(out.firstChild)", "TypeError: invalid node", nullptr},
      {"tx.insertText(t1, 4, 'x')", "TypeError: invalid insertion position", nullptr},
      {"tx.insertText(t1, -1, 'x')", "TypeError: invalid insertion position", nullptr},
      {"tx.insertText(document.createTextNode('a'), 0, 'x')", "TypeError: invalid insertion position", nullptr},
      {"tx.insertHTML(out, 0, '<b>x</b>')", "TypeError: invalid insertion position", nullptr},
      {"tx.setInnerHTML(3, 'x')", "TypeError: invalid insertion position", nullptr},
      {"tx.insertNode(p1, 0, p1)", "TypeError: invalid insert position", nullptr},
      {"tx.insertNode(t1, 0, ed)", "TypeError: invalid insert position", nullptr},
      {"tx.insertNode(p1, 0, p2)", "TypeError: invalid node", nullptr},
      {"tx.insertNode(p1, 0, 'text')", "TypeError: invalid node", nullptr},
      {"tx.insertNode(p1, 9, document.createElement('i'))", "TypeError: invalid insert position", nullptr},
      {"tx.deleteRange(t1, 0, out, 0)", "TypeError: invalid range", nullptr},
      {"tx.wrap(t1, 0, document.createElement('x'), 0, document.createElement('em'))", "TypeError: invalid range", nullptr},
      {"tx.wrap(t1, 0, t1, 1, p2)", "TypeError: invalid node", nullptr},
      {"tx.split(t1, 0x80000000, p1)", "TypeError: invalid split position", nullptr},
      {"tx.split(t1, 1, p2)", "TypeError: invalid split position", nullptr},
  };
  for (const method_case& c : cases) {
    EXPECT_EQ(in_update(c.call), c.result) << c.call;
    // The expected markup is only the part the call touches, so it is searched for; null demands
    // that the whole content is unchanged.
    if (c.content)
      EXPECT_NE(content().find(c.content), std::string::npos) << c.call << " gave " << content();
    else
      EXPECT_EQ(content(), before) << c.call;
    // A refused call leaves no step even though the update around it commits.
    EXPECT_EQ(steps(), c.content ? 1u : 0u) << c.call;
    back_to_start();
    EXPECT_EQ(content(), before) << c.call << " undone";
  }
}

// The page's variable "kept" carries the transaction out of its callback; the nodes passed are
// still in the editor, so the refusals come from the ended update and not from the arguments.
TEST_F(RichtextTransaction, ATransactionKeptPastItsUpdateRefusesEveryCall) {
  EXPECT_EQ(eval("String(ed.richtext.update(tx => { kept = tx; return true; }))"), "true");
  // Each pair is a call and its message without the "TypeError: " that the loop puts in front.
  const char* calls[][2] = {
      {"kept.insertText(t1, 0, 'x')", "invalid insertion position"},
      {"kept.insertHTML(t1, 0, '<b>x</b>')", "invalid insertion position"},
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
  // Reading the property does not throw as the methods do.
  EXPECT_EQ(eval("String(kept.lastPosition)"), "undefined");
  // Kept by a throwing and a falsy callback too, then called once they ended.
  EXPECT_EQ(eval("tryIt(() => ed.richtext.update(tx => { kept = tx; tx.insertText(t1, 0, 'a'); throw new Error('x'); }))"), "Error: x");
  EXPECT_EQ(eval("tryIt(() => kept.insertText(t1, 0, 'x'))"), "TypeError: invalid insertion position");
  // Two references to one transaction in an array, so that it outlives the update by more than one
  // count.
  EXPECT_EQ(eval("ed.richtext.update(tx => { kept = [tx, tx]; return false; })"), "false");
  EXPECT_EQ(eval("tryIt(() => kept[1].setText(t1, 'x'))"), "TypeError: invalid node");
  EXPECT_EQ(content(), before);
  EXPECT_EQ(steps(), 0u);
}

TEST_F(RichtextTransaction, ANestedUpdateRecordsIntoTheOuterOne) {
  // The three gaps take the inner answer, the same answer as the outer callback should see it, and
  // the outer answer. The letters go in at 0 in the order a, b, c, so a committed update reads
  // "cbaone". The joined check also demands that updating() is true both before and after the
  // inner update.
  const char* nested =
      "String(ed.richtext.update(tx => { tx.insertText(t1, 0, 'a'); const was = updating();"
      " const inner = ed.richtext.update(tx2 => { tx2.insertText(t1, 0, 'b'); return %s; });"
      " tx.insertText(t1, 0, 'c'); return [was, inner, updating()].join() === 'true,%s,true' && %s; }))"
      " + ' ' + updating() + ' ' + ed.innerHTML";
  // snprintf cuts text that does not fit, so the array must stay larger than the filled template.
  char source[640];
  std::snprintf(source, sizeof source, nested, "true", "true", "false");
  EXPECT_EQ(eval(source), "false false " + before) << "the outer falsy end undoes the inner update too";
  EXPECT_EQ(steps(), 0u);
  // The inner update answers false here, yet its 'b' must remain in the content.
  std::snprintf(source, sizeof source, nested, "false", "false", "true");
  EXPECT_EQ(eval(source), "true false <p id=\"p1\">cbaone</p><p id=\"p2\">two <b>bold</b></p>")
      << "an inner falsy end leaves the ending to the outer one";
  EXPECT_EQ(steps(), 1u) << "one step for both";
  editor->history.undo(w.ptr());
  EXPECT_EQ(content(), before);
  back_to_start();
  // The outer callback does not catch the inner error, so it never reaches its return true and the
  // outer update is undone.
  EXPECT_EQ(eval("tryIt(() => ed.richtext.update(tx => { ed.richtext.update(() => { throw new Error('inner'); }); return true; }))"),
            "Error: inner") << "an inner exception passes through the outer update";
  // The updating state must also be cleared when an exception ends the update.
  EXPECT_EQ(eval("updating()"), "false");
  EXPECT_EQ(steps(), 0u);
}

TEST_F(RichtextTransaction, InsertedMarkupIsImportedAsAPaste) {
  // Inline markup stays inside the paragraph, and the answered offset is the 1 it was inserted at.
  EXPECT_EQ(in_update("tx.insertHTML(t1, 1, '<i>x</i>y')[1]"), "1");
  EXPECT_EQ(content(), "<p id=\"p1\">o<i>x</i>yne</p><p id=\"p2\">two <b>bold</b></p>");
  back_to_start();
  EXPECT_EQ(in_update("typeof tx.insertHTML(t1, 1, '<p>a</p><p class=k>b</p>')"), "object");
  EXPECT_EQ(content(), "<p id=\"p1\">o</p><p>a</p><p class=\"k\">b</p><p>ne</p><p id=\"p2\">two <b>bold</b></p>")
      << "blocks split the paragraph, as a paste does";
  back_to_start();
  // The fragment between the two markers is empty, so there is nothing to insert: no position is
  // answered and the content stays as it was.
  EXPECT_EQ(in_update("String(tx.insertHTML(t1, 1, '<!--StartFragment--><!--EndFragment-->'))"), "undefined");
  EXPECT_EQ(content(), before);
}

// The depth exercises import, output and undo on one long chain of nested elements.
TEST_F(RichtextTransaction, MarkupTenThousandLevelsDeepGoesInAndOutAsOneStep) {
  EXPECT_EQ(eval("ed.richtext.update(tx => tx.insertHTML(t1, 1, '<span>'.repeat(10000) + 'deep') !== undefined)"), "true");
  EXPECT_EQ(steps(), 1u);
  // The opening tags alone take 10000 times 6, or 60000 characters, so a longer source shows that
  // the nesting was written out in full.
  EXPECT_EQ(eval("ed.richtext.contentToSource()[0].length > 60000"), "true");
  editor->history.undo(w.ptr());
  EXPECT_EQ(content(), before);
}

TEST_F(RichtextTransaction, ThePlainEditorUpdatesAsOneStepToo) {
  html::element* pt = w->get_document()->find_by_id(u"pt");
  auto* plain = new html::behavior::plaintext_ctl();
  pt->attach_behavior(w.ptr(), plain);
  eval("var pt = document.getElementById('pt'); pt.plaintext.content = 'ab'");
  // Setting the content is not to count as a step of the update that follows.
  plain->history.reset_history(w.ptr());
  // insertText answers a position, which is truthy, so the && true makes the callback commit.
  EXPECT_EQ(eval("pt.plaintext.update(tx => tx.insertText(pt.firstChild.firstChild, 1, 'X') && true, 'plain')"), "true");
  EXPECT_EQ(eval("pt.plaintext.content"), "aXb");
  ASSERT_EQ(plain->history.undo_stack.length(), 1u);
  plain->history.undo(w.ptr());
  EXPECT_EQ(eval("pt.plaintext.content"), "ab");
  // null is falsy, so the inserted 'Y' is taken back and the next line still reads "ab".
  EXPECT_EQ(eval("pt.plaintext.update(tx => { tx.insertText(pt.firstChild.firstChild, 0, 'Y'); return null; })"), "false");
  EXPECT_EQ(eval("pt.plaintext.content + ' ' + String(pt.plaintext.update('no function'))"), "ab undefined");
  // A range over lines goes as the editor deletes it, line by line: undo gives every line back
  // in its place.
  eval("pt.plaintext.content = ['one', 'two', 'three']");
  plain->history.reset_history(w.ptr());
  // The range runs from offset 1 of "one" to offset 2 of "three": "o" and "ree" remain and join as
  // "oree", while the middle line goes entirely.
  EXPECT_EQ(eval("pt.plaintext.update(tx => { const [a, b] = [pt.children[0], pt.children[2]];"
                 " tx.deleteRange(a.firstChild, 1, b.firstChild, 2); return true; })"),
            "true");
  EXPECT_EQ(eval("pt.plaintext.content"), "oree");
  plain->history.undo(w.ptr());
  // Content set as an array of lines reads back as one string joined by CR LF.
  EXPECT_EQ(eval("pt.plaintext.content"), "one\r\ntwo\r\nthree");
  plain->history.redo(w.ptr());
  EXPECT_EQ(eval("pt.plaintext.content"), "oree");
}

}  // namespace
