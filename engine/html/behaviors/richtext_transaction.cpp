// The script class "Transaction". Positions
// go in as (node, offset) pairs and come out as [node, offset] arrays, ranges as
// [startNode, startOffset, endNode, endOffset].
#include "html/behaviors/richtext_transaction.h"

#include "api/named_passport.h"
#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/range_edits.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/behaviors/span_edits.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "html/view/view.h"
#include "tool/exception.h"
#include "tool/text/text_ops.h"
#include "tool/value/value.h"

namespace html::behavior {

namespace {

constexpr const char* invalid_node = "invalid node";
constexpr const char* invalid_insertion = "invalid insertion position";
constexpr const char* invalid_insert = "invalid insert position";
constexpr const char* invalid_range = "invalid range";
constexpr const char* invalid_split = "invalid split position";
constexpr const char* invalid_name = "invalid name";

const tool::value& arg(transact_ctx::args a, size_t i) {
  static const tool::value none;
  return i < a.length ? a[i] : none;
}

// The node a script's node object (an element or a text) arrives as.
node* node_of_value(const tool::value& v) {
  return v.type() == tool::value::t_resource ? dynamic_cast<node*>(v.get_resource()) : nullptr;
}

void push_position(tool::value& out, const bookmark& b) {
  out.push(tool::value::make_resource(b.target.ptr()));
  out.push(tool::value::make_int(b.caret_offset()));
}

tool::value position_value(const bookmark& b) {
  if (!b.is_valid()) return {};
  tool::value out = tool::value::make_array(0);
  push_position(out, b);
  return out;
}

tool::value range_value(const bookmark& start, const bookmark& end) {
  if (!start.is_valid() || !end.is_valid()) return {};
  tool::value out = tool::value::make_array(0);
  push_position(out, start);
  push_position(out, end);
  return out;
}

int32_t item_count(const node* n) {
  if (n->is_text()) return static_cast<const text*>(n)->length();
  return static_cast<const element*>(n)->child_count();
}

bool is_ancestor_or_self(const node* candidate, const node* n) { return candidate == n || n->is_inside(candidate, false); }

// A node that may go into the document: a text or element outside it (a new node of a script
// waits in its context's holder of detached nodes).
bool is_detached(const node* n) {
  if (!n || n->is_document() || !(n->is_text() || n->is_element())) return false;
  const node* top = n;
  while (top->parent()) top = top->parent();
  return !top->is_document();
}

// The detached node out of the holder it waited in, ready to be inserted.
node_handle taken_out(view* v, node* n) {
  node_handle keep(n);
  if (n->parent()) n->remove_from_parent(false, v);
  return keep;
}

transact_ctx& transaction_of(trovex::om::iasset* a) { return *static_cast<transact_ctx*>(a); }

// A method of the class: a failed check inside an edit ends the call as a TypeError with the
// check's text; what was recorded before it stays in the transaction.
template <tool::value (transact_ctx::*Method)(transact_ctx::args)>
bool member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  try {
    *out = (transaction_of(a).*Method)(transact_ctx::args(argv, argc));
  } catch (const tool::exception& failed) {
    *out = tool::value::make_error(failed.what());
  }
  return true;
}

bool last_position_member(trovex::om::iasset* a, tool::value* out) {
  *out = transaction_of(a).last_position_value();
  return true;
}

constexpr trovex::om::named_method transaction_methods[] = {
    {"removeAttribute", 2, trovex::om::native<member<&transact_ctx::remove_attribute>>},
    {"setAttribute", 3, trovex::om::native<member<&transact_ctx::set_attribute>>},
    {"setTag", 2, trovex::om::native<member<&transact_ctx::set_tag>>},
    {"setText", 2, trovex::om::native<member<&transact_ctx::set_text>>},
    {"setInnerHTML", 2, trovex::om::native<member<&transact_ctx::set_inner_html>>},
    {"insertHTML", 3, trovex::om::native<member<&transact_ctx::insert_html>>},
    {"insertText", 3, trovex::om::native<member<&transact_ctx::insert_text>>},
    {"insertNode", 3, trovex::om::native<member<&transact_ctx::insert_node>>},
    {"deleteSelection", 0, trovex::om::native<member<&transact_ctx::delete_selection>>},
    {"deleteRange", 4, trovex::om::native<member<&transact_ctx::delete_range>>},
    {"deleteNode", 1, trovex::om::native<member<&transact_ctx::delete_node>>},
    {"collapseSelection", 0, trovex::om::native<member<&transact_ctx::collapse_selection>>},
    {"split", 3, trovex::om::native<member<&transact_ctx::split>>},
    {"wrap", 5, trovex::om::native<member<&transact_ctx::wrap>>},
    {"unwrap", 1, trovex::om::native<member<&transact_ctx::unwrap>>},
    {"execCommand", 2, trovex::om::native<member<&transact_ctx::exec_command>>},
};
constexpr trovex::om::named_property transaction_properties[] = {
    {"lastPosition", trovex::om::native<last_position_member>, nullptr},
};

}  // namespace

transact_ctx::transact_ctx(view* v, richtext_ctl& editor, element* e, tool::ustring name)
    : view_(v), editor_(&editor), element_(e), caret_was_shown_(editor.caret_alpha() != 0) {
  action_stack& history = editor.history;
  owns_action_ = history.open_action.is_null();
  if (owns_action_) history.open_action = new range_action(editor, std::move(name));
  action_ = history.open_action;
}

bool transact_ctx::asset_get_interface(const char*, trovex::om::iasset** out) {
  if (out) *out = nullptr;
  return false;
}

trovex::om::passport* transact_ctx::asset_class_def() {
  thread_local trovex::om::named_passport record("Transaction", transaction_methods, transaction_properties);
  return record.current();
}

void transact_ctx::end(bool commit) {
  // Nothing of the content stays held once the update is over: the script object may live on
  // until a collection, and what it held would then go inside the collector.
  tool::handle<action> a = std::move(action_);
  tool::handle<richtext_ctl> editor = std::move(editor_);
  element_.reset();
  bookmark last;
  last.swap(last_position_);
  if (!a || !owns_action_ || !editor) return;
  richtext_ctl& ed = *editor;
  ed.history.open_action.reset();
  view* v = view_.ptr();
  if (!commit) {
    // A change that no longer fits the tree (the callback edited around the transaction) is
    // left as it is; the rest is still reversed.
    try {
      a->undo(v, ed);
    } catch (const tool::exception&) {
    }
    return;
  }
  // An end whose node the transaction took out: the selection collapses where the last method
  // left its position, or goes.
  ed.keep_selection_in_content(v, last);
  ed.history.commit_action(v, a.ptr());
  if (v) v->update(false);
  if (caret_was_shown_) ed.show_caret(v, true);
}

tool::value transact_ctx::last_position_value() const { return position_value(last_position_); }

node* transact_ctx::node_in_root(const tool::value& value, bool strict) const {
  node* n = node_of_value(value);
  element* root = is_open() && view_ ? editor_->get_root() : nullptr;
  if (!n || !root || !(n->is_text() || n->is_element())) return nullptr;
  if (n == root) return strict ? nullptr : n;
  return n->is_inside(root, false) && n->is_connected() ? n : nullptr;
}

element* transact_ctx::element_in_root(const tool::value& value, bool strict) const {
  node* n = node_in_root(value, strict);
  return n && n->is_element() ? static_cast<element*>(n) : nullptr;
}

bookmark transact_ctx::position_in_root(const tool::value& n, const tool::value& offset) const {
  node* at = node_in_root(n, false);
  int32_t index = offset.get_int32(0);
  if (!at || index < 0 || index > item_count(at)) return {};
  return {node_handle(at), index, false};
}

tool::value transact_ctx::remove_attribute(args a) {
  element* e = element_in_root(arg(a, 0), false);
  if (!e) return tool::value::make_error(invalid_node);
  tool::string name = tool::value::to_utf8(arg(a, 1));
  if (name.is_empty()) return tool::value::make_error(invalid_name);
  change_attr::exec_remove(view_.ptr(), e, action_.ptr(), name.to_slice());
  return tool::value::make_bool(true);
}

tool::value transact_ctx::set_attribute(args a) {
  element* e = element_in_root(arg(a, 0), false);
  if (!e) return tool::value::make_error(invalid_node);
  tool::string name = tool::value::to_utf8(arg(a, 1));
  if (name.is_empty()) return tool::value::make_error(invalid_name);
  change_attr::exec_set(view_.ptr(), e, action_.ptr(), name.to_slice(), arg(a, 2).to_string().to_slice());
  return tool::value::make_bool(true);
}

tool::value transact_ctx::set_tag(args a) {
  element* e = element_in_root(arg(a, 0), true);
  if (!e) return tool::value::make_error(invalid_node);
  tool::string name = tool::value::to_utf8(arg(a, 1));
  int32_t tag = name.is_empty() ? 0 : intern_tag_name(name.to_slice(), true);
  if (tag <= 0) return tool::value::make_error(invalid_name);
  morph_element::exec(view_.ptr(), *editor_, action_.ptr(), e, uint32_t(tag));
  return tool::value::make_bool(true);
}

tool::value transact_ctx::set_text(args a) {
  node* n = node_in_root(arg(a, 0), false);
  if (!n) return tool::value::make_error(invalid_node);
  view* v = view_.ptr();
  tool::ustring chars = arg(a, 1).to_string();
  if (n->is_text()) return tool::value::make_bool(replace_text::exec(v, action_.ptr(), n, chars.to_slice()));
  auto* e = static_cast<element*>(n);
  if (e->child_count() > 0) delete_nodes_range::exec(v, *editor_, action_.ptr(), e, 0, e->child_count());
  if (!chars.is_empty()) insert_node::exec(v, *editor_, action_.ptr(), e, 0, node_handle(new text(chars.to_slice())));
  return tool::value::make_bool(true);
}

bool transact_ctx::import_markup(const bookmark& at, const tool::value& markup) {
  tool::string utf8 = tool::to_utf8_bom(markup.to_string().to_slice(), false);
  return editor_->run_insert_html(view_.ptr(), tool::bytes(reinterpret_cast<const uint8_t*>(utf8.c_str()), utf8.length()), at, nullptr);
}

tool::value transact_ctx::set_inner_html(args a) {
  element* e = element_in_root(arg(a, 0), false);
  if (!e) return tool::value::make_error(invalid_insertion);
  editor_->show_caret(view_.ptr(), false);
  if (e->child_count() > 0) delete_nodes_range::exec(view_.ptr(), *editor_, action_.ptr(), e, 0, e->child_count());
  const bookmark at{node_handle(e), 0, false};
  return import_markup(at, arg(a, 1)) ? position_value(at) : tool::value();
}

tool::value transact_ctx::insert_html(args a) {
  bookmark at = position_in_root(arg(a, 0), arg(a, 1));
  if (!at.is_valid()) return tool::value::make_error(invalid_insertion);
  editor_->show_caret(view_.ptr(), false);
  last_position_ = at;
  if (!import_markup(at, arg(a, 2))) last_position_ = bookmark();
  return position_value(last_position_);
}

tool::value transact_ctx::insert_text(args a) {
  bookmark at = position_in_root(arg(a, 0), arg(a, 1));
  if (!at.is_valid()) return tool::value::make_error(invalid_insertion);
  last_position_ = at;
  tool::ustring chars = arg(a, 2).to_string();
  if (!chars.is_empty()) html::behavior::insert_text::exec(view_.ptr(), *editor_, action_.ptr(), last_position_, chars.to_slice());
  return position_value(last_position_);
}

tool::value transact_ctx::insert_node(args a) {
  bookmark at = position_in_root(arg(a, 0), arg(a, 1));
  if (!at.is_valid()) return tool::value::make_error(invalid_insert);
  node* fresh = node_of_value(arg(a, 2));
  // The node's own ancestor would go inside itself.
  if (fresh && is_ancestor_or_self(fresh, at.target.ptr())) return tool::value::make_error(invalid_insert);
  if (!is_detached(fresh)) return tool::value::make_error(invalid_node);
  last_position_ = at;
  if (at.target->is_element())
    html::behavior::insert_node::exec(view_.ptr(), *editor_, action_.ptr(), static_cast<element*>(at.target.ptr()), at.pos,
                                      taken_out(view_.ptr(), fresh));
  return position_value(last_position_);
}

tool::value transact_ctx::delete_selection(args) {
  if (!is_open() || !view_) return tool::value::make_error(invalid_node);
  bookmark anchor = editor_->get_anchor(), caret = editor_->get_caret();
  if (!anchor.is_valid()) anchor = caret;
  last_position_ = caret.is_valid() ? editor_->delete_range_in_container(view_.ptr(), action_.ptr(), anchor, caret, true) : bookmark();
  return position_value(last_position_);
}

tool::value transact_ctx::delete_between(bookmark start, bookmark end) {
  editor_->show_caret(view_.ptr(), false);
  if (start.same_as(end)) {
    last_position_ = start;
  } else {
    if (end < start) start.swap(end);
    // The editor's own deletion: the plain editor's goes line by line.
    last_position_ = editor_->delete_range_in_container(view_.ptr(), action_.ptr(), start, end, true);
  }
  return position_value(last_position_);
}

tool::value transact_ctx::delete_range(args a) {
  bookmark start = position_in_root(arg(a, 0), arg(a, 1)), end = position_in_root(arg(a, 2), arg(a, 3));
  if (!start.is_valid() || !end.is_valid()) return tool::value::make_error(invalid_range);
  return delete_between(start, end);
}

tool::value transact_ctx::delete_node(args a) {
  node* n = node_in_root(arg(a, 0), true);
  if (!n) return tool::value::make_error(invalid_node);
  delete_between(n->make_start_position(), n->make_end_position());
  return tool::value::make_bool(true);
}

tool::value transact_ctx::collapse_selection(args) {
  if (!is_open() || !view_) return tool::value::make_error(invalid_node);
  editor_->show_caret(view_.ptr(), false);
  last_position_ = editor_->get_caret();
  return position_value(last_position_);
}

tool::value transact_ctx::split(args a) {
  bookmark at = position_in_root(arg(a, 0), arg(a, 1));
  element* limit = element_in_root(arg(a, 2), false);
  if (!at.is_valid() || !limit || !at.target->is_inside(limit, false)) return tool::value::make_error(invalid_split);
  last_position_ = at;
  bool split_happened = false;
  bookmark tracked;
  split_up_to(view_.ptr(), *editor_, action_.ptr(), last_position_, limit, true, split_happened, tracked);
  return position_value(last_position_);
}

tool::value transact_ctx::wrap(args a) {
  bookmark start = position_in_root(arg(a, 0), arg(a, 1)), end = position_in_root(arg(a, 2), arg(a, 3));
  if (!start.is_valid() || !end.is_valid()) return tool::value::make_error(invalid_range);
  node* wrapper = node_of_value(arg(a, 4));
  if (!is_detached(wrapper) || !wrapper->is_element()) return tool::value::make_error(invalid_node);
  if (end < start) start.swap(end);
  node_handle held = taken_out(view_.ptr(), wrapper);
  if (!wrap_range_in_element(view_.ptr(), *editor_, action_.ptr(), start, end, static_cast<element*>(wrapper)))
    return tool::value::make_error("wrap failure");
  return range_value(start, end);
}

tool::value transact_ctx::unwrap(args a) {
  element* e = element_in_root(arg(a, 0), true);
  if (!e) return tool::value::make_error(invalid_node);
  auto [start, end] = unwrap_element::exec(view_.ptr(), action_.ptr(), e);
  return range_value(start, end);
}

tool::value transact_ctx::exec_command(args a) {
  if (!is_open() || !view_ || !element_) return tool::value::make_error(invalid_node);
  tool::ustring command = arg(a, 0).to_string();
  return tool::value::make_bool(view_->check_and_exec_command(element_.ptr(), element_.ptr(), command.to_slice(), arg(a, 1)));
}

}  // namespace html::behavior
