// A script's editing transaction: the object the editor's "update" hands its callback, through
// which the callback changes the content as one undoable step. Every change records into the
// transaction's action (and the edits of editor commands into it too, as the editor's open
// action); the editor's "update" commits the action when the callback answers true and undoes
// it when it answers false. A call finds its arguments checked first: a node outside the
// editing root, a position past its node's length or a call after the transaction ended is a
// TypeError with the method's text, and nothing is recorded.
#pragma once

#include <cstdint>

#include "api/resource_asset.h"
#include "html/behaviors/editing_actions.h"
#include "html/dom/bookmark.h"
#include "tool/weak.h"

namespace tool {
class value;
}

namespace html::behavior {

class richtext_ctl;

class transact_ctx final : public trovex::om::resource_asset {
public:
  // Opens the transaction on the editor: a new action becomes the editor's open action; while
  // another transaction is open (an update inside an update), this one records into its action
  // and leaves the ending to it.
  transact_ctx(view* v, richtext_ctl& editor, element* e, tool::ustring name);

  tool::chars get_type_name() const override { return tool::chars("html.transaction"); }
  bool asset_get_interface(const char* name, trovex::om::iasset** out) override;
  trovex::om::passport* asset_class_def() override;

  // Commits (true) or undoes the transaction's action; afterwards every call is refused. An
  // inner transaction only stops taking calls.
  void end(bool commit);
  bool is_open() const { return !action_.is_null(); }

  // The script methods, by their script names: each answers its result, or an error value
  // (raised in the script as a TypeError with its text).
  using args = tool::slice<tool::value>;
  tool::value remove_attribute(args a);
  tool::value set_attribute(args a);
  tool::value set_tag(args a);
  tool::value set_text(args a);
  tool::value set_inner_html(args a);
  tool::value insert_html(args a);
  tool::value insert_text(args a);
  tool::value insert_node(args a);
  tool::value delete_selection(args a);
  tool::value delete_range(args a);
  tool::value delete_node(args a);
  tool::value collapse_selection(args a);
  tool::value split(args a);
  tool::value wrap(args a);
  tool::value unwrap(args a);
  tool::value exec_command(args a);
  tool::value last_position_value() const;

private:
  // A position given as (node, offset) that an edit may use: a node of the editing root (the
  // root included) and an offset within its characters or children; invalid otherwise.
  bookmark position_in_root(const tool::value& n, const tool::value& offset) const;
  // An element or text of the editing root, else null; with strict, not the root itself.
  node* node_in_root(const tool::value& n, bool strict) const;
  element* element_in_root(const tool::value& n, bool strict) const;
  // The markup imported at the position as a paste is (structure rules, a scratch document in
  // which nothing runs or loads); false when nothing could be inserted.
  bool import_markup(const bookmark& at, const tool::value& markup);
  // The range deleted, its result the last position; answered as a position.
  tool::value delete_between(bookmark start, bookmark end);

  tool::weak_handle<view> view_;
  tool::handle<richtext_ctl> editor_;
  element_handle element_;
  tool::handle<action> action_;
  // Whether this transaction made the open action and so ends it.
  bool owns_action_ = false;
  bookmark last_position_;
  bool caret_was_shown_ = false;
};

// The editors' "update": the callback (a script function) called with a new transaction, which
// its answer then commits or undoes; an exception it throws undoes the transaction and stays
// pending for the caller (qjs::exec_exception). Undefined for a callback that is no function,
// false without the editor's view.
tool::value run_update(view* v, richtext_ctl& editor, const tool::value& callback, const tool::value& name);

}  // namespace html::behavior
