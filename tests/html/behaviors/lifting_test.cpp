// Lifting list items, definition entries, quoted blocks and blocks one level up: each case's
// tree, undo giving back the starting tree exactly and redo the lifted one.
#include "html/behaviors/lifting.h"

#include <gtest/gtest.h>

#include <string>

#include "editing_page.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/tags.h"

namespace {

using controls_test::editing_page;
using html::element_handle;

// Runs small documents through the outdent and lift functions and compares the tree each leaves
// behind with a text form of it. In the table test the element with id x is the one lifted, inside
// one edit action whose callback reports whether anything moved; the result is then checked as a
// tree, as a node, and through undo and redo. The other test hands over nodes that stand in no
// document and expects a null handle, no recorded change and an empty undo stack.
enum class lift_kind { outdent, outdent_if_nested, lift_pre, lift_blockquote };

struct lift_case {
  const char* name;
  lift_kind kind;
  const char* content;
  const char* lifted;  // the root's children after it, "" when nothing was done
};

// The expected text gives tag, id and children, so p#x("b") is a p that kept id x and holds the
// text b. The nested case shows the most rules at once: i2 leaves the inner list, i1 stays behind
// in it, i3 follows i2 in a new list inside it, and the loose text "tail" after the inner list
// becomes an item of its own. The order of reading stays o, i1, i2, i3, tail, next.
const lift_case lift_cases[] = {
    {"the last item of a list becomes a p after it", lift_kind::outdent, "<ul><li>a</li><li id=x>b</li></ul>",
     "ul(li(\"a\")) p#x(\"b\")"},
    {"the only item: the emptied list goes", lift_kind::outdent, "<ul><li id=x>b</li></ul>", "p#x(\"b\")"},
    {"the first item goes before the list", lift_kind::outdent, "<ol><li id=x>a</li><li>b</li></ol>",
     "p#x(\"a\") ol(li(\"b\"))"},
    {"a middle item splits the list", lift_kind::outdent, "<ul><li>a</li><li id=x>b</li><li>c</li></ul>",
     "ul(li(\"a\")) p#x(\"b\") ul(li(\"c\"))"},
    {"an item holding a block becomes a div", lift_kind::outdent, "<ul><li>a</li><li id=x><div>d</div></li></ul>",
     "ul(li(\"a\")) div#x(div(\"d\"))"},
    {"an item of a nested list joins the outer list", lift_kind::outdent,
     "<ul><li>o<ul><li>i1</li><li id=x>i2</li><li>i3</li></ul>tail</li><li>next</li></ul>",
     "ul(li(\"o\" ul(li(\"i1\"))) li#x(\"i2\" ul(li(\"i3\"))) li(\"tail\") li(\"next\"))"},
    {"the first item of a nested list leaves no empty halves", lift_kind::outdent,
     "<ul><li>o<ul><li id=x>i1</li></ul></li></ul>", "ul(li(\"o\") li#x(\"i1\"))"},
    {"a dd becomes a p after the list", lift_kind::outdent, "<dl><dt>t</dt><dd id=x>d</dd></dl>",
     "dl(dt(\"t\")) p#x(\"d\")"},
    {"a child of a dd becomes a dt beside it", lift_kind::outdent, "<dl><dt>t</dt><dd><p id=x>d</p></dd></dl>",
     "dl(dt(\"t\") dt#x(\"d\"))"},
    {"a child of a dt becomes a dd beside it", lift_kind::outdent, "<dl><dt><p id=x>t</p></dt><dd>d</dd></dl>",
     "dl(dd#x(\"t\") dd(\"d\"))"},
    {"a quote's child becomes a p before the quote", lift_kind::outdent,
     "<blockquote><div id=x>q</div><p>r</p></blockquote>", "p#x(\"q\") blockquote(p(\"r\"))"},
    {"nested: an item in a list", lift_kind::outdent_if_nested, "<ul><li>a</li><li id=x>b</li></ul>",
     "ul(li(\"a\")) p#x(\"b\")"},
    {"nested: a paragraph in no container", lift_kind::outdent_if_nested, "<p id=x>a</p>", ""},
    {"an item straight in the root stays inside it", lift_kind::outdent, "<li id=x>a</li>", ""},
    {"an entry straight in the root stays inside it", lift_kind::outdent, "<dd id=x>a</dd>", ""},
    {"a block straight in the root stays inside it", lift_kind::lift_blockquote, "<p id=x>a</p>", ""},
    {"a pre lifted by its own tag becomes a p in place", lift_kind::lift_pre, "<pre id=x>code</pre><p>n</p>",
     "p#x(\"code\") p(\"n\")"},
    {"a p in the middle of a quote splits it", lift_kind::lift_blockquote,
     "<blockquote><p>a</p><p id=x>b</p><p>c</p></blockquote>",
     "blockquote(p(\"a\")) p#x(\"b\") blockquote(p(\"c\"))"},
    {"a block keeps its tag out of another container", lift_kind::lift_blockquote, "<div><h1 id=x>h</h1></div>",
     "h1#x(\"h\")"},
};

// Maps a case to its call. A null handle means that nothing was done. The tag given to lift_block
// matters: a pre passed its own tag turns into a p where it stands, while with the blockquote tag
// the block leaves its parent, even when that parent is a div.
element_handle lift(editing_page& p, html::behavior::action* a, lift_kind kind) {
  element_handle x(p.at(u"x"));
  switch (kind) {
    case lift_kind::outdent: return html::behavior::outdent_item(p.v(), p.ctx, a, x);
    case lift_kind::outdent_if_nested: return html::behavior::outdent_if_nested(p.v(), p.ctx, a, x);
    case lift_kind::lift_pre: return html::behavior::lift_block(p.v(), p.ctx, a, x, html::tag::id_pre);
    case lift_kind::lift_blockquote:
      return html::behavior::lift_block(p.v(), p.ctx, a, x, uint32_t(html::intern_tag_name("blockquote", false)));
  }
  // Reached only for a value outside the enum, as each case above returns.
  return {};
}

TEST(Lifting, LiftUndoRedo) {
  for (const lift_case& c : lift_cases) {
    SCOPED_TRACE(c.name);
    editing_page p(c.content);
    // Both texts are taken before the edit: the full dump is what undo must restore, the children
    // alone are compared when a case expects no change.
    const std::string start = p.dump(), start_children = dom_test::describe_children(p.root());
    element_handle moved;
    p.stack.run_edit_action(p.v(), u"unindent", [&](html::behavior::action* a) {
      moved = lift(p, a, c.kind);
      return !moved.is_null();
    });
    // An empty expected text marks a case that must refuse: null handle and the children as they
    // were.
    if (!*c.lifted) {
      EXPECT_TRUE(moved.is_null());
      EXPECT_EQ(dom_test::describe_children(p.root()), start_children);
      continue;
    }
    ASSERT_FALSE(moved.is_null());
    // The id is looked up again after the edit, so the returned handle has to be the node now in
    // the tree under x, also where an li came out as a p or a div.
    EXPECT_EQ(moved.ptr(), p.at(u"x"));
    EXPECT_EQ(dom_test::describe_children(p.root()), c.lifted);
    p.expect_undo_redo(start);
  }
}

// An li without a parent and a p whose parent li has none: there is no place above either to lift
// to.
TEST(Lifting, WithoutParentsNothingIsDone) {
  editing_page p("<p>a</p>");
  html::element_handle loose(new html::element(html::tag::id_li));
  html::element_handle in_loose(new html::element(html::tag::id_p));
  loose->append_child(html::node_handle(in_loose.ptr()), nullptr);
  p.stack.run_edit_action(p.v(), u"unindent", [&](html::behavior::action* a) {
    EXPECT_TRUE(html::behavior::outdent_item(p.v(), p.ctx, a, loose).is_null());
    EXPECT_TRUE(html::behavior::outdent_item(p.v(), p.ctx, a, in_loose).is_null());
    EXPECT_TRUE(html::behavior::lift_block(p.v(), p.ctx, a, in_loose, html::tag::id_li).is_null());
    EXPECT_TRUE(html::behavior::outdent_item(p.v(), p.ctx, a, {}).is_null());
    // Still null after four refusals, so none of them recorded a change before giving up.
    EXPECT_EQ(a->atoms, nullptr);
    return false;
  });
  EXPECT_TRUE(p.stack.undo_stack.is_empty());
}

}  // namespace
