// Tree edits: a table of edit sequences with the tree expected after each, run without a view,
// with a view and with a view whose mutation scope absorbs the changes (the tree must come out
// the same and sound every time); what the view is told; splitting, merging and cloning; and a
// long seeded run of random edits checked after every step.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "html/markup/attribute_names.h"
#include "html/dom/document_fragment.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/tags.h"
#include "html/dom/text.h"
#include "html/dom/tree_invariants.h"
#include "support/thread_cpu_time.h"

namespace {

using dom_test::build;
using dom_test::build_element;
using dom_test::build_nodes;
using dom_test::by_id;
using dom_test::describe;
using dom_test::node_at;
using dom_test::recording_view;
using dom_test::tree_is_sound;
using html::element;
using html::element_handle;
using html::node;
using html::node_handle;
using html::node_list;
using html::view;

// The top-level positions are p#a 0, the text 1, span#b 2 and i#c 3; inside p#a, b#x is 0 and the
// text "y" is 1. The indexes in the tables below count on this order, so changing the tree means
// reworking nearly every expected result.
constexpr const char* base = "div#r(p#a(b#x \"y\") \"t\" span#b i#c)";

// Lookups by id give raw pointers while the insertion calls take handles. The handle also keeps
// the node alive while a move has it out of its old parent.
node_handle handle_of(node* n) { return node_handle(n); }
element* id(element& r, const char* name) { return by_id(&r, name); }

// One edit and the tree it must leave, both written in the fixture's tree notation. The edit is a
// plain function pointer, so its lambda can't capture and has to reach everything through the root
// and the view. A case whose edit must be refused names the same tree before and after.
struct edit_case {
  const char* name;
  const char* before;
  void (*edit)(element& root, view* v);
  const char* after;
};

const edit_case edit_cases[] = {
    // Insertion.
    {"append an element", base, [](element& r, view* v) { r.append_child(build("em"), v); },
     "div#r(p#a(b#x \"y\") \"t\" span#b i#c em)"},
    {"append a text", base, [](element& r, view* v) { r.append_child(build("\"u\""), v); },
     "div#r(p#a(b#x \"y\") \"t\" span#b i#c \"u\")"},
    {"append a new element", base, [](element& r, view* v) { r.append_new_child(build("em"), v); },
     "div#r(p#a(b#x \"y\") \"t\" span#b i#c em)"},
    {"append a new text below a child", base, [](element& r, view* v) { id(r, "b")->append_new_child(build("\"u\""), v); },
     "div#r(p#a(b#x \"y\") \"t\" span#b(\"u\") i#c)"},
    {"insert at 0", base, [](element& r, view* v) { r.insert_child_at(0, build("em"), v); },
     "div#r(em p#a(b#x \"y\") \"t\" span#b i#c)"},
    {"insert at a negative index goes to the front", base,
     [](element& r, view* v) { r.insert_child_at(-3, build("em"), v); }, "div#r(em p#a(b#x \"y\") \"t\" span#b i#c)"},
    {"insert past the count appends", base, [](element& r, view* v) { r.insert_child_at(99, build("em"), v); },
     "div#r(p#a(b#x \"y\") \"t\" span#b i#c em)"},
    {"insert in the middle", base, [](element& r, view* v) { r.insert_child_at(2, build("em"), v); },
     "div#r(p#a(b#x \"y\") \"t\" em span#b i#c)"},
    {"insert a text in the middle", base, [](element& r, view* v) { r.insert_child_at(1, build("\"u\""), v); },
     "div#r(p#a(b#x \"y\") \"u\" \"t\" span#b i#c)"},
    // Moves within one parent take the child out first: a later index counts in the shortened array.
    {"move to the last index", base, [](element& r, view* v) { r.insert_child_at(3, handle_of(id(r, "a")), v); },
     "div#r(\"t\" span#b i#c p#a(b#x \"y\"))"},
    {"move to a later index lands one place earlier than in the old array", base,
     [](element& r, view* v) { r.insert_child_at(2, handle_of(id(r, "a")), v); },
     "div#r(\"t\" span#b p#a(b#x \"y\") i#c)"},
    {"move to an earlier index", base, [](element& r, view* v) { r.insert_child_at(1, handle_of(id(r, "c")), v); },
     "div#r(p#a(b#x \"y\") i#c \"t\" span#b)"},
    {"move a text to the front", base, [](element& r, view* v) { r.insert_child_at(0, r.child(1), v); },
     "div#r(\"t\" p#a(b#x \"y\") span#b i#c)"},
    {"append a child of this element moves it to the end", base,
     [](element& r, view* v) { r.append_child(handle_of(id(r, "a")), v); }, "div#r(\"t\" span#b i#c p#a(b#x \"y\"))"},
    {"insert a grandchild moves it up", base, [](element& r, view* v) { r.insert_child_at(0, handle_of(id(r, "x")), v); },
     "div#r(b#x p#a(\"y\") \"t\" span#b i#c)"},
    {"append a grandchild moves it up", base, [](element& r, view* v) { r.append_child(handle_of(id(r, "x")), v); },
     "div#r(p#a(\"y\") \"t\" span#b i#c b#x)"},
    {"move an element down into a sibling", base,
     [](element& r, view* v) { id(r, "a")->insert_child_at(1, handle_of(id(r, "c")), v); },
     "div#r(p#a(b#x i#c \"y\") \"t\" span#b)"},
    {"insert detached nodes at a negative index", base,
     [](element& r, view* v) { r.insert_children_at(-1, build_nodes("em \"u\"").to_slice(), v); },
     "div#r(em \"u\" p#a(b#x \"y\") \"t\" span#b i#c)"},
    {"insert detached nodes past the count", base,
     [](element& r, view* v) { r.insert_children_at(40, build_nodes("em \"u\"").to_slice(), v); },
     "div#r(p#a(b#x \"y\") \"t\" span#b i#c em \"u\")"},
    {"insert detached nodes in the middle", base,
     [](element& r, view* v) { r.insert_children_at(1, build_nodes("em \"u\"").to_slice(), v); },
     "div#r(p#a(b#x \"y\") em \"u\" \"t\" span#b i#c)"},
    {"append detached nodes", base, [](element& r, view* v) { r.append_children(build_nodes("em(q)").to_slice(), v); },
     "div#r(p#a(b#x \"y\") \"t\" span#b i#c em(q))"},
    // Fragments give up their children.
    {"append a fragment", base,
     [](element& r, view* v) {
       // The handle keeps the fragment alive after it has been appended, so that its emptied state
       // can still be read.
       tool::handle<html::document_fragment> f(new html::document_fragment());
       // Filled without a view, so the view under test hears of the append to the root alone.
       f->append_children(build_nodes("em \"u\" q").to_slice(), nullptr);
       r.append_child(node_handle(f.ptr()), v);
       // The children moved out and the fragment itself was not linked: it ends empty and without
       // a parent.
       EXPECT_EQ(f->child_count(), 0);
       EXPECT_EQ(f->parent(), nullptr);
     },
     "div#r(p#a(b#x \"y\") \"t\" span#b i#c em \"u\" q)"},
    {"insert a fragment", base,
     [](element& r, view* v) {
       tool::handle<html::document_fragment> f(new html::document_fragment());
       f->append_children(build_nodes("em \"u\"").to_slice(), nullptr);
       // The fragment's nodes take places 1 and 2 in their own order, which pushes the old text
       // from 1 to 3.
       r.insert_child_at(1, node_handle(f.ptr()), v);
       EXPECT_EQ(f->child_count(), 0);
       EXPECT_EQ(f->parent(), nullptr);
     },
     "div#r(p#a(b#x \"y\") em \"u\" \"t\" span#b i#c)"},
    // An element never goes into itself or below itself.
    {"append the element to itself", base, [](element& r, view* v) { r.append_child(handle_of(&r), v); }, base},
    {"append an ancestor", base, [](element& r, view* v) { id(r, "x")->append_child(handle_of(&r), v); }, base},
    {"insert an ancestor", base, [](element& r, view* v) { id(r, "a")->insert_child_at(0, handle_of(&r), v); }, base},
    {"insert the element into itself", base, [](element& r, view* v) { r.insert_child_at(1, handle_of(&r), v); }, base},
    {"insert an ancestor among nodes", base,
     [](element& r, view* v) {
       // The list form of insertion needs its own ancestor check: b#x lies below p#a, which lies
       // below the root, so accepting the root here would close a parent cycle.
       node_list nodes;
       nodes.push(handle_of(&r));
       id(r, "x")->insert_children_at(0, nodes.to_slice(), v);
     },
     base},
    // Removal.
    {"remove a range", base, [](element& r, view* v) { r.remove_children_range(1, 3, v); }, "div#r(p#a(b#x \"y\") i#c)"},
    {"remove a range ending past the count", base, [](element& r, view* v) { r.remove_children_range(2, 99, v); },
     "div#r(p#a(b#x \"y\") \"t\")"},
    {"remove the range (2, 1)", base, [](element& r, view* v) { r.remove_children_range(2, 1, v); }, base},
    {"remove a range starting at the count", base, [](element& r, view* v) { r.remove_children_range(4, 9, v); }, base},
    {"remove a range starting past the count", base, [](element& r, view* v) { r.remove_children_range(7, 9, v); },
     base},
    {"remove a range starting below 0", base, [](element& r, view* v) { r.remove_children_range(-1, 2, v); }, base},
    {"remove an element", base, [](element& r, view* v) { id(r, "b")->remove_from_parent(false, v); },
     "div#r(p#a(b#x \"y\") \"t\" i#c)"},
    {"remove and dispose an element", base, [](element& r, view* v) { id(r, "a")->remove_from_parent(true, v); },
     "div#r(\"t\" span#b i#c)"},
    {"remove a text", base, [](element& r, view* v) { r.child(1)->remove_from_parent(true, v); },
     "div#r(p#a(b#x \"y\") span#b i#c)"},
    {"remove a child whose index is stale", base,
     [](element& r, view* v) {
       // The span sits at 2 but now claims 0, where p#a is. A removal that trusted the stored
       // index would take out p#a, so it has to confirm that the child found there is the right
       // one.
       id(r, "b")->set_index(0);
       id(r, "b")->remove_from_parent(false, v);
     },
     "div#r(p#a(b#x \"y\") \"t\" i#c)"},
    {"remove a child whose index is past the end", base,
     [](element& r, view* v) {
       // There are four children, so 17 lies outside the array and must not be used to read it.
       // The next line still finds the text, because child(1) goes by array position and not by
       // the stored index.
       r.child(1)->set_index(17);
       r.child(1)->remove_from_parent(false, v);
     },
     "div#r(p#a(b#x \"y\") span#b i#c)"},
    {"replace a child", base, [](element& r, view* v) { r.replace_child(id(r, "b"), true, build("em"), v); },
     "div#r(p#a(b#x \"y\") \"t\" em i#c)"},
    {"dispose the children", base, [](element& r, view* v) { r.dispose_children(v); }, "div#r"},
    {"set the text", base, [](element& r, view* v) { r.set_text(tool::ustring(u"new"), v); }, "div#r(\"new\")"},
    {"copy the children of another element", base,
     [](element& r, view* v) {
       // The source is a separate tree that is released when the lambda returns, so the root must
       // end up owning its own nodes. The ul itself isn't copied, just what is below it, and the
       // root's former children are gone.
       element_handle other = build_element("ul(li(\"1\") li)");
       r.copy_children_from(v, *other);
     },
     "div#r(li(\"1\") li)"},
    // Splitting.
    {"split inside", base, [](element& r, view* v) { id(r, "a")->split_at(v, 1, false); },
     "div#r(p#a(b#x) p(\"y\") \"t\" span#b i#c)"},
    {"split at 0 without force", base, [](element& r, view* v) { EXPECT_FALSE(id(r, "a")->split_at(v, 0, false)); },
     base},
    {"split at the count without force", base,
     [](element& r, view* v) { EXPECT_FALSE(id(r, "a")->split_at(v, 2, false)); }, base},
    {"forced split at 0 moves every child", base, [](element& r, view* v) { id(r, "a")->split_at(v, 0, true); },
     "div#r(p#a p(b#x \"y\") \"t\" span#b i#c)"},
    {"forced split at the count makes an empty element", base,
     [](element& r, view* v) { id(r, "a")->split_at(v, 2, true); }, "div#r(p#a(b#x \"y\") p \"t\" span#b i#c)"},
    {"forced split past the count clamps", base, [](element& r, view* v) { id(r, "a")->split_at(v, 9, true); },
     "div#r(p#a(b#x \"y\") p \"t\" span#b i#c)"},
    {"forced split below 0 clamps", base, [](element& r, view* v) { id(r, "a")->split_at(v, -4, true); },
     "div#r(p#a p(b#x \"y\") \"t\" span#b i#c)"},
    {"split keeps the attributes but the id", "div(p#a.k[title=t](\"1\" \"2\"))",
     [](element& r, view* v) { static_cast<element*>(r.child(0).ptr())->split_at(v, 1, false); },
     "div(p#a.k[title=\"t\"](\"1\") p.k[title=\"t\"](\"2\"))"},
    {"split of a detached element", base,
     [](element& r, view* v) { EXPECT_FALSE(r.split_at(v, 1, true)); }, base},
    {"split a text", "div(\"abc\" b)", [](element& r, view* v) { r.child(0)->split_at(v, 1, false); },
     "div(\"a\" \"bc\" b)"},
    {"split a text at its end without force", "div(\"abc\" b)",
     [](element& r, view* v) { EXPECT_FALSE(r.child(0)->split_at(v, 3, false)); }, "div(\"abc\" b)"},
    {"forced text split at 0", "div(\"abc\" b)", [](element& r, view* v) { r.child(0)->split_at(v, 0, true); },
     "div(\"\" \"abc\" b)"},
    {"forced text split past the end clamps", "div(\"abc\" b)",
     [](element& r, view* v) { r.child(0)->split_at(v, 10, true); }, "div(\"abc\" \"\" b)"},
    // Merging.
    {"merge with the next element", "div(p#a(\"1\" i) p(\"2\" b) \"t\")",
     [](element& r, view* v) { EXPECT_EQ(r.child(0)->merge_with_next_sibling(v), 2); },
     "div(p#a(\"1\" i \"2\" b) \"t\")"},
    {"merge with the next text", "div(\"ab\" \"cd\" b)",
     [](element& r, view* v) { EXPECT_EQ(r.child(0)->merge_with_next_sibling(v), 2); }, "div(\"abcd\" b)"},
};

// Each case runs in three modes because an edit may take a different path depending on whether
// there is a view to tell and whether that view absorbs the change. The resulting tree must not
// depend on the mode.
TEST(ElementEdits, table_of_edits_with_and_without_a_view) {
  for (const edit_case& c : edit_cases) {
    for (int mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(std::string(c.name) + (mode == 0 ? ", no view" : mode == 1 ? ", view" : ", absorbing view"));
      tool::handle<recording_view> v(new recording_view());
      v->absorb = mode == 2;
      // A new tree for each mode, since the edit changes it in place.
      element_handle root = build_element(c.before);
      c.edit(*root, mode == 0 ? nullptr : v.ptr());
      EXPECT_EQ(describe(root.ptr()), c.after);
      // The description compares structure as text; this check covers the links and numbering that
      // the text doesn't show.
      EXPECT_TRUE(tree_is_sound(root.ptr()));
    }
  }
}

// Pairs an edit of the base tree with the view's log, joined by "; ". The order of entries is part
// of the expectation, so moving a notification inside an edit breaks a case even when the tree
// comes out the same.
struct report_case {
  const char* name;
  bool absorb;
  void (*edit)(element& root, view* v);
  const char* told;
};

// In these logs a plain insertion gives an update followed by a refresh with 1, while taking out a
// single element gives the refresh with 2 first and the update after it. In a mutation scope one
// absorbed entry with the same 1 or 2 stands in for the pair.
const report_case report_cases[] = {
    {"append", false, [](element& r, view* v) { r.append_child(build("em"), v); }, "update div#r 5; refresh div#r 1"},
    {"append in a mutation scope", true, [](element& r, view* v) { r.append_child(build("em"), v); },
     "absorbed div#r 1"},
    {"append a new node", false, [](element& r, view* v) { r.append_new_child(build("em"), v); },
     "update div#r 5; refresh div#r 1"},
    {"append a new node in a mutation scope", true, [](element& r, view* v) { r.append_new_child(build("em"), v); },
     "absorbed div#r 1"},
    {"insert", false, [](element& r, view* v) { r.insert_child_at(1, build("em"), v); },
     "update div#r 5; refresh div#r 1"},
    {"insert nodes", false, [](element& r, view* v) { r.insert_children_at(1, build_nodes("em q").to_slice(), v); },
     "update div#r 5; refresh div#r 1"},
    {"insert nodes in a mutation scope", true,
     [](element& r, view* v) { r.insert_children_at(1, build_nodes("em q").to_slice(), v); }, "absorbed div#r 1"},
    {"remove a range", false, [](element& r, view* v) { r.remove_children_range(1, 3, v); },
     "update div#r 5; script_hook span#b; removed span#b; refresh div#r 2; update div#r 5; disposed span#b"},
    {"remove a range in a mutation scope", true, [](element& r, view* v) { r.remove_children_range(1, 3, v); },
     "absorbed div#r 2; script_hook span#b; removed span#b; absorbed div#r 2; disposed span#b"},
    {"remove an element held elsewhere", false,
     [](element& r, view* v) {
       // With this extra handle the span outlives its removal, so the log stops after the update.
       // In the next case the parent's handle is the last one, and releasing it adds the script
       // hook, the second removal and the disposal.
       element_handle keep(id(r, "b"));
       keep->remove_from_parent(false, v);
     },
     "removed span#b close; close_popups span#b; refresh div#r 2; update div#r 5"},
    {"remove an element only its parent holds", false, [](element& r, view* v) { id(r, "b")->remove_from_parent(false, v); },
     "removed span#b close; close_popups span#b; refresh div#r 2; update div#r 5; "
     "script_hook span#b; removed span#b; refresh div#r 2; update div#r 5; disposed span#b"},
    {"dispose a subtree", false, [](element& r, view* v) { id(r, "a")->dispose_node(v); },
     "script_hook p#a; removed p#a; refresh div#r 2; update div#r 5; "
     "script_hook b#x; removed b#x; disposed b#x; disposed p#a"},
    {"dispose the children", false, [](element& r, view* v) { id(r, "a")->dispose_children(v); },
     "script_hook b#x; removed b#x; refresh p#a 2; update p#a 5; disposed b#x; update p#a 5; refresh p#a 2"},
    {"merge", false,
     [](element& r, view* v) {
       // Placed at 1, right after p#a, to give it a next sibling of the same tag. Passing no view
       // keeps this preparation out of the log.
       r.insert_child_at(1, build("p(q)"), nullptr);
       // The second p gives up its child, is removed and then disposed, and p#a is updated last,
       // which is why its entries close the log.
       id(r, "a")->merge_with_next_sibling(v);
     },
     "removed p close; close_popups p; refresh div#r 2; update div#r 5; "
     "script_hook p; removed p; refresh div#r 2; update div#r 5; disposed p; "
     "update p#a 5; refresh p#a 1"},
    {"merge texts", false,
     [](element& r, view* v) {
       // The new text goes to 2, directly behind the text at 1, since merging looks at the
       // immediate next sibling.
       r.insert_child_at(2, build("\"u\""), nullptr);
       r.child(1)->merge_with_next_sibling(v);
     },
     "update div#r 5"},
};

TEST(ElementEdits, what_the_view_is_told) {
  for (const report_case& c : report_cases) {
    SCOPED_TRACE(c.name);
    tool::handle<recording_view> v(new recording_view());
    v->absorb = c.absorb;
    element_handle root = build_element(base);
    c.edit(*root, v.ptr());
    EXPECT_EQ(v->take(), c.told);
    EXPECT_TRUE(tree_is_sound(root.ptr()));
  }
}

// A node just made links as append_child would link it: in a document or outside one, as the
// first child or after others, the links, indexes and liveness read the same.
TEST(ElementEdits, a_new_node_links_as_an_append_does) {
  // Everything a link sets, gathered in one value so that the defaulted comparison covers each
  // field. A field added here is compared without further work, but a pointer that differs between
  // rounds has to be mapped as parent and owner are below.
  struct link_state {
    html::element* parent;
    int32_t index, element_index;
    bool live, connected;
    html::document* owner;
    bool operator==(const link_state&) const = default;
  };
  auto state_of = [](node* n) {
    // Texts have no element index, so they report -1 and the two rounds still compare equal.
    element* e = n->is_element() ? static_cast<element*>(n) : nullptr;
    return link_state{n->parent(), n->get_index(), e ? e->element_index() : -1, n->in_live_tree(), n->is_connected(),
                      n->get_owner_document()};
  };
  const char* kinds[] = {"em", "\"u\""};
  for (bool in_document : {false, true})
    for (const char* before : {"div#r", base})
      for (const char* kind : kinds) {
        SCOPED_TRACE(std::string(before) + " + " + kind + (in_document ? " in a document" : ""));
        // Slot 0 holds the result of append_child, slot 1 that of append_new_child.
        link_state states[2];
        for (int made_now = 0; made_now < 2; ++made_now) {
          tool::handle<html::document> doc(new html::document(tool::wchars(u"file:///t.htm"), html::tag::id_html));
          element_handle root = build_element(before);
          // The root joins the document before the new node is appended, so the append itself has
          // to pass on liveness and the owner.
          if (in_document) doc->append_child(node_handle(root.ptr()), nullptr);
          node_handle n = build(kind);
          if (made_now) root->append_new_child(n, nullptr);
          else root->append_child(n, nullptr);
          states[made_now] = state_of(n.ptr());
          // Each round has its own root and its own document, so the addresses would differ even
          // when the links agree. The expected parent and owner are therefore turned into null
          // before the comparison.
          states[made_now].parent = states[made_now].parent == root.ptr() ? nullptr : states[made_now].parent;
          states[made_now].owner = states[made_now].owner == doc.ptr() ? nullptr : states[made_now].owner;
          // Inside a document the check starts at the document, which covers the root's own link
          // too. The cast gives both branches of the conditional a common pointer type.
          EXPECT_TRUE(tree_is_sound(in_document ? static_cast<node*>(doc.ptr()) : root.ptr()));
        }
        EXPECT_TRUE(states[0] == states[1]);
        // Equal states could still both be wrong, so liveness is also compared with what the setup
        // implies.
        EXPECT_EQ(states[1].live, in_document);
      }
}

// The expected strings are the text of the conditions that merge_with_next_sibling checks,
// compared in full, so renaming a variable in those conditions breaks this test. The last case
// shows that a text accepts just another text.
TEST(ElementEdits, merging_needs_a_next_element_of_the_same_tag) {
  struct {
    const char* tree;
    const char* error;
  } cases[] = {
      {"div(p(\"1\") \"t\")", "nn && nn->is_element()"},
      {"div(p(\"1\"))", "nn && nn->is_element()"},
      {"div(p(\"1\") span)", "ne->tag == tag"},
      {"div(\"1\" p)", "nn && nn->is_text()"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tree);
    element_handle root = build_element(c.tree);
    try {
      root->child(0)->merge_with_next_sibling(nullptr);
      ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
    // A refused merge must leave the tree untouched, so the conditions have to be checked before
    // any child is moved.
    EXPECT_EQ(describe(root.ptr()), c.tree);
  }
}

TEST(ElementEdits, split_tag_follows_the_synthetic_marks_and_the_plaintext_parent) {
  struct {
    const char* name;
    const char* tree;
    // The synthetic mark can sit in two places, the state bits or the internal flags, and either
    // one alone has to turn the second half into a P.
    uint64_t state;
    uint32_t flags;
    const char* after;
  } cases[] = {
      {"synthetic structure gives P", "div(span#s(\"1\" \"2\"))", 0, html::flag::synthetic_structure,
       "div(span#s(\"1\") p(\"2\"))"},
      {"synthetic state gives P", "div(span#s(\"1\" \"2\"))", html::state::synthetic, 0, "div(span#s(\"1\") p(\"2\"))"},
      {"text in plaintext stays text", "plaintext(text#s(\"1\" \"2\"))", 0, 0, "plaintext(text#s(\"1\") text(\"2\"))"},
      {"synthetic text in terminal stays text", "terminal(text#s(\"1\" \"2\"))", 0, html::flag::synthetic_structure,
       "terminal(text#s(\"1\") text(\"2\"))"},
      {"synthetic text elsewhere gives P", "div(text#s(\"1\" \"2\"))", 0, html::flag::synthetic_structure,
       "div(text#s(\"1\") p(\"2\"))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    element_handle root = build_element(c.tree);
    element* s = by_id(root.ptr(), "s");
    // Or-ing keeps whatever bits the build has already set on the element.
    s->state |= c.state;
    s->internal_flags |= c.flags;
    ASSERT_TRUE(s->split_at(nullptr, 1, false));
    EXPECT_EQ(describe(root.ptr()), c.after);
    EXPECT_TRUE(tree_is_sound(root.ptr()));
  }
  element_handle root = build_element("div(p#s(\"1\" \"2\"))");
  by_id(root.ptr(), "s")->tag = 0xFFFFFFFEu;
  // The call returns the new second half. Splitting an element yields an element, which is what
  // the cast on the next line relies on.
  node_handle tail = by_id(root.ptr(), "s")->split_at(nullptr, 1, false);
  EXPECT_EQ(static_cast<element*>(tail.ptr())->tag, 0u) << "an unknown tag splits as tag 0";
}

// A synthetic-structure element never numbers its children lazily, so every edit must leave
// their node indexes right; a sibling walk relies on them to end.
TEST(ElementEdits, synthetic_structure_children_keep_their_node_indexes) {
  struct {
    const char* name;
    bool with_view;
    bool absorb;
    void (*edit)(element& s, view* v);
  } cases[] = {
      {"insert at 0 without a view", false, false, [](element& s, view* v) { s.insert_child_at(0, build("b"), v); }},
      {"insert at 0 with a view", true, false, [](element& s, view* v) { s.insert_child_at(0, build("b"), v); }},
      {"insert at 0 in a mutation scope", true, true,
       [](element& s, view* v) { s.insert_child_at(0, build("b"), v); }},
      {"move the last child to the front with a view", true, false,
       [](element& s, view* v) {
         // The tree starts with two children, so this one lands at 2, where the next line picks it
         // up. It is added without a view, leaving the move as the one edit the view sees.
         s.append_child(build("b"), nullptr);
         s.insert_child_at(0, s.child(2), v);
       }},
      {"reindex after a raw insertion", true, false,
       [](element& s, view* v) {
         // Inserts by hand what an edit would do in one call. The parent link and index 0 are set
         // on the new node alone, so the two older children still hold 0 and 1 although they now
         // stand at 1 and 2.
         node_handle b = build("b");
         b->attach_to_parent(&s, 0);
         s.children.insert(0, b);
         // Starts at 1 because the new node already carries its index 0; the two nodes behind it
         // are the stale ones.
         s.reindex_children(v, 1, true);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tool::handle<recording_view> v(new recording_view());
    v->absorb = c.absorb;
    element_handle root = build_element("div(span#s(i u))");
    element* s = by_id(root.ptr(), "s");
    // Set after the build, so that just the edit under test runs with the mark in place.
    s->internal_flags |= html::flag::synthetic_structure;
    c.edit(*s, c.with_view ? v.ptr() : nullptr);
    // Stops the test here on a wrong count, because the loop below reads three children by
    // position.
    ASSERT_EQ(s->child_count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s->child(i)->get_index(), i) << "child " << i;
    int walked = 0;
    // A stale index can lead the walk back to a sibling it has already passed, and it would then
    // go round for ever. The limit of 10 turns that into a failed count instead of a hang.
    for (node* n = s->get_first_child(); n && walked < 10; n = n->get_next_sibling()) ++walked;
    EXPECT_EQ(walked, 3) << "the sibling walk ends after the last child";
    EXPECT_TRUE(tree_is_sound(root.ptr()));
  }
}

// The element child nearest to child i in the direction step (-1 before, 1 after), or null.
element* nearest_element_child(element& p, int i, int step) {
  // Goes by array position and uses no stored index, so it stays right even when the numbering is
  // stale and can serve as the reference. Testing both bounds lets one loop serve either
  // direction. With a text at 0 and elements at 1 and 2, starting from 1 with step -1 passes the
  // text and ends in null.
  for (int j = i + step; j >= 0 && j < p.child_count(); j += step)
    if (p.child(j)->is_element()) return static_cast<element*>(p.child(j).ptr());
  return nullptr;
}

// Edits in document order, each read back at once: every child's index and sibling links,
// and every element's element siblings, are right between any two edits, whatever the
// numbering left stale by the edit before.
TEST(ElementEdits, indexes_read_between_edits_in_document_order) {
  struct {
    const char* name;
    // Edits the parent of 24 children and answers whether there is more to do.
    bool (*edit)(element& p, int step);
  } cases[] = {
      {"remove the first child", [](element& p, int) { return p.child(0)->remove_from_parent(true, nullptr) && p.child_count() > 0; }},
      {"remove every other child", [](element& p, int step) {
         // Each removal closes the gap, so position step is already one further along in the old
         // order: the old children 0, 2, 4 and so on up to 22 go. After 12 removals 12 children
         // remain and step 12 ends the run.
         if (step >= p.child_count()) return false;
         return p.child(step)->remove_from_parent(true, nullptr);
       }},
      {"insert before the first child", [](element& p, int step) {
         p.insert_child_at(0, build("em"), nullptr);
         // The edit at step 24 still runs, but its false answer ends the loop before the checks,
         // so 24 insertions are checked.
         return step < 24;
       }},
      {"move the last child to the front", [](element& p, int step) {
         // Each move turns the order by one place, so after 24 checked moves the children stand in
         // their first order again.
         p.insert_child_at(0, p.child(p.child_count() - 1), nullptr);
         return step < 24;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    element_handle root = build_element("div");
    // Places 0, 3, 6 and so on become texts, 8 of the 24. Element siblings thus differ from node
    // siblings, and the first child has no element before it.
    for (int i = 0; i < 24; ++i) root->append_child(build(i % 3 ? "b" : "\"t\""), nullptr);
    // The edit runs inside the loop condition, so the body sees its result, and an edit that
    // answers false is not followed by checks.
    for (int step = 0; c.edit(*root, step); ++step) {
      SCOPED_TRACE(step);
      // Element steps first, from the last child back, so that they meet the numbering the
      // edit left stale.
      for (int i = root->child_count(); i-- > 0;) {
        if (!root->child(i)->is_element()) continue;
        auto* e = static_cast<element*>(root->child(i).ptr());
        EXPECT_EQ(e->get_previous_element_sibling(), nearest_element_child(*root, i, -1)) << i;
        EXPECT_EQ(e->get_next_element_sibling(), nearest_element_child(*root, i, 1)) << i;
      }
      for (int i = 0; i < root->child_count(); ++i) {
        node* n = root->child(i).ptr();
        // Stops at the first wrong index, since the sibling lookups after it depend on the
        // numbering and would only add follow-on failures.
        ASSERT_EQ(n->get_index(), i);
        EXPECT_EQ(n->get_previous_sibling(), i > 0 ? root->child(i - 1).ptr() : nullptr);
        EXPECT_EQ(n->get_next_sibling(), i + 1 < root->child_count() ? root->child(i + 1).ptr() : nullptr);
      }
      ASSERT_TRUE(tree_is_sound(root.ptr()));
    }
  }
}

// Four times the children in about four times the time, not sixteen.
bool four_times_as_long(double small, double large) { return large < small * 9 + 0.01; }

// The CPU time of appending `count` children and removing them first to last.
double front_removal_seconds(int count) {
  element_handle p = build_element("div");
  // Built before the clock starts, so the time returned is that of the removals in the loop below.
  for (int i = 0; i < count; ++i) p->append_child(node_handle(new element(html::tag::id_p)), nullptr);
  double start = test_support::thread_cpu_seconds();
  while (node* n = p->get_first_child()) n->remove_from_parent(true, nullptr);
  return test_support::thread_cpu_seconds() - start;
}

// Each removal renumbered the children after it: four times the children took sixteen times as long.
TEST(ElementEdits, removals_from_the_front_grow_linearly) {
  // Renumbering the rest on each removal would take about 8 million steps for 4,000 children and
  // 128 million for 16,000, sixteen times as many. The limit of nine times plus 0.01 s lies
  // between that and the fourfold growth wanted: 0.02 s for the small run allows 0.19 s for the
  // large one, where sixteenfold growth would need 0.32 s.
  test_support::run_times t = test_support::least_until_held([] { return front_removal_seconds(4000); },
                                                             [] { return front_removal_seconds(16000); },
                                                             four_times_as_long);
  EXPECT_TRUE(four_times_as_long(t.small, t.large)) << t.small << " s for 4,000 children, " << t.large << " s for 16,000";
}

// The CPU time of appending `count` children, each followed by a look at the element before it
// (as styling a new child does), to an element or a detached fragment.
double append_and_look_seconds(bool fragment, int count) {
  element_handle p = fragment ? element_handle(new html::document_fragment()) : build_element("div");
  double start = test_support::thread_cpu_seconds();
  for (int i = 0; i < count; ++i) {
    // Every fourth child, starting with the first, is a text, so the look at the previous element
    // sometimes has to pass over one. The cast is needed because the two branches have unrelated
    // pointer types.
    node_handle c(i % 4 ? static_cast<node*>(new element(html::tag::id_p)) : new html::text(u"t"));
    p->append_child(c, nullptr);
    // The result is dropped: the call is made for its cost, since it consults the numbering that
    // the append before it may have invalidated.
    p->previous_element_child_before(c.ptr());
  }
  // Read before the soundness check, whose walk over the whole tree would otherwise count as part
  // of the edits.
  double spent = test_support::thread_cpu_seconds() - start;
  EXPECT_TRUE(tree_is_sound(p.ptr()));
  return spent;
}

// Each append dropped the numbering that the next look made again over every child.
TEST(ElementEdits, appends_between_sibling_looks_grow_linearly) {
  for (bool fragment : {false, true}) {
    test_support::run_times t =
        test_support::least_until_held([fragment] { return append_and_look_seconds(fragment, 4000); },
                                       [fragment] { return append_and_look_seconds(fragment, 16000); },
                                       four_times_as_long);
    EXPECT_TRUE(four_times_as_long(t.small, t.large))
        << (fragment ? "fragment: " : "element: ") << t.small << " s for 4,000 children, " << t.large << " s for 16,000";
  }
}

TEST(ElementEdits, clone_keeps_only_the_cloned_states) {
  element_handle root = build_element("div(p#a.k(\"x\" b(\"y\")) \"t\")");
  element* p = by_id(root.ptr(), "a");
  // Sets thirteen states at once, so that the clone shows for each whether it is carried over.
  p->state = html::state::hover | html::state::focus | html::state::checked | html::state::synthetic |
             html::state::disabled | html::state::readonly | html::state::link | html::state::content_editable |
             html::state::content_non_editable | html::state::focusable_by_default | html::state::never_focusable |
             html::state::expanded | html::state::visited;
  // The numbering and disposal flags describe this one node and must not reach a copy, while the
  // synthetic mark must.
  p->internal_flags |= html::flag::children_numbered | html::flag::synthetic_structure | html::flag::disposed;

  element_handle deep = p->clone_element(true, true);
  EXPECT_EQ(describe(deep.ptr()), "p#a.k(\"x\" b(\"y\"))");
  // Eight of the thirteen survive. Hover, focus, checked, expanded and visited are dropped. A
  // state added to the element needs a decision here on which side it belongs.
  EXPECT_EQ(deep->state, html::state::synthetic | html::state::disabled | html::state::readonly | html::state::link |
                             html::state::content_editable | html::state::content_non_editable |
                             html::state::focusable_by_default | html::state::never_focusable);
  EXPECT_EQ(deep->internal_flags, html::flag::synthetic_structure | html::flag::states_derived);
  EXPECT_EQ(deep->parent(), nullptr);
  EXPECT_EQ(deep->get_index(), -1);
  // Equality holds although the two states differ, so the comparison must not take dropped states
  // such as hover into account.
  EXPECT_TRUE(deep->is_equal_node(p));
  EXPECT_TRUE(tree_is_sound(deep.ptr()));
  EXPECT_NE(deep->child(1).ptr(), p->child(1).ptr()) << "children are copies";

  // With both arguments false the copy is bare: no children, and neither the id nor the class.
  element_handle shallow = p->clone_element(false, false);
  EXPECT_EQ(describe(shallow.ptr()), "p");
  // Copying a whole tree keeps the ids, unlike a split, where the second half loses its id.
  node_handle copy = root->clone_node();
  EXPECT_EQ(describe(copy.ptr()), describe(root.ptr()));
  EXPECT_TRUE(tree_is_sound(copy.ptr()));
}

// A seeded run of random edits over a small forest: every step leaves every tree sound, and an
// edit that would put an element below itself leaves the trees as they were. Elements are marked
// and unmarked as synthetic structure on the way, so edits under such wrappers are covered too.
class random_edits {
public:
  // The seed fixes the run for a given standard library. The generator's numbers are standardized,
  // but how uniform_int_distribution maps them is not, so a failing step number may differ with
  // another library.
  explicit random_edits(uint32_t seed) : rng_(seed) {
    for (int i = 0; i < 3; ++i) roots_.push_back(build_element("div(p(\"a\" b) \"c\" span(i \"d\"))"));
    view_ = new recording_view();
  }

  // Draws a view and an edit, runs it, then checks the trees and trims them. Each draw moves the
  // shared generator on, so adding, removing or reordering one changes the rest of the run for the
  // same seed.
  void step(int n) {
    view* v = pick_view();
    int op = int(pick(12));
    // only the insertions can be refused: the trees are written down before those alone
    std::string before = op <= 1 ? forest() : std::string();
    bool refused = false;
    switch (op) {
      case 0: refused = insert_one(v); break;
      case 1: refused = append_one(v); break;
      case 2: insert_detached(v); break;
      case 3: remove_range(v); break;
      case 4: remove_one(v); break;
      case 5: split(v); break;
      case 6: merge(v); break;
      case 7: replace(v); break;
      case 8: clone_in(v); break;
      // Emptying an element throws away much of a tree, so it happens in one of eight draws of
      // this edit, or about once in 96 steps. Otherwise the trees would stay too small to test
      // much.
      case 9: if (pick(8) == 0) random_element()->dispose_children(v); break;
      case 10: random_element()->renumber_children(); break;
      // Toggles the mark, so an element may gain or lose it while its children are in any state of
      // numbering.
      case 11: random_element()->internal_flags ^= html::flag::synthetic_structure; break;
    }
    for (const element_handle& r : roots_) {
      ASSERT_TRUE(tree_is_sound(r.ptr())) << "after step " << n << ", edit " << op;
    }
    if (refused) {
      // Compared before trimming, which would itself change the trees.
      ASSERT_EQ(forest(), before) << "a refused edit changed the trees, step " << n;
    }
    trim();
  }

private:
  // Both bounds are included, hence n - 1. The argument must be at least 1, because 0 would wrap
  // round to the largest size_t.
  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  // Yields -2 up to count + 2, so edits also meet indexes below zero and past the end. With 3
  // children the range is -2 to 5.
  int pick_index(int count) { return int(pick(size_t(count) + 5)) - 2; }

  view* pick_view() {
    switch (pick(3)) {
      case 0: return nullptr;
      case 1: view_->absorb = false; break;
      default: view_->absorb = true; break;
    }
    // Nothing reads the log in this run; clearing it keeps it from growing over thousands of
    // steps.
    view_->log.clear();
    return view_.ptr();
  }

  std::string forest() const {
    std::string out;
    for (const element_handle& r : roots_) out += describe(r.ptr()) + "\n";
    return out;
  }

  // Every node of every tree, roots first.
  std::vector<node*> all_nodes() const {
    std::vector<node*> out;
    for (const element_handle& r : roots_) out.push_back(r.ptr());
    // The vector doubles as the work queue: children go on the end and are visited in their turn.
    // It has to be walked by index, with the size read again each round, because push_back may
    // move the storage and invalidate iterators.
    for (size_t i = 0; i < out.size(); ++i)
      if (out[i]->is_element())
        for (const node_handle& c : static_cast<element*>(out[i])->children) out.push_back(c.ptr());
    return out;
  }

  node* random_node() {
    std::vector<node*> all = all_nodes();
    // The list can't be empty, since the roots are in it and are not removed. The element pick
    // below relies on the same fact.
    return all[pick(all.size())];
  }

  element* random_element() {
    std::vector<node*> all = all_nodes();
    std::vector<element*> elements;
    for (node* n : all)
      if (n->is_element()) elements.push_back(static_cast<element*>(n));
    return elements[pick(elements.size())];
  }

  node_handle fresh() {
    static const char* kinds[] = {"em", "p", "\"n\"", "!\"c\"", "span(\"s\")", "ul(li li(b))"};
    // The 6 has to match the number of entries above.
    return build(kinds[pick(6)]);
  }

  // A node from the trees (never a root) or a new one.
  node_handle some_node() {
    node* n = random_node();
    // A root has no parent and so falls through to a new node. Any other node is used in two of
    // three draws and then moves out of its present place.
    if (n->parent() && pick(3)) return node_handle(n);
    return fresh();
  }

  static bool is_ancestor_or_self(const node* a, const element* e) {
    // Starts at the element itself, so a node counts as its own ancestor; putting an element into
    // itself must be refused just like putting it below itself.
    for (const element* p = e; p; p = p->parent())
      if (p == a) return true;
    return false;
  }

  bool insert_one(view* v) {
    element* target = random_element();
    // One draw in four takes any element, roots included. That makes ancestors of the target more
    // likely, and with them the refusals this run wants to see.
    node_handle n = pick(4) ? some_node() : node_handle(random_element());
    // Worked out before the call, because the insertion changes the parent links this walk
    // follows.
    bool refused = is_ancestor_or_self(n.ptr(), target);
    // A root goes nowhere but into its own subtree, which must be refused.
    if (!refused && is_root(n.ptr())) return false;
    // The count is taken before the node leaves its old place. When it is already a child of the
    // target, the drawn index may lie further past the end than the count suggests.
    target->insert_child_at(pick_index(target->child_count()), n, v);
    return refused;
  }

  bool append_one(view* v) {
    element* target = random_element();
    node_handle n = some_node();
    // No root check is needed, as some_node doesn't return one; an ancestor of the target that
    // isn't a root can still turn up and must be refused.
    bool refused = is_ancestor_or_self(n.ptr(), target);
    target->append_child(n, v);
    return refused;
  }

  bool is_root(const node* n) const {
    for (const element_handle& r : roots_)
      if (r.ptr() == n) return true;
    return false;
  }

  // Nodes taken out of the trees first, as insert_children_at wants them.
  void insert_detached(view* v) {
    element* target = random_element();
    node_list nodes;
    // Makes one to three attempts. Each may be skipped, so the list can end up empty, and
    // inserting no nodes must work too.
    for (size_t k = pick(3) + 1; k-- > 0;) {
      node_handle n = some_node();
      // Leaving out the ancestors of the target matters for the removal on the next line: it would
      // otherwise carry the target out of the trees together with the node.
      if (is_ancestor_or_self(n.ptr(), target) || is_root(n.ptr())) continue;
      // The local handle keeps the node alive between leaving its parent and being inserted below.
      if (n->parent()) n->remove_from_parent(true, v);
      bool listed = false;
      for (const node_handle& m : nodes) listed |= m.ptr() == n.ptr();
      if (!listed) nodes.push(n);
    }
    target->insert_children_at(pick_index(target->child_count()), nodes.to_slice(), v);
  }

  void remove_range(view* v) {
    element* e = random_element();
    int start = pick_index(e->child_count());
    // The end lies between start - 1 and start + 2, which gives reversed and empty ranges as well
    // as one or two children. A start of 3 may give (3, 2), which must remove nothing.
    e->remove_children_range(start, start + int(pick(4)) - 1, v);
  }

  void remove_one(view* v) {
    node* n = random_node();
    // Roots stay in place, and the flag is drawn so that both forms of removal occur.
    if (!is_root(n)) n->remove_from_parent(pick(2) == 0, v);
  }

  void split(view* v) {
    node* n = random_node();
    // For a text the split position counts characters, not children. The index drawn from this
    // length may lie up to two outside either end, where a forced split clamps.
    int length = n->is_element() ? static_cast<element*>(n)->child_count() : int(n->get_text_slice().length);
    n->split_at(v, pick_index(length), pick(2) == 0);
  }

  void merge(view* v) {
    node* n = random_node();
    node* next = n->get_next_sibling();
    if (!next) return;
    // Repeats the conditions that merging demands. A pair that didn't meet them would throw, and
    // the exception would end the whole run.
    bool elements = n->is_element() && next->is_element() &&
                    static_cast<element*>(n)->tag_id() == static_cast<element*>(next)->tag_id();
    bool texts = n->is_text() && next->is_text();
    if (elements || texts) n->merge_with_next_sibling(v);
  }

  void replace(view* v) {
    node* old = random_node();
    element* p = old->parent();
    if (!p || is_root(old) || old->get_index() < 0) return;
    // Keeps the old node alive through the call, in which the parent gives up its own handle to
    // it.
    node_handle keep(old);
    p->replace_child(old, pick(2) == 0, fresh(), v);
  }

  void clone_in(view* v) {
    node* n = random_node();
    element* target = random_element();
    // The copy is a separate tree, so it may go anywhere, even below the node it was made from,
    // without closing a cycle. That is why no ancestor check is needed here.
    target->insert_child_at(pick_index(target->child_count()), n->clone_node(), v);
  }

  // Keeps the trees small so that each check stays quick.
  void trim() {
    for (const element_handle& r : roots_)
      if (r->child_count() > 12) r->remove_children_range(0, r->child_count() - 6, nullptr);
    // No root has more than 12 children by now, so emptying those children leaves at most 3 + 36
    // nodes. The children of the roots themselves stay, so the loops don't change the arrays they
    // walk.
    if (all_nodes().size() > 300)
      for (const element_handle& r : roots_)
        for (const node_handle& c : r->children)
          if (c->is_element()) static_cast<element*>(c.ptr())->dispose_children(nullptr);
  }

  std::mt19937 rng_;
  std::vector<element_handle> roots_;
  tool::handle<recording_view> view_;
};

TEST(ElementEdits, random_edits_keep_every_tree_sound) {
  random_edits run(20261216);
  for (int n = 0; n < 4000; ++n) {
    run.step(n);
    // A failed ASSERT inside step returns from step alone. Without this test the run would go on
    // with broken trees and bury the first failure under later ones.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
