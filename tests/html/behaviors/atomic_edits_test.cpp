// The atomic edits, one table over their kinds: each edit's tree, undo giving back the starting
// tree exactly and redo the edited one; the caret an edit leaves; and edits refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editing_page.h"
#include "richtext_page.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "tool/exception.h"

namespace {

using controls_test::editing_page;
using html::behavior::action;
using html::behavior::change_attr;
using html::behavior::delete_node;
using html::behavior::delete_node_and_empty_ancestors;
using html::behavior::delete_nodes_range;
using html::behavior::delete_text_range;
using html::behavior::insert_node;
using html::behavior::insert_nodes;
using html::behavior::insert_text;
using html::behavior::morph_element;
using html::behavior::remove_char_backward;
using html::behavior::remove_char_forward;
using html::behavior::replace_text;
using html::behavior::split_node;
using html::behavior::split_up_to_element;
using html::behavior::unwrap_element;
using html::behavior::wrap_nodes;
using html::bookmark;
using html::element;
using html::node_handle;

// An unchecked cast: the caller must know that the path names an element, since a text node here
// would be undefined behaviour.
element* as_element(html::node* n) { return static_cast<element*>(n); }

// Typing one key at a time at the caret: a key continues the run of the last insertion while
// that is the newest atomic action, as the editor's typing does.
void type_keys(editing_page& p, action* a, bookmark& at, std::u16string keys) {
  // The view made below points at the loop's own copy of the key, which lives for this pass only.
  for (char16_t k : keys) {
    tool::wchars one(&k, 1);
    // The kind is tested before the cast, and append may still refuse, in which case the key
    // starts an insertion of its own. In the "a   b" case the newest action is at first a
    // deletion, so "a" takes the second way.
    if (!(a->atoms && a->atoms->is_insert_text() && static_cast<insert_text*>(a->atoms.ptr())->append(p.v(), p.ctx, a, at, one)))
      insert_text::exec(p.v(), p.ctx, a, at, one);
  }
}

// One row of the table. The edit's answer is compared with caret, so a row without a caret expects
// "", and words such as "none" or "no" make the comparison fail when the operation did not
// succeed.
struct atomic_case {
  const char* name;
  const char* content;
  // Runs the edit and answers the caret it leaves as text ("" when it leaves none).
  std::function<std::string(editing_page&, action*)> edit;
  const char* edited;
  const char* caret = "";
};

// Writes a position as the first line of its node's dump, the offset, and " after" when the flag
// is set: "\"ad\" 1" for a text, "div id=\"r\" 1" for an element, whose children's lines are cut
// off. Validity is asked first because an invalid bookmark may have no node to dump.
std::string caret_of(editing_page& p, const bookmark& b) {
  if (!b.is_valid()) return "invalid";
  std::string out = edit_dump(b.target.ptr());
  out = out.substr(0, out.find('\n'));
  return out + " " + std::to_string(b.pos) + (b.after ? " after" : "");
}

// Paths inside a row are read when their line runs, so they name places in the tree as the row's
// earlier edits left it. Rows do not affect each other: each gets its own page.
const atomic_case atomic_cases[] = {
    {"split text", "<p>one</p>",
     [](editing_page& p, action* a) { return split_node::exec(p.v(), a, p.node_at({0, 0}), 1, false) ? "" : "none"; },
     "div id=\"r\"\n  p\n    \"o\"\n    \"ne\"\n"},
    {"split of an implied body section, which makes a P", "<table><tr><td>1</td></tr><tr><td>2</td></tr></table>",
     [](editing_page& p, action* a) { return split_node::exec(p.v(), a, p.node_at({0, 0}), 1, false) ? "" : "none"; },
     "div id=\"r\"\n  table\n    tbody\n      tr\n        td\n          \"1\"\n    p\n      tr\n        td\n          \"2\"\n"},
    {"split up to the paragraph", "<p title=t><b>ab</b>c</p>",
     [](editing_page& p, action* a) {
       // Both bookmarks are updated by the split. The first goes from inside "ab" to the root,
       // offset 1, between the two paragraphs; the second stays on "c", which has moved into the
       // new paragraph. Nine characters of the returned element's dump are enough to show that it
       // is a P with the title copied.
       bookmark at{p.node_at({0, 0, 0}), 1, false}, tracked{p.node_at({0, 1}), 0, false};
       element* second = split_up_to_element(p.v(), p.ctx, a, at, as_element(p.node_at({0})), tracked);
       return caret_of(p, at) + " / " + caret_of(p, tracked) + " / " + edit_dump(second).substr(0, 9);
     },
     "div id=\"r\"\n  p title=\"t\"\n    b\n      \"a\"\n  p title=\"t\"\n    b\n      \"b\"\n    \"c\"\n",
     "div id=\"r\" 1 / \"c\" 0 / p title=\""},
    {"wrap", "<p>a</p><p>b</p><p>c</p>",
     [](editing_page& p, action* a) {
       // The range given below is half open: 0 to 2 wraps the paragraphs a and b and leaves c
       // outside. The attributes go on the new DIV.
       html::attribute_list attrs;
       attrs.set(html::attribute_id_of_cstr("class"), tool::ustring(u"w"));
       wrap_nodes::exec_clone(p.v(), p.ctx, a, p.root(), 0, 2, html::tag::id_div, attrs);
       return "";
     },
     "div id=\"r\"\n  div class=\"w\"\n    p\n      \"a\"\n    p\n      \"b\"\n  p\n    \"c\"\n"},
    {"unwrap", "<p>x<b>y<i>z</i></b></p>",
     [](editing_page& p, action* a) {
       // The two positions enclose the content set free: before "y" and after the "z" inside the
       // I. The texts "x" and "y" become neighbours but are not joined.
       auto [first, last] = unwrap_element::exec(p.v(), a, as_element(p.node_at({0, 1})));
       return caret_of(p, first) + " / " + caret_of(p, last);
     },
     "div id=\"r\"\n  p\n    \"x\"\n    \"y\"\n    i\n      \"z\"\n", "\"y\" 0 / \"z\" 0 after"},
    {"morph a div holding a list", "<div>t<ul><li>i</li></ul>u</div>",
     [](editing_page& p, action* a) { return morph_element::exec(p.v(), p.ctx, a, as_element(p.node_at({0})), html::tag::id_p) ? "" : "no"; },
     "div id=\"r\"\n  p\n    \"tu\"\n  ul\n    li\n      \"i\"\n"},
    {"attributes", "<p title=old lang=en>x</p>",
     [](editing_page& p, action* a) {
       // A replaced value, a new attribute and a removed one in a single chain. The dump lists
       // attributes in order, so undo must give back "old" and also put lang behind title again.
       change_attr::exec_set(p.v(), as_element(p.node_at({0})), a, "title", u"new");
       change_attr::exec_set(p.v(), as_element(p.node_at({0})), a, "dir", u"rtl");
       change_attr::exec_remove(p.v(), as_element(p.node_at({0})), a, "lang");
       return "";
     },
     "div id=\"r\"\n  p title=\"new\" dir=\"rtl\"\n    \"x\"\n"},
    {"attributes removed come back in their places", "<p title=t lang=en dir=ltr>x</p>",
     [](editing_page& p, action* a) {
       // Once title has gone, lang is first in the list. A place counted at that moment holds only
       // while title is missing, so undo has to put back lang before title to reach title, lang,
       // dir.
       change_attr::exec_remove(p.v(), as_element(p.node_at({0})), a, "title");
       change_attr::exec_remove(p.v(), as_element(p.node_at({0})), a, "lang");
       return "";
     },
     "div id=\"r\"\n  p dir=\"ltr\"\n    \"x\"\n"},
    {"a, three spaces and b typed singly", "<p>x</p>",
     [](editing_page& p, action* a) {
       // An end of -1 means the end of the text. The emptied text node stays in the paragraph,
       // which is why the next line can still place the caret in it.
       delete_text_range::exec(p.v(), p.ctx, a, p.node_at({0, 0}), 0, -1);
       bookmark at{p.node_at({0, 0}), 0, false};
       // Plain spaces in a row would collapse when shown, so the middle one of the three is kept
       // as a no-break space. The result has five units, and the caret stands after unit 4, the
       // "b".
       type_keys(p, a, at, u"a   b");
       return caret_of(p, at);
     },
     "div id=\"r\"\n  p\n    \"a \\u00a0 b\"\n", "\"a \\u00a0 b\" 4 after"},
    {"a trailing space", "<p>x</p>",
     [](editing_page& p, action* a) {
       // A space typed at the very end is stored as a no-break space, or it would not show. The
       // "b" typed next makes it an inner space, and it turns back into a plain one. The answer
       // holds both states, the first as a dump with its line end.
       bookmark at{p.node_at({0, 0}), 0, true};
       type_keys(p, a, at, u" ");
       std::string spaced = edit_dump(p.node_at({0, 0}));
       type_keys(p, a, at, u"b");
       return spaced + caret_of(p, at);
     },
     "div id=\"r\"\n  p\n    \"x b\"\n", "\"x\\u00a0\"\n\"x b\" 2 after"},
    {"backspace over word, two spaces and x", "<p>word  x</p>",
     [](editing_page& p, action* a) { return caret_of(p, remove_char_backward::exec(p.v(), p.ctx, a, p.node_at({0, 0}), 6, 7)); },
     "div id=\"r\"\n  p\n    \"word\\u00a0\"\n", "\"word\\u00a0\" 4 after"},
    {"delete forward", "<p>abc</p>",
     [](editing_page& p, action* a) { return caret_of(p, remove_char_forward::exec(p.v(), p.ctx, a, p.node_at({0, 0}), 1, 2)); },
     "div id=\"r\"\n  p\n    \"ac\"\n", "\"ac\" 1"},
    {"the only character, blank parents climbed to a block", "<p><b><i>x</i></b></p><p>y</p>",
     [](editing_page& p, action* a) { return caret_of(p, remove_char_forward::exec(p.v(), p.ctx, a, p.node_at({0, 0, 0, 0}), 0, 1)); },
     "div id=\"r\"\n  p\n    \"\"\n  p\n    \"y\"\n", "\"\" 0"},
    {"an inline element between two texts", "<p>ab<img>cd</p>",
     [](editing_page& p, action* a) { return caret_of(p, delete_node::exec(p.v(), p.ctx, a, p.node_at({0, 1}))); },
     "div id=\"r\"\n  p\n    \"abcd\"\n", "\"abcd\" 2"},
    // Edits of one chain that name a node a later edit joins away or splits off: undo puts
    // back the node itself and redo makes the same one again.
    {"a text inserted, then joined by a deletion", "<p>ab<i>c</i></p>",
     [](editing_page& p, action* a) {
       bookmark at{p.node_at({0, 1}), 0, true};
       insert_text::exec(p.v(), p.ctx, a, at, u"d");
       return caret_of(p, delete_node::exec(p.v(), p.ctx, a, p.node_at({0, 1})));
     },
     "div id=\"r\"\n  p\n    \"abd\"\n", "\"abd\" 2"},
    {"a split, then typing into its second half", "<p>abc</p>",
     [](editing_page& p, action* a) {
       // The handle names the new node "bc", and the insertion is recorded against that node. Redo
       // of the split therefore has to bring back this very node; with a fresh copy, the redone
       // "x" would go into a text outside the tree.
       node_handle tail = split_node::exec(p.v(), a, p.node_at({0, 0}), 1, false);
       bookmark at{tail, 0, true};
       insert_text::exec(p.v(), p.ctx, a, at, u"x");
       return caret_of(p, at);
     },
     "div id=\"r\"\n  p\n    \"a\"\n    \"bxc\"\n", "\"bxc\" 1 after"},
    {"text at a position past the end", "<p>q</p>",
     [](editing_page& p, action* a) {
       // The only unit of "q" is number 0, so offset 1 with the after flag lies beyond the end.
       // The insertion goes to the end of the text instead of failing.
       bookmark at{p.node_at({0, 0}), 1, true};
       insert_text::exec(p.v(), p.ctx, a, at, u"r");
       return caret_of(p, at);
     },
     "div id=\"r\"\n  p\n    \"qr\"\n", "\"qr\" 1 after"},
    {"text after an image", "<p><img></p>",
     [](editing_page& p, action* a) {
       // An image holds no text, so the insertion makes a text node behind it and moves the
       // bookmark there, after unit 0 of "t".
       bookmark at{p.node_at({0, 0}), 0, true};
       insert_text::exec(p.v(), p.ctx, a, at, u"t");
       return caret_of(p, at);
     },
     "div id=\"r\"\n  p\n    img\n    \"t\"\n", "\"t\" 0 after"},
    {"text before a lone br", "<p><br></p>",
     [](editing_page& p, action* a) {
       // The BR is alone in its paragraph and gives way to the text; undo has to bring it back
       // along with removing the "t".
       bookmark at{p.node_at({0, 0}), 0, false};
       insert_text::exec(p.v(), p.ctx, a, at, u"t");
       return caret_of(p, at);
     },
     "div id=\"r\"\n  p\n    \"t\"\n", "\"t\" 0 after"},
    {"replace text", "<p>abc</p>",
     [](editing_page& p, action* a) { return replace_text::exec(p.v(), a, p.node_at({0, 0}), u"xyz") ? "" : "no"; },
     "div id=\"r\"\n  p\n    \"xyz\"\n"},
    {"insert nodes", "<p>a</p>",
     [](editing_page& p, action* a) {
       // Index 1 equals the root's child count here, so the HR is appended. The pair then goes in
       // at index 0 of the paragraph, in array order and ahead of "a".
       insert_node::exec(p.v(), p.ctx, a, p.root(), 1, node_handle(new html::element(html::tag::id_hr)));
       node_handle two[] = {node_handle(new html::text(u"b")), node_handle(new html::element(html::tag::id_br))};
       insert_nodes::exec(p.v(), p.ctx, a, as_element(p.node_at({0})), 0, tool::slice<node_handle>(two, 2));
       return "";
     },
     "div id=\"r\"\n  p\n    \"b\"\n    br\n    \"a\"\n  hr\n"},
    {"delete a text range and a run of nodes", "<p>abcd</p><hr><p>e</p><p>f</p>",
     [](editing_page& p, action* a) {
       // Both ranges exclude their end: units 1 to 3 of "abcd" are "bc", and children 1 to 3 of
       // the root are the HR and the paragraph e. The second caret is the root at offset 1, where
       // the run stood.
       std::string caret = caret_of(p, delete_text_range::exec(p.v(), p.ctx, a, p.node_at({0, 0}), 1, 3));
       return caret + " / " + caret_of(p, delete_nodes_range::exec(p.v(), p.ctx, a, p.root(), 1, 3));
     },
     "div id=\"r\"\n  p\n    \"ad\"\n  p\n    \"f\"\n", "\"ad\" 1 / div id=\"r\" 1"},
};

// The texts either side of a deleted node join: a selection end in the second one moves with
// its characters into the first, rather than stay in a node out of the tree.
TEST(AtomicEdits, TheSelectionFollowsTextsJoinedByADeletion) {
  editing_page p("<p>ab<img>cd</p>");
  // The caret comes first and the anchor second. The caret, before "d" in the second text, moves
  // by the two units of "ab" from 1 to 3, while the anchor already stands in the text that
  // survives and keeps its offset.
  p.ctx.set_selection(p.v(), {p.node_at({0, 2}), 1, false}, {p.node_at({0, 0}), 1, false});
  ASSERT_TRUE(p.stack.run_edit_action(p.v(), u"edit", [&](action* a) { return delete_node::exec(p.v(), p.ctx, a, p.node_at({0, 1})).is_valid(); }));
  EXPECT_EQ(controls_test::position_text(p.ctx.caret), "\"abcd\" 3");
  EXPECT_EQ(controls_test::position_text(p.ctx.anchor), "\"abcd\" 1");
}

// Takes each row through the undo stack on a fresh page and compares whole dumps, so a text left
// split or an attribute out of order fails as well. Redo works from what the action recorded; the
// row's edit runs once.
TEST(AtomicEdits, ExecUndoRedo) {
  for (const atomic_case& c : atomic_cases) {
    SCOPED_TRACE(c.name);
    editing_page p(c.content);
    // The starting tree is dumped rather than taken from the row's markup, since parsing can add
    // to it, as with the implied TBODY of the table row.
    const std::string start = p.dump();
    std::string caret;
    // The lambda answers true whatever the edit did, so a failed operation shows in the caret and
    // the dump and not in this assertion.
    ASSERT_TRUE(p.stack.run_edit_action(p.v(), u"edit", [&](action* a) {
      caret = c.edit(p, a);
      return true;
    }));
    EXPECT_EQ(p.dump(), c.edited);
    EXPECT_EQ(caret, c.caret);
    ASSERT_TRUE(p.stack.undo(p.v()));
    EXPECT_EQ(p.dump(), start);
    ASSERT_TRUE(p.stack.redo(p.v()));
    EXPECT_EQ(p.dump(), c.edited);
  }
}

}  // namespace

namespace {

// Edits the operations refuse or fail: nothing changes and nothing escapes the stack.
TEST(AtomicEdits, RefusedAndFailedEdits) {
  // Rows run on "<p>ab</p>" and turn their outcome into text: a caret, or the message of the check
  // that failed.
  struct row {
    const char* name;
    std::function<std::string(editing_page&, action*)> edit;
    const char* answer;
  } rows[] = {
      {"the editing root deleted",
       [](editing_page& p, action* a) { return caret_of(p, delete_node_and_empty_ancestors(p.v(), p.ctx, a, p.root(), true)); },
       "invalid"},
      {"text at a detached node",
       [](editing_page& p, action* a) {
         // This text has no parent and so lies outside the editing root. The insertion must refuse
         // it, make the bookmark invalid and leave the "x" as it was.
         node_handle loose(new html::text(u"x"));
         bookmark at{loose, 0, false};
         bool done = insert_text::exec(p.v(), p.ctx, a, at, u"t");
         return std::string(done ? "inserted " : "refused ") + caret_of(p, at) + " " + edit_dump(loose.ptr());
       },
       "refused invalid \"x\"\n"},
      {"a range outside the text",
       [](editing_page& p, action* a) { return caret_of(p, remove_char_backward::exec(p.v(), p.ctx, a, p.node_at({0, 0}), 2, 9)); },
       "invalid"},
      {"a split where no level splits",
       [](editing_page& p, action* a) {
         // Offset 0 of the paragraph's first text has nothing before it at either level, so no new
         // element comes out of the climb and a check throws. It is caught inside the edit because
         // run_edit_action would turn it into a plain false and the message would be lost.
         bookmark at{p.node_at({0, 0}), 0, false}, tracked;
         try {
           split_up_to_element(p.v(), p.ctx, a, at, as_element(p.node_at({0})), tracked);
         } catch (const tool::exception& e) {
           return std::string(e.what());
         }
         return std::string("split");
       },
       "pn && pn->is_element()"},
      {"a join with no sibling",
       [](editing_page& p, action*) {
         // Calls the tree operation directly, with no action to record into. "ab" is the
         // paragraph's only child, so the check for a following text fails before anything
         // changes.
         try {
           p.node_at({0, 0})->merge_with_next_sibling(p.v());
         } catch (const tool::exception& e) {
           return std::string(e.what());
         }
         return std::string("joined");
       },
       "nn && nn->is_text()"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    editing_page p("<p>ab</p>");
    const std::string start = p.dump();
    std::string answer;
    // The result is not looked at: the edit answers true even where the operation refused. What
    // counts is that an action with nothing recorded is not pushed, which the empty stack below
    // confirms.
    p.stack.run_edit_action(p.v(), u"edit", [&](action* a) {
      answer = r.edit(p, a);
      return true;
    });
    EXPECT_EQ(answer, r.answer);
    EXPECT_EQ(p.dump(), start);
    EXPECT_TRUE(p.stack.undo_stack.is_empty());
  }
}

// 10,000 levels: the only character at the bottom deleted with every blank level above it, and
// a split through all of them, each undone and redone, without deep recursion. The edits run
// without the view: its own work on a removal climbs the ancestors, which at this depth would
// make the test quadratic.
TEST(AtomicEdits, DeepTrees) {
  std::string open, close;
  for (int i = 0; i < 10000; ++i) open += "<b>", close += "</b>";
  // "yz" stands beside the nested elements, so the paragraph is not blank once they have gone, and
  // the climb over blank parents ends there.
  editing_page p("<p>" + open + "x" + close + "yz</p>");
  // Walks down by first children in a loop to the text "x". The pointer is used again after undo
  // and redo, which works because undo puts back the same nodes and not copies.
  html::node* deepest = p.node_at({0});
  while (deepest->is_element()) deepest = as_element(deepest)->child(0).ptr();
  const std::string start = p.dump();
  ASSERT_TRUE(p.stack.run_edit_action(nullptr, u"delete character", [&](action* a) {
    return remove_char_forward::exec(nullptr, p.ctx, a, deepest, 0, 1).is_valid();
  }));
  EXPECT_EQ(p.dump(), "div id=\"r\"\n  p\n    \"yz\"\n");
  ASSERT_TRUE(p.stack.undo(nullptr));
  EXPECT_EQ(p.dump(), start);
  // This redo and undo run the deep removal a second time and leave the starting tree, with the
  // deepest text back in it for the split.
  ASSERT_TRUE(p.stack.redo(nullptr));
  ASSERT_TRUE(p.stack.undo(nullptr));
  ASSERT_TRUE(p.stack.run_edit_action(nullptr, u"split paragraph", [&](action* a) {
    // The position is after the only unit of "x", at the bottom, with "yz" still to follow in the
    // paragraph, so the split has content for both sides.
    bookmark at{deepest, 0, true}, tracked;
    return split_up_to_element(nullptr, p.ctx, a, at, as_element(p.node_at({0})), tracked) != nullptr;
  }));
  // The paragraph and its second half; the exact tree is compared after the undo.
  EXPECT_EQ(p.root()->child_count(), 2);
  ASSERT_TRUE(p.stack.undo(nullptr));
  EXPECT_EQ(p.dump(), start);
}

// Lone surrogates are units like any other: typed, kept, undone.
TEST(AtomicEdits, LoneSurrogates) {
  editing_page p("<p>ab</p>");
  const std::string start = p.dump();
  ASSERT_TRUE(p.stack.run_edit_action(p.v(), u"insert text", [&](action* a) {
    bookmark at{p.node_at({0, 0}), 0, true};
    // A high surrogate followed by "c" and a low one with nothing to pair with, so neither forms a
    // character. The array has no terminator, hence the explicit length of 3. The units go in
    // after "a", between the two letters.
    const char16_t lone[] = {0xD800, u'c', 0xDC00};
    return insert_text::exec(p.v(), p.ctx, a, at, tool::wchars(lone, 3));
  }));
  EXPECT_EQ(p.dump(), "div id=\"r\"\n  p\n    \"a\\ud800c\\udc00b\"\n");
  ASSERT_TRUE(p.stack.undo(p.v()));
  EXPECT_EQ(p.dump(), start);
}

}  // namespace

namespace {

// Two redone insertions and then a redone removal past them: the children after it keep their
// places.
TEST(AtomicEdits, RedoneRemovalAfterInsertions) {
  editing_page p("<p>a</p><p>b</p><p>c</p><p>d</p><p>e</p>");
  ASSERT_TRUE(p.stack.run_edit_action(nullptr, u"edit", [&](action* a) {
    // Both insertions use index 1, so the later BR ends up ahead of the HR: a, br, hr, b, c, d, e.
    insert_node::exec(nullptr, p.ctx, a, p.root(), 1, node_handle(new html::element(html::tag::id_hr)));
    return insert_node::exec(nullptr, p.ctx, a, p.root(), 1, node_handle(new html::element(html::tag::id_br)));
  }));
  // Child 4 is the paragraph c, counted with both insertions in place. As an action of its own it
  // is undone first and redone last; redone any earlier, the same index would name another
  // paragraph.
  ASSERT_TRUE(p.stack.run_edit_action(nullptr, u"edit", [&](action* a) { return delete_node::exec(nullptr, p.ctx, a, p.node_at({4})).is_valid(); }));
  const std::string edited = p.dump();
  ASSERT_TRUE(p.stack.undo(nullptr));
  ASSERT_TRUE(p.stack.undo(nullptr));
  // The index a node reports must agree with its real place after the undos, and again after the
  // redos below; a stale one would send a later removal to the wrong child.
  for (int32_t i = p.root()->child_count(); i-- > 0;) ASSERT_EQ(p.root()->child(i)->get_index(), i);
  ASSERT_TRUE(p.stack.redo(nullptr));
  ASSERT_TRUE(p.stack.redo(nullptr));
  for (int32_t i = 0; i < p.root()->child_count(); ++i) EXPECT_EQ(p.root()->child(i)->get_index(), i);
  EXPECT_EQ(p.dump(), edited);
}

}  // namespace
