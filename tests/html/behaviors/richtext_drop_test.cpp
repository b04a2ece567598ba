// Drops on the rich-text editor: the drop caret while a drag moves over it, data dropped as a
// paste at the pointer, no drop onto the dragged selection, the kinds each editor takes (the
// plain one text only), and nothing for a read-only editor.
#include <gtest/gtest.h>

#include <string>

#include "html/view/clipboard.h"
#include "html/view/clipboard_data.h"
#include "html/view/event_exchange.h"
#include "richtext_page.h"

namespace {

using controls_test::markup_of;
using controls_test::richtext_page;
using html::event_exchange;

// The view point of a caret position: its caret box's middle.
gool::point point_of(richtext_page& p, const html::bookmark& b) {
  // The layout has to be current before the caret box is read, since the box is measured in it.
  // The result is the box's left edge and the middle of its height, which lies inside the line and
  // so leads back to the same caret position.
  p.v()->update(false);
  gool::rect r = b.caret_rect(p.v());
  return {r.left, (r.top + r.bottom) / 2};
}

tool::handle<html::clipboard::data> text_data(const char16_t* text) {
  tool::handle<html::clipboard::data> d(new html::clipboard::data());
  d->add_item(new html::clipboard::text_item(tool::ustring(text)));
  return d;
}

// Hands one drag event straight to the editor's handler, without the view's own drag handling. A
// null `source` stands for a drag that did not start in this page's editor. The handler's answer
// and the refusal are separate results: the answer is returned, the refusal goes out through
// `refused`.
bool exchange(richtext_page& p, int code, gool::point at, html::clipboard::data* d, html::element* source = nullptr,
              int32_t operation = 1, bool* refused = nullptr) {
  event_exchange ev(p.root(), code);
  ev.view_position = at;
  ev.exchanged = d;
  ev.drag_source = source;
  ev.operation = operation;
  const bool answer = p.editor->on_exchange(p.v(), p.root(), ev);
  // Read only after the handler has run, since the handler is what marks the event as refused.
  if (refused) *refused = ev.is_refused();
  return answer;
}

TEST(RichtextDrop, TextDroppedAtThePointer) {
  richtext_page p("<p>abcd</p>");
  // Offset 2 of "abcd" gives the point between "b" and "c". It is worked out once, which holds
  // because the text does not change until the drop.
  const gool::point at = point_of(p, p.in({0, 0}, 2));
  tool::handle<html::clipboard::data> d = text_data(u"XY");
  EXPECT_TRUE(exchange(p, event_exchange::drag_enter, at, d.ptr()));
  EXPECT_TRUE(exchange(p, event_exchange::drag_over, at, d.ptr()));
  EXPECT_TRUE(p.editor->get_selection_ctx()->alt_caret.is_valid()) << "the drop caret shows";
  EXPECT_TRUE(exchange(p, event_exchange::drag_leave, at, d.ptr()));
  EXPECT_FALSE(p.editor->get_selection_ctx()->alt_caret.is_valid()) << "and goes with the drag";
  // The drop comes after a leave that removed the drop caret, so the place must be found from the
  // event's own position and not from a caret kept since the last move.
  EXPECT_TRUE(exchange(p, event_exchange::drop, at, d.ptr()));
  EXPECT_EQ(markup_of(p.root()), "<p>abXYcd</p>");
  EXPECT_FALSE(p.editor->get_selection_ctx()->alt_caret.is_valid());
  ASSERT_EQ(p.editor->history.undo_stack.length(), 1u);
  p.editor->history.undo(p.v());
  EXPECT_EQ(markup_of(p.root()), "<p>abcd</p>");
}

TEST(RichtextDrop, NotOntoTheDraggedSelection) {
  richtext_page p("<p>abcdef</p>");
  // Anchor 1 and caret 5 select "bcde", and the point at offset 3 lies inside it.
  p.editor->select(p.v(), p.in({0, 0}, 5), p.in({0, 0}, 1));
  const gool::point inside = point_of(p, p.in({0, 0}, 3));
  tool::handle<html::clipboard::data> d = text_data(u"bcde");
  // The source is the editor's own element here, and that is what makes the point forbidden. The
  // last call in this test uses the same point and data with no source and is accepted.
  EXPECT_FALSE(exchange(p, event_exchange::drag_over, inside, d.ptr(), p.root(), 2));
  EXPECT_FALSE(p.editor->get_selection_ctx()->alt_caret.is_valid());
  EXPECT_FALSE(exchange(p, event_exchange::drop, inside, d.ptr(), p.root(), 2));
  EXPECT_EQ(markup_of(p.root()), "<p>abcdef</p>");
  EXPECT_TRUE(exchange(p, event_exchange::drag_over, inside, d.ptr(), nullptr, 1)) << "another element's drag may drop there";
}

TEST(RichtextDrop, KindsTaken) {
  struct kind_case {
    const char* name;
    html::clipboard::item* item;
    bool rich_refuses, plain_refuses;
  };
  // The file item is built from this list, so the list is filled before the table below creates
  // its items.
  tool::array<tool::ustring> paths;
  paths.push(tool::ustring(u"/tmp/a"));
  const kind_case cases[] = {
      {"text", new html::clipboard::text_item(tool::ustring(u"t")), false, false},
      {"HTML", new html::clipboard::html_item("<b>x</b>", ""), false, true},
      {"an image", new html::clipboard::image_item(nullptr), false, true},
      {"files", new html::clipboard::file_item(paths), true, true},
  };
  for (const kind_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each item is added to one data object, which both editors then share; the item itself is
    // created once per row and must not be added a second time.
    tool::handle<html::clipboard::data> d(new html::clipboard::data());
    d->add_item(c.item);
    for (bool plain : {false, true}) {
      richtext_page p("<p>ab</p>");
      if (plain) p.swap_editor(new controls_test::plain_text_editor());
      bool refused = false;
      // The handler answers true even for a kind it refuses. Whether the data is taken shows only
      // in the refusal mark, so both must be checked.
      EXPECT_TRUE(exchange(p, event_exchange::drag_accept, {}, d.ptr(), nullptr, 1, &refused));
      EXPECT_EQ(refused, plain ? c.plain_refuses : c.rich_refuses) << (plain ? "plain" : "rich");
    }
  }
}

TEST(RichtextDrop, ReadOnlyTakesNone) {
  richtext_page p("<p>ab</p>", "readonly");
  tool::handle<html::clipboard::data> d = text_data(u"X");
  const gool::point at = point_of(p, p.in({0, 0}, 1));
  // A read-only editor answers false, leaving the event unhandled, unlike the refusal of a kind,
  // which is answered with true.
  for (int code : {event_exchange::drag_enter, event_exchange::drag_over, event_exchange::drop})
    EXPECT_FALSE(exchange(p, code, at, d.ptr())) << code;
  EXPECT_EQ(markup_of(p.root()), "<p>ab</p>");
}

// A selection dragged and dropped elsewhere in its own editor with the move effect leaves its
// place: dropped before it or after it, as the selection's data (HTML and text) or as text alone
// (what the plain editor drags), in one undo step.
TEST(RichtextDrop, AMoveWithinTheEditorTakesTheSelectionAway) {
  struct move_case {
    const char* name;
    int drop_at;
    bool text_only;
    const char* moved;
  };
  // `drop_at` counts in the text before anything is removed. For 5, the point lies between "e" and
  // "f" of "abcdef"; taking "bc" away leaves "adef" and shifts that point to 3, giving "ade" +
  // "bc" + "f". For 0 the removal lies behind the point and shifts nothing, giving "bc" + "adef".
  const move_case cases[] = {
      {"after the selection", 5, false, "<p>adebcf</p>"},
      {"before it", 0, false, "<p>bcadef</p>"},
      {"after it, as text", 5, true, "<p>adebcf</p>"},
      {"before it, as text", 0, true, "<p>bcadef</p>"},
  };
  for (const move_case& c : cases) {
    SCOPED_TRACE(c.name);
    richtext_page p("<p>abcdef</p>");
    p.editor->select(p.v(), p.in({0, 0}, 3), p.in({0, 0}, 1));
    // The data is made from the live selection, so it must be built after `select` and before the
    // drop changes the content.
    tool::handle<html::clipboard::data> d =
        c.text_only ? text_data(u"bc") : html::clipboard::selection_data(p.root(), *p.editor->get_selection_ctx());
    const gool::point at = point_of(p, p.in({0, 0}, c.drop_at));
    ASSERT_TRUE(exchange(p, event_exchange::drop, at, d.ptr(), p.root(), 2));
    EXPECT_EQ(markup_of(p.root()), c.moved);
    // Removal and insertion must share one step; with two, the single undo below would bring back
    // only half of the move.
    ASSERT_EQ(p.editor->history.undo_stack.length(), 1u);
    p.editor->history.undo(p.v());
    EXPECT_EQ(markup_of(p.root()), "<p>abcdef</p>");
    p.editor->history.redo(p.v());
    EXPECT_EQ(markup_of(p.root()), c.moved);
  }
}

}  // namespace
