// The script classes of the built-in controls, reached through the element by the class's name
// as a page's scripts reach them: the editors' "textarea" and "edit" (the password's too) and the
// select list's "select", each member read, called or set from script.
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/builtin_behaviors.h"
#include "xdomjs/script_window_fixture.h"

namespace {

class ControlScriptClasses : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    html::register_builtin_behaviors();
    open_page(
        "<html><body><textarea id=notes>Hello</textarea><input id=name value='Ada Lovelace'>"
        "<input id=pin type=password value=secret>"
        "<select id=size as=integer><option value=1 id=one>One</option><option value=2 id=two>Two</option>"
        "<option value=3 id=three disabled>Three</option></select>"
        "<select id=word><option>one</option><option id=ten>10</option></select><p id=outside>p</p>"
        "<script>var log = [];"
        "for (const id of ['size', 'word']) document.getElementById(id).on('change', () => log.push(id + ' change'));"
        "const idOf = (e) => ['one', 'two', 'three', 'ten'].find((id) => document.getElementById(id) === e) ?? String(e);"
        "const notes = document.getElementById('notes'), name = document.getElementById('name'),"
        "  pin = document.getElementById('pin'),"
        "  size = document.getElementById('size'), word = document.getElementById('word');"
        "</script></body></html>",
        400, 300);
  }
};

TEST_F(ControlScriptClasses, TextAreaMembers) {
  expect_cases({
      {"Asset.typeOf(notes.textarea) + ' ' + notes.edit", "textarea undefined"},
      {"notes.textarea.selectRange(2, 100)", "true"},
      {"[notes.textarea.selectionStart, notes.textarea.selectionEnd, notes.textarea.selectionText].join()", "2,5,llo"},
      {"notes.textarea.selectRange(4, 1); [notes.textarea.selectionStart, notes.textarea.selectionText].join()", "1,ell"},
      {"notes.textarea.selectRange(-1, 3); [notes.textarea.selectionStart, notes.textarea.selectionEnd].join()", "0,0"},
      {"notes.textarea.removeText()", "false"},
      {"notes.textarea.selectAll() + ' ' + notes.textarea.selectionText", "true Hello"},
      {"notes.textarea.insertText('Hi') + ' ' + notes.value", "true Hi"},
      {"notes.textarea.selectRange(0, 0); notes.textarea.appendText(12) + ' ' + notes.value", "true Hi12"},
      {"notes.textarea.selectionStart", "4"},
      {"notes.textarea.selectRange(1, 3); notes.textarea.removeText() + ' ' + notes.value", "true H2"},
      {"notes.textarea.isStandalone", "undefined"},
      {"try { notes.textarea.selectionText = 'x' } catch (e) { 'refused' }", "refused"},
  });
}

// The edit's class adds "isStandalone"; the password's is the edit's, whose copy is refused.
TEST_F(ControlScriptClasses, EditAndPasswordMembers) {
  expect_cases({
      {"Asset.typeOf(name.edit) + ' ' + Asset.typeOf(pin.edit)", "edit edit"},
      {"name.edit.isStandalone", "false"},
      {"name.edit.isStandalone = 1; name.edit.isStandalone", "true"},
      {"name.edit.selectRange(0, 3) + ' ' + name.edit.selectionText", "true Ada"},
      {"name.edit.insertText('Augusta') + ' ' + name.value", "true Augusta Lovelace"},
      {"pin.edit.selectAll(); pin.edit.selectionEnd", "6"},
      {"pin.xcall('copy', false) + ' ' + pin.xcall('canCopy')", "false false"},
      {"pin.edit.appendText('!'); pin.value", "secret!"},
  });
}

// "currentOption" makes an option current and selected without "change"; null, and any
// element outside the list, leave no option selected or are refused.
TEST_F(ControlScriptClasses, SelectMembers) {
  html::element* two = w->get_document()->find_by_id(u"two");
  expect_cases({
      {"Asset.typeOf(size.select) + ' ' + (size.select.options === size)", "select true"},
      {"size.select.currentOption", "null"},
      {"size.select.currentOption = document.getElementById('two'); idOf(size.select.currentOption)", "two"},
      {"size.value + ' ' + log.length", "2 0"},
  });
  EXPECT_TRUE(two->has_state(html::state::current | html::state::checked));
  expect_cases({
      {"try { size.select.currentOption = document.getElementById('outside'); 'taken' } catch (e) { e.message }",
       "setting property 'currentOption'"},
      {"idOf(size.select.currentOption)", "two"},
      {"size.select.currentOption = null; size.select.currentOption + ' ' + size.value", "null undefined"},
      {"idOf(size.select.optionByValue(2)) + ' ' + idOf(size.select.optionByValue('1'))", "two one"},
      {"size.select.optionByValue(3) + ' ' + size.select.optionByValue() + ' ' + size.select.optionByValue(9)",
       "null null null"},
      {"idOf(word.select.optionByValue(10))", "ten"},
      {"log.length", "0"},
  });
  EXPECT_FALSE(two->has_state(html::state::checked));
}

// A control that left its element answers null for its list and no option by value.
TEST_F(ControlScriptClasses, DetachedSelectAnswersNull) {
  eval("var kept = size.select");
  w->get_document()->find_by_id(u"size")->detach_behavior_by_name(w.ptr(), tool::chars("select"));
  expect_cases({
      {"kept.options + ' ' + kept.optionByValue(1) + ' ' + kept.currentOption", "null null null"},
      {"try { kept.currentOption = null; 'taken' } catch (e) { 'refused' }", "refused"},
  });
}

}  // namespace
