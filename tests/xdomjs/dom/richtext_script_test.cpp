// The rich-text editor's script class on an element that carries the editor: the modified state
// after load, edit, undo and save, the editing root before and after content, and the content
// document.
#include <gtest/gtest.h>

#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/dom/element.h"
#include "xdomjs/script_window_fixture.h"

namespace {

using html::behavior::richtext_ctl;

// Opens a page whose script binds ed to the element, then attaches a new editor to that element,
// so a test can drive the same editor from C++ and from script.
class RichtextScript : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    open_page("<html><body><div id=ed><p id=p1>one</p></div><script>const ed = document.getElementById('ed');</script></body></html>");
    editor = new richtext_ctl();
    at(u"ed")->attach_behavior(w.ptr(), editor);
  }
  html::element* at(const char16_t* id) { return w->get_document()->find_by_id(id); }
  // Deletes the first character of the first text node of p1, "one" to "ne", as one undoable
  // action. The node is looked up on each call, so the edit can be repeated after an undo.
  bool edit() {
    return editor->history.run_edit_action(w.ptr(), u"delete range", [&](html::behavior::action* a) {
      return html::behavior::delete_text_range::exec(w.ptr(), *editor, a, at(u"p1")->children[0].ptr(), 0, 1).is_valid();
    });
  }
  richtext_ctl* editor = nullptr;
};

TEST_F(RichtextScript, IsModifiedFollowsLoadEditUndoAndSave) {
  editor->history.reset_history(w.ptr());
  EXPECT_EQ(eval("Asset.typeOf(ed.richtext) + ' ' + ed.richtext.isModified"), "richtext false");
  ASSERT_TRUE(edit());
  EXPECT_EQ(eval("ed.richtext.isModified"), "true");
  editor->history.undo(w.ptr());
  EXPECT_EQ(eval("ed.richtext.isModified"), "false");
  ASSERT_TRUE(edit());
  // The content stays edited here; the flag falls because the save moves the point it is measured
  // from.
  editor->history.mark_saved(w.ptr());
  EXPECT_EQ(eval("ed.richtext.isModified"), "false");
  EXPECT_EQ(eval("try { ed.richtext.isModified = true; 'set' } catch (e) { 'refused' }"), "refused") << "read only";
  EXPECT_EQ(eval("ed.richtext.isModified"), "false");
}

TEST_F(RichtextScript, BodyIsTheRootAndDocumentOnlyADocument) {
  expect_cases({
      {"ed.richtext.body === ed", "true"},
      {"String(ed.richtext.document)", "null"},
  });
  // Points the root at p1 by hand, so body must stop answering ed.
  editor->content_root = at(u"p1");
  EXPECT_EQ(eval("ed.richtext.body.id"), "p1") << "the content's root once there is one";
  // Lets go of p1 before the fixture takes the page down.
  editor->content_root.reset();
}

}  // namespace
