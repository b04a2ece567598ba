// The abstract node of a document tree: elements (and through them documents), text nodes and
// comments. Every part of the engine walks and edits the tree through this interface.
#pragma once

#include <cstdint>

#include "gool/geom.h"
#include "html/dom/bookmark.h"
#include "tool/containers/array.h"
#include "tool/function_ref.h"
#include "tool/handle_word.h"
#include "tool/resource.h"
#include "tool/script_expando.h"
#include "tool/text/string.h"
#include "tool/weak.h"

namespace html {

class element;
class node;
class document;
class ostream;
struct range_emission_ctx;
class style;
class view;

// The node's script wrapper value. The link holds a reference of the wrapper (strong) while the
// node is in a live tree (one that a document or another holder disposes as a whole), so that a
// node in such a tree keeps its wrapper and with it what scripts stored there; a node outside
// one only knows its wrapper (weak), which the wrapper's finalizer forgets, so that a node and its
// wrapper that only scripts hold can both go. The script runtime installs the functions that add
// and release a reference of a held value.
class script_link {
public:
  using release_function = void (*)(uint64_t value);
  static void set_release(release_function f);
  using retain_function = void (*)(uint64_t value);
  static void set_retain(retain_function f);
  // The runtime's answer to a request for a node's script object (the document's probe, an
  // element's wrapper); until it installs one, nodes have none.
  using object_function = bool (*)(JSContext* context, node* n, JSValue* out);
  static void set_object_function(object_function f);
  static bool script_object_of(JSContext* context, node* n, JSValue* out);

  uint64_t get() const { return value_; }
  bool is_strong() const { return strong_; }
  // Takes over one reference of the value. A value that forgets the link when it goes (a
  // node's own object) may be let go later; any other stays held.
  void set(uint64_t v, bool forgets_link = false) {
    clear();
    value_ = v;
    strong_ = true;
    forgets_link_ = forgets_link;
  }
  // Knows a value that forgets the link when it goes, without a reference.
  void set_weak(uint64_t v) {
    clear();
    value_ = v;
    forgets_link_ = true;
  }
  // Takes a reference of a known value / lets it go, the value staying known while it lives.
  void hold();
  void let_go();
  // The value is being freed: forgotten when it is this link's.
  void forget(uint64_t v) {
    if (value_ != v) return;
    value_ = 0;
    strong_ = false;
  }
  void clear();
  ~script_link() { clear(); }

private:
  uint64_t value_ = 0;
  bool strong_ = false;
  bool forgets_link_ = false;
};

// Visits nodes; answers true to stop the walk.
using node_visitor = tool::function_ref<bool(node*)>;

// What a generated-content update carries: the view, and the test that picks the nodes whose
// content changed (a paragraph laying out such a node must build its flow again).
struct generated_content_ctx {
  view* v = nullptr;
  node_visitor node_test;
};

// A node's unique id, as a base of its own: a base is laid out in the padding after the
// reference count, where no member can go.
class node_id {
protected:
  explicit node_id(int32_t id) : uid_(id) {}
  int32_t uid_;
};

class node : public tool::resource,
             private node_id,
             public tool::script_expando_interface,
             public tool::handle_word {
public:
  enum node_type : int { type_none = 0, type_element = 1, type_text = 3, type_comment = 8,
                         type_document = 9, type_fragment = 11 };

  node();
  node(const node&) = delete;
  node& operator=(const node&) = delete;
  ~node() override;

  // No node kind counts its own way: final, so that handles to nodes count inline.
  int32_t add_ref() final { return resource::add_ref(); }
  int32_t release() final { return resource::release(); }

  static const void* node_type_id();
  const void* get_type_id() const override { return node_type_id(); }
  bool is_of_type(const void* id) const override { return id == node_type_id(); }
  tool::chars get_type_name() const override { return tool::chars("html.node"); }
  bool query_by_type_name(tool::chars name, void** out) override;
  bool get_script_object(JSContext* context, JSValue* out) override;

  virtual int get_node_type() const { return type_none; }
  virtual tool::string get_node_name() const { return {}; }
  virtual tool::wchars get_text_slice() const { return {}; }
  virtual void set_text_slice(tool::wchars, view*) {}
  virtual tool::string get_debug_name() const { return {}; }
  virtual bool contains(const node*) const { return false; }
  virtual bool has_child_nodes() const { return false; }
  virtual tool::slice<tool::handle<node>> get_child_nodes_slice() const { return {}; }
  bool is_equal_node(const node* other) const;
  bool is_same_node(const node* other) const { return this == other; }
  virtual tool::ustring get_text() const { return {}; }
  virtual void set_text(const tool::ustring&, view*) {}

  virtual bool is_text() const { return false; }
  virtual bool is_element() const { return false; }
  virtual bool is_document() const { return false; }
  virtual bool is_blank() const { return false; }
  virtual bool is_comment() const { return false; }
  virtual bool is_visible(view*) const { return false; }
  virtual bool is_inline_box(view*) const { return false; }
  virtual bool is_inline_block_box(view*) const { return false; }
  virtual bool is_atomic_inline(view*) const { return false; }
  virtual bool is_br() const { return false; }
  virtual bool is_document_fragment() const { return false; }
  virtual bool is_fragment_root() const { return false; }
  virtual bool take_children(tool::array<tool::handle<node>>&) { return false; }
  virtual gool::rect get_client_rect(view* v);
  virtual bool is_display_none(view*) const { return true; }
  virtual bool is_visibility_hidden(view*) const { return false; }

  virtual view* get_document_view() const;
  virtual document* get_owner_document() const;
  virtual element* get_document_host() const;
  virtual node* get_first_child() const { return nullptr; }
  virtual node* get_last_child() const { return nullptr; }
  virtual node* get_next_sibling() const;
  virtual node* get_previous_sibling() const;
  virtual const style* get_parent_style(view* v) const;
  virtual tool::ustring get_lang() const;
  virtual tool::ustring get_theme() const;

  virtual bool set_char_mark(int, uint64_t) { return false; }
  virtual uint64_t get_char_mark(int) const { return 0; }
  virtual bool test_char_mark(int, tool::chars) const { return false; }
  virtual void append_text(tool::array<char16_t>&) const {}
  virtual void append_text_of_children(tool::array<char16_t>& out) const { append_text(out); }
  // Whether screen readers see the node: a visible one (elements add their own exceptions).
  virtual bool is_accessible_visible(view* v) const { return is_visible(v); }
  // Writes the node as HTML: an element with its tags, attributes and content; with a range,
  // its callbacks are called where the writing passes its bookmarks.
  virtual void emit_html(ostream& out, const range_emission_ctx* range = nullptr) const = 0;
  virtual tool::handle<node> split_at(view* v, int position, bool force) = 0;
  virtual int merge_with_next_sibling(view* v) = 0;

  virtual void attach_to_parent(element* parent, int index);
  virtual bool is_connected() const;
  virtual node* find_by_uid(int32_t id) { return uid_ == id ? this : nullptr; }
  virtual tool::handle<node> clone_node() const = 0;
  virtual void detach_from_parent(element* e);
  virtual void clear_parent();
  virtual void reset_owner();
  virtual void set_parent(element* e);
  virtual element* find_ancestor_matching(view* v) const;
  virtual element* find_ancestor_matching_self_excluded(view* v) const { return find_ancestor_matching(v); }
  virtual element* get_element_self() const { return parent(); }
  virtual element* get_element_or_parent() const { return get_layout_parent(); }
  virtual element* get_layout_parent() const;
  // The nearest text block (an inline flow container) above the node through the layout
  // parents, or null when the node is in none.
  element* containing_text_block() const;
  // The element the node is laid out and styled under without being its child (the owner link,
  // set with set_parent); null when it has none.
  element* owner_link() const { return layout_parent_.ptr(); }
  virtual element* find_focus_scope_ancestor(bool layout_chain) const;
  virtual element* find_ancestor_by_test(view* v) const;
  virtual element* find_scroll_scope_ancestor(bool layout_chain) const;
  virtual element* get_owner_behavior_root() const;
  virtual bookmark get_position_in_parent(bool after) const;

  virtual bookmark make_start_position() const = 0;
  virtual bookmark make_end_position() const = 0;
  virtual bool next_position(bookmark& b, char16_t& passed) const = 0;
  virtual bool previous_position(bookmark& b, char16_t& passed) const = 0;
  virtual bool is_position_at_end(const bookmark&) const { return false; }
  virtual bool advance_position_into(const bookmark&) const { return false; }
  virtual bool is_position_at_start(const bookmark& b) const = 0;
  virtual bool is_position_at_last(const bookmark& b) const = 0;
  virtual char16_t char_at_position(const bookmark&) const { return 0; }
  virtual char16_t char_at_position_b(const bookmark&) const { return 0; }
  virtual bookmark first_caret_position() const { return make_start_position(); }
  virtual bookmark last_caret_position() const { return make_end_position(); }
  virtual bool move_caret_position(view* v, bookmark& b, int kind, tool::array<char16_t>* text) const = 0;

  virtual bool is_inside(const node* n, bool include_self) const;
  virtual bool is_descendant_of(const node* n, bool include_self) const;
  virtual bool remove_from_parent(bool detach, view* v);
  virtual int clamp_position(bookmark& b) const = 0;
  virtual void step_position_flag(bookmark& b) const;
  virtual bool update_generated_content(generated_content_ctx&) { return false; }
  virtual void dispose_node(view*) { script_.clear(); }
  virtual bool is_focusable_tag(view* v) const { return is_visible(v); }

  // Links and fields.
  element* parent() const;
  // The position among the parent's children; a parent whose children were edited numbers
  // them again first.
  int32_t get_index() const;
  // The index as last numbered, which an edit of the parent's children may have left stale.
  int32_t index_as_numbered() const { return index_; }
  void set_index(int32_t i) { index_ = i; }
  int32_t uid() const { return uid_; }
  script_link& script() { return script_; }
  // How a node is linked to its parent: as a child, as a part the parent holds outside its
  // children (a template's content), or only associated with it (a node removed with its keep
  // flag, which its document does not hold).
  enum class parent_link : uint8_t { child, held, associated };
  // Whether the node is in a live tree: a document, a tree a document or a live holder holds,
  // or a tree made live by its holder (the script context's parking place). The script words of
  // the nodes of a live tree hold their objects (see script_link).
  bool in_live_tree() const { return in_live_tree_; }
  // Makes the node's tree live or not, with every script word in it.
  void set_live_tree(bool live);
  void set_parent_link(element* e, parent_link kind = parent_link::child);
  // Links a node just made, without children and never linked, styled, laid out nor seen by
  // scripts, as the child at index: what attach_to_parent does for it, without the resets it
  // has nothing for.
  void link_new_child(element* e, int32_t index);
  void clear_links();

protected:
  // The node-level removal shared by every node kind.
  bool remove_from_parent_node(bool detach, view* v);

private:
  // The position among the children of p, the parent, numbering its stale part first.
  int32_t index_in(element* p) const;
  // Parent links change only here.
  void link_parent(element* e, parent_link kind = parent_link::child);
  // A node that was a parent moves or goes: the owners known below it may no longer hold.
  void forget_known_owners() const;

  // Fields in order of size, the small ones in the script link's tail padding, so that a node
  // takes 64 bytes: every node of a large document carries them.
  tool::weak_handle<element> parent_;
  tool::weak_handle<element> layout_parent_;
  [[no_unique_address]] script_link script_;
  parent_link link_kind_ = parent_link::child;
  bool was_parent_ : 1 = false;
  bool in_live_tree_ : 1 = false;
  int32_t index_ = -1;
};

using node_handle = tool::handle<node>;
using node_list = tool::array<node_handle>;

// The next unique node id; ids count down from ~1000 and the counter restarts at 1000 when it
// has wrapped.
int32_t next_node_uid();

}  // namespace html
