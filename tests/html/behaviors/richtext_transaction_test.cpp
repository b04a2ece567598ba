// The editing transaction's methods on an editor: committed as one undo step or undone whole,
// the results of the methods, the refusals of bad arguments, of nodes outside the editing root
// and of calls after the end (with their texts), and an inner transaction recording into the
// outer one.
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/richtext_transaction.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "richtext_page.h"

namespace {

using controls_test::richtext_page;
using html::behavior::transact_ctx;

tool::value node_value(html::node* n) { return tool::value::make_resource(n); }
tool::value int_value(int32_t i) { return tool::value::make_int(i); }
tool::value text_value(const char16_t* s) { return tool::value::make_string(s); }
template <size_t N>
transact_ctx::args all(const tool::value (&a)[N]) {
  return transact_ctx::args(a, N);
}

// An error's text, "true"/"false", a position's offset, or "undefined".
std::string answer(const tool::value& v) {
  if (v.is_error_string()) return "error: " + test_support::ascii(v.get_chars());
  if (v.is_undefined()) return "undefined";
  if (v.is_array()) return "at " + std::to_string(v.array_items()[1].get_int32());
  return v.get_bool() ? "true" : "false";
}

struct transaction_page : richtext_page {
  transaction_page() : richtext_page("<p>one</p><p>two <b>bold</b></p>", "", "<p id=out>outside</p>") {}
  tool::handle<transact_ctx> open() { return new transact_ctx(v(), *editor, root(), u"update"); }
  html::node* t1() const { return node_at({0, 0}); }
};

TEST(RichtextTransaction, CommittedAsOneStepOrUndoneWhole) {
  for (bool commit : {true, false}) {
    transaction_page p;
    const std::string before = p.dump();
    tool::handle<transact_ctx> t = p.open();
    tool::value insert[] = {node_value(p.t1()), int_value(3), text_value(u"!")};
    EXPECT_EQ(answer(t->insert_text(all(insert))), "at 4");
    tool::value attribute[] = {node_value(p.node_at({1})), text_value(u"class"), text_value(u"k")};
    EXPECT_EQ(answer(t->set_attribute(all(attribute))), "true");
    t->end(commit);
    EXPECT_EQ(p.editor->history.undo_stack.length(), commit ? 1u : 0u);
    if (!commit) {
      EXPECT_EQ(p.dump(), before) << "a falsy end undoes everything";
      continue;
    }
    const std::string edited = p.dump();
    EXPECT_NE(edited, before);
    p.expect_undo_redo(before, edited, "the transaction");
  }
  transaction_page p;
  tool::handle<transact_ctx> empty = p.open();
  empty->end(true);
  EXPECT_TRUE(p.editor->history.undo_stack.is_empty()) << "nothing recorded, nothing pushed";
}

TEST(RichtextTransaction, BadArgumentsAreRefusedWithTheirTextsAndChangeNothing) {
  transaction_page p;
  const std::string before = p.dump();
  html::node* out = p.at(u"out");
  html::element_handle fresh(new html::element(uint32_t(html::intern_tag_name("i", false))));
  tool::handle<transact_ctx> t = p.open();
  struct refusal {
    const char* name;
    tool::value (transact_ctx::*method)(transact_ctx::args);
    std::vector<tool::value> arguments;
    const char* expected;
  };
  const refusal cases[] = {
      {"setText without a node", &transact_ctx::set_text, {tool::value(), text_value(u"x")}, "error: invalid node"},
      {"setText outside", &transact_ctx::set_text, {node_value(out), text_value(u"x")}, "error: invalid node"},
      {"setAttribute without a name", &transact_ctx::set_attribute, {node_value(p.node_at({0})), text_value(u""), text_value(u"x")}, "error: invalid name"},
      {"setTag of the root", &transact_ctx::set_tag, {node_value(p.root()), text_value(u"h1")}, "error: invalid node"},
      {"unwrap of the root", &transact_ctx::unwrap, {node_value(p.root())}, "error: invalid node"},
      {"insertText past the text", &transact_ctx::insert_text, {node_value(p.t1()), int_value(4), text_value(u"x")}, "error: invalid insertion position"},
      {"insertText before it", &transact_ctx::insert_text, {node_value(p.t1()), int_value(-1), text_value(u"x")}, "error: invalid insertion position"},
      {"insertHTML outside", &transact_ctx::insert_html, {node_value(out), int_value(0), text_value(u"<b>x</b>")}, "error: invalid insertion position"},
      {"insertNode of an ancestor", &transact_ctx::insert_node, {node_value(p.t1()), int_value(0), node_value(p.root())}, "error: invalid insert position"},
      {"insertNode of itself", &transact_ctx::insert_node, {node_value(p.node_at({0})), int_value(0), node_value(p.node_at({0}))}, "error: invalid insert position"},
      {"insertNode of a node in the tree", &transact_ctx::insert_node, {node_value(p.node_at({0})), int_value(0), node_value(p.node_at({1}))}, "error: invalid node"},
      {"insertNode past the children", &transact_ctx::insert_node, {node_value(p.node_at({0})), int_value(9), node_value(fresh.ptr())}, "error: invalid insert position"},
      {"deleteRange to outside", &transact_ctx::delete_range, {node_value(p.t1()), int_value(0), node_value(out), int_value(0)}, "error: invalid range"},
      {"split at 0x80000000", &transact_ctx::split, {node_value(p.t1()), int_value(INT32_MIN), node_value(p.root())}, "error: invalid split position"},
      {"split under another element", &transact_ctx::split, {node_value(p.t1()), int_value(1), node_value(p.node_at({1}))}, "error: invalid split position"},
      {"wrap in a node of the tree", &transact_ctx::wrap, {node_value(p.t1()), int_value(0), node_value(p.t1()), int_value(1), node_value(p.node_at({1}))}, "error: invalid node"},
  };
  for (const refusal& c : cases) {
    EXPECT_EQ(answer((t.ptr()->*c.method)(transact_ctx::args(c.arguments.data(), c.arguments.size()))), c.expected) << c.name;
    EXPECT_EQ(p.dump(), before) << c.name;
  }
  t->end(true);
  EXPECT_TRUE(p.editor->history.undo_stack.is_empty());
  // After the end every call is refused.
  tool::value insert[] = {node_value(p.t1()), int_value(0), text_value(u"x")};
  EXPECT_EQ(answer(t->insert_text(all(insert))), "error: invalid insertion position");
  EXPECT_EQ(answer(t->delete_selection({})), "error: invalid node");
  EXPECT_EQ(answer(t->last_position_value()), "undefined");
  EXPECT_EQ(p.dump(), before);
}

TEST(RichtextTransaction, AnInnerTransactionRecordsIntoTheOuterOne) {
  for (bool commit : {true, false}) {
    transaction_page p;
    const std::string before = p.dump();
    tool::handle<transact_ctx> outer = p.open();
    tool::value first[] = {node_value(p.t1()), int_value(0), text_value(u"a")};
    outer->insert_text(all(first));
    tool::handle<transact_ctx> inner = p.open();
    tool::value second[] = {node_value(p.t1()), int_value(0), text_value(u"b")};
    inner->insert_text(all(second));
    inner->end(true);
    EXPECT_TRUE(p.editor->history.undo_stack.is_empty()) << "only the outer one ends it";
    outer->end(commit);
    EXPECT_EQ(p.editor->history.undo_stack.length(), commit ? 1u : 0u);
    if (commit) p.editor->history.undo(p.v());
    EXPECT_EQ(p.dump(), before) << (commit ? "one undo reverses both" : "the falsy end undoes the inner changes too");
  }
}

}  // namespace
