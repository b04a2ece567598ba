// The element node. Every element of every document is an html::element (documents, fragments
// and detached elements derive from it). How an element lays itself out follows its layout kind:
// the element holds the behaviour of its kind as a shared, stateless element_class that
// re-classing swaps, so the element keeps one identity while its kind changes.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "gool/affine_matrix.h"
#include "html/dom/airborn_ctx.h"
#include "html/dom/attribute_list.h"
#include "html/dom/default_records.h"
#include "html/dom/node.h"
#include "html/dom/scroll_info.h"
#include "html/style/handler_list.h"
#include "html/style/var_map.h"
#include "tool/memory.h"
#include "tool/resource.h"
#include "tool/weak.h"

namespace gool {
class graphics;
class image;
class graphics;
}
namespace tool {
class spell_checker;
}
namespace tool::eval {
class conduit;
}

namespace html {

class animation;
class iwindow;
class scroll_animator;
class event_mouse;
class pixels;
struct method_params;
class css_content;
class document;
class ctl;
class document_fragment;
class element_class;
struct image_ref;
class event;
class floats_ctx;
class layout_data;
struct page_range;
class matched_styles;
class block_layout_data;
class table_layout_data;
class request;
class selection_ctx;
class style;
class style_bag;
class style_set_holder;
class matched_rules;
class style_prop_map;
class text;
// presentational attributes as style
class context;
class style_prop_list;

using element_handle = tool::handle<element>;
using element_list = tool::array<element_handle>;

// The script listener registrations of an element (filled by the script bindings). The flags
// come last, so that the element's first fields fill the padding after them.
class event_target {
public:
  // Drops every listener registration.
  void clear_listeners() { listeners_.release(); }
  tool::array<tool::handle<tool::resource>>& listeners() { return listeners_; }

protected:
  ~event_target() = default;

private:
  tool::array<tool::handle<tool::resource>> listeners_;

public:
  // ---- Listener flags: which kinds of listeners the owner has (set by note_listener) ----
  enum listener_flag : uint8_t { size_change_listener = 1, visual_state_listener = 2, content_change_listener = 4 };
  uint8_t listener_flags = 0;
  bool has_listener_flag(uint8_t f) const { return (listener_flags & f) != 0; }
};

// The state bits of an element.
namespace state {
enum : uint64_t {
  link = 1ull << 0, hover = 1ull << 1, active = 1ull << 2, focus = 1ull << 3, visited = 1ull << 4,
  current = 1ull << 5, checked = 1ull << 6, disabled = 1ull << 7, readonly = 1ull << 8,
  expanded = 1ull << 9, collapsed = 1ull << 10, incomplete = 1ull << 11, animating = 1ull << 12,
  focusable = 1ull << 13, anchor = 1ull << 14, synthetic = 1ull << 15, owns_popup = 1ull << 16,
  tab_focus = 1ull << 17, empty = 1ull << 18, busy = 1ull << 19, drag_over = 1ull << 20,
  drop_target = 1ull << 21, drag_source = 1ull << 24, drop_marker = 1ull << 25,
  pressed = 1ull << 26, popup = 1ull << 27, ltr = 1ull << 28, rtl = 1ull << 29, ready = 1ull << 30,
  unchecked = 1ull << 31, invalid = 1ull << 32, focusable_by_default = 1ull << 33,
  never_focusable = 1ull << 34, selected = 1ull << 35, blur_behind = 1ull << 54,
  window_root = 1ull << 55, owns_focus = 1ull << 56, content_non_editable = 1ull << 57,
  content_editable = 1ull << 58, tree_node = 1ull << 59, out_of_tab_order = 1ull << 60,
  has_children = 1ull << 61, has_child = 1ull << 62, is_document = 1ull << 63,
  // What a clone keeps.
  cloned = 0x600000600008181ull,
  // The bits that state changes set, clear and compare.
  public_bits = 0x7C0000FFFFFFFFFull,
};
}  // namespace state

// The bookkeeping bits of an element (internal_flags).
namespace flag {
enum : uint32_t {
  sibling_tested = 0x1, states_derived = 0x2,
  // Set by selector matching when a result depended on the element's place among its siblings
  // or on its children; such an element never lends its style to a sibling.
  position_tested = 0x40, inherited_states_cached = 0x4,
  parent_readonly = 0x8, parent_disabled = 0x10, children_numbered = 0x80, window_root = 0x100,
  generated_for_style = 0x400, restyle_requested = 0x1000, has_layout_object = 0x2000,
  deferred_layout_allowed = 0x8000, deferred_layout_pending = 0x10000,
  synthetic_structure = 0x20000, states_changed = 0x40000,
  // A value waits in the element's value holder for the element to reach a document.
  value_held = 0x80000,
  // Made by the parse of its document's own markup (not by markup inserted later).
  from_document_markup = 0x200000,
  // Geometry: a size-change notification is posted; the layout object is current; the layout
  // object is being built (ensure_layout answers 0 meanwhile).
  size_notify_pending = 0x400000, layout_current = 0x800000, layout_building = 0x1000000, computing_style = 0x2000000, disposed = 0x4000000,
  letter_spacing = 0x8000000, style_computed_guard = 0x10000000, inline_style_stale = 0x20000000,
  // A layout child with a transform; its own bit, so that the parent never looks restyle-pending.
  transformed_child = 0x40000000,
  // ---- State changes ----
  // The element's styles are being recomputed as a group: state changes request no restyle.
  restyle_deferred = 0x100000,
  // ---- The last known emptiness of the element's value (neither bit: unknown) ----
  value_known_filled = 0x200, value_known_empty = 0x800,
  // ---- Script links ----
  // The element refuses a script object; it never keeps one (each request makes a fresh one
  // that the caller owns).
  no_script_object = 0x20, script_object_handed_over = 0x4000,
  // A script element the document's script pass has taken (run or skipped): it runs once.
  script_run = 0x80000000,
  // Set while a command that a script asked to run with its marker runs from the element.
  exec_command_marker = 0x80000,
};
}  // namespace flag

// Which hooks of an element's script object the native side calls, kept in step with the object's
// properties by the script-enabled view, and the script lifecycle of the element (script_flags).
namespace script_flag {
enum : uint16_t {
  size_handler = 0x1, size_changing_handler = 0x2, visibility_handler = 0x4, content_handler = 0x8,
  paint_background = 0x10, paint_content = 0x20, paint_foreground = 0x40, paint_outline = 0x80,
  point_inside = 0x100,
  // Rendered by the reactor, waiting for its mount call; holds a component instance.
  mount_pending = 0x200, component = 0x400,
  // Has listeners on the window, added for it.
  window_listeners = 0x800,
  // The reconciliation mode, two bits: 0 automatic, 1 off, 2 on (reconciliation_mode()).
  reconciliation_bits = 0x3000,
};
}  // namespace script_flag

// Elements come from the small-block allocator, as text nodes do: a document holds as many,
// and a block there needs no header and is freed without searching.
class element : public node,
                public tool::weakable,
                public event_target,
                public tool::memory::pooled_object {
public:
  explicit element(uint32_t tag);
  ~element() override;

  // Type information follows the layout kind.
  static const void* element_type_id();
  const void* get_type_id() const override;
  bool is_of_type(const void* id) const override;
  tool::chars get_type_name() const override;
  void final_release() override;

  // The layout kind's behaviour, and re-classing to another kind.
  const element_class& klass() const { return *klass_; }
  void reclass(const element_class& k) { klass_ = &k; }

  // Node interface.
  int get_node_type() const override { return type_element; }
  tool::string get_node_name() const override;
  tool::string get_debug_name() const override;
  bool contains(const node* n) const override { return n && n->is_inside(this, false); }
  bool has_child_nodes() const override { return !children.is_empty(); }
  tool::slice<node_handle> get_child_nodes_slice() const override { return children.to_slice(); }
  tool::ustring get_text() const override;
  void set_text(const tool::ustring& s, view* v) override;
  bool is_element() const override { return true; }
  bool is_br() const override;
  // Laid out and edited as one unit: replaced content, controls and BR; in editable content
  // also inline-blocks and what the first behavior calls atomic (element_flow_queries.cpp).
  bool is_atomic_inline(view* v) const override;
  bool is_display_none(view* v) const override;
  bool is_visibility_hidden(view* v) const override;
  node* get_first_child() const override;
  node* get_last_child() const override;
  void append_text(tool::array<char16_t>& out) const override;
  void emit_html(ostream& out, const range_emission_ctx* range = nullptr) const override;
  // The start tag with the attributes; false for a void tag, which "/>" has closed.
  bool emit_start_tag(ostream& out) const;
  void emit_end_tag(ostream& out) const;
  // The content: raw-text content (a script's, a style's) unescaped, any other escaped.
  void emit_children(ostream& out, const range_emission_ctx* range = nullptr) const;
  node_handle split_at(view* v, int position, bool force) override;
  int merge_with_next_sibling(view* v) override;
  void attach_to_parent(element* parent, int index) override;
  node* find_by_uid(int32_t id) override;
  node_handle clone_node() const override { return clone_element(true, true); }
  void detach_from_parent(element* e) override;
  void reset_owner() override;
  element* find_ancestor_matching_self_excluded(view* v) const override;
  element* get_element_self() const override { return const_cast<element*>(this); }
  element* get_element_or_parent() const override { return const_cast<element*>(this); }
  bookmark make_start_position() const override;
  bookmark make_end_position() const override;
  bool next_position(bookmark& b, char16_t& passed) const override;
  bool previous_position(bookmark& b, char16_t& passed) const override;
  bool is_position_at_start(const bookmark& b) const override;
  bool is_position_at_last(const bookmark& b) const override;
  // Caret stops of elements (element_caret_positions.cpp).
  bool is_position_at_end(const bookmark& b) const override;
  bool advance_position_into(const bookmark& b) const override;
  bookmark first_caret_position() const override;
  bookmark last_caret_position() const override;
  // The first caret stop from a position on (back, without forward) within the element; the
  // position itself without one.
  bookmark caret_stop_from(bookmark from, bool forward) const;
  bool move_caret_position(view* v, bookmark& b, int kind, tool::array<char16_t>* text) const override;
  // ---- Paragraph queries (layout/text_block_ops.cpp) ----
  // A paragraph's last line: top, height and baseline in the content; false without lines or
  // when the element clips or scrolls vertically.
  bool get_last_line_metrics(view* v, int& top, int& height, int& baseline);
  // Breaks the element over the page band (top, bottom) in document coordinates: brk gathers
  // where the page must break, count what was placed; the lines placed on the page.
  int paginate(view* v, gool::point band, gool::rect& brk, int& count, int page);
  void reset_pagination(view* v);
  // Paginates every layout child, generated content included, over the same band, adding
  // their results to n; false, as a visitor that walked them all (layout/pagination.cpp).
  bool paginate_children(view* v, gool::point band, gool::rect& brk, int& count, int page, int& n);
  // Cuts the laid-out document under this root into pages of at most the page height: at
  // least one page, at most max_pages; the count.
  int paginate_pages(view* v, gool::size page_size, tool::array<page_range>& pages);
  // The text of the content as a paragraph lays it out: generated text, the runs and the text
  // of inline boxes.
  void append_text_of_children(view* v, tool::array<char16_t>& out);
  using node::append_text_of_children;
  // A paragraph with text, which accessibility reads as one text.
  bool accessible_is_text(view* v);
  // A TEXT wrapper a block made around a run of inline children.
  bool is_anonymous_text_block() const;
  // ---- Caret moves through the laid-out content (dom/element_caret_moves.cpp) ----
  // Moves b by a movement kind within this element; p (view coordinates) is where the caret
  // stands for line up and down. False leaves b where no move was found.
  virtual bool move_caret_in_layout(view* v, bookmark& b, int kind, gool::point p);
  // The same for an editor: lays out first when needed, and keeps b unless it lands in e.
  static bool move_caret_within(view* v, element* e, bookmark& b, int kind, gool::point p);
  // The first (last) element position inside that is a caret stop; the end (start) without one.
  virtual bookmark first_caret_stop(view* v);
  virtual bookmark last_caret_stop(view* v);
  // Valid, inside this element and not inside an atomic element other than at its edges.
  bool caret_in_scope(view* v, const bookmark& b) const;
  bool remove_from_parent(bool dispose, view* v) override;
  int clamp_position(bookmark& b) const override;
  // Disposes the subtree from an explicit stack of (element, whether its subtree is done), so
  // that depth costs no native stack; every element joins through its own begin_disposal.
  void dispose_node(view* v) override;
  using disposal_stack = tool::array<std::pair<element_handle, bool>>;
  // Lets go of what the class holds beyond the element, then puts the element on the stack.
  virtual void begin_disposal(view* v, disposal_stack& stack);
  bool is_inside(const node* n, bool include_self) const override;

  // Generated content and children visits.
  virtual bool visit_child_nodes(node_visitor visitor);
  css_content* get_css_content();
  css_content* generated() const { return extras_ ? extras_->generated_content.ptr() : nullptr; }
  // The generated ::marker and ::shade elements; null without them. No reference is added.
  element* get_marker_element() const;
  element* get_shade_element() const;
  // ---- Generated content updates (dom/element_generated.cpp) ----
  // Asks the element's class: true when the element's content texts changed or, for a
  // paragraph, when a node its flow lays out passes the context's test.
  bool update_generated_content(generated_content_ctx& ctx) override;
  // The content texts of the element and of its ::before and ::after evaluated again for
  // their styles; true when one changed.
  bool update_content_pseudo(view* v);
  // The "content" text node for the style: made, replaced or released; true when it changed.
  bool sync_content_text(view* v, const style* n);
  // Style inheritance through the element's class.
  void copy_inheritable_style(view* v, const style& parent, style& s);
  // ---- end of generated content updates ----
  // ---- Spell checking (layout/spell_check.cpp) ----
  // Every layout child first (generated content included), then the element's own text; the
  // walk keeps a stack of its own, so deep trees do not recurse. Nothing without a checker.
  void spell_check_subtree(view* v, tool::spell_checker* checker);
  // ---- end of spell checking ----

  // Owner and copies.
  virtual element* get_owner_element() const { return extras_ ? extras_->owner_link.ptr() : nullptr; }
  virtual bool set_owner_element(element* e);
  virtual element_handle clone_element(bool deep, bool with_attributes) const;
  tool::ustring get_short_selector() const;

  // Tag predicates.
  uint32_t tag_id() const { return normal_tag(tag); }
  static constexpr uint32_t normal_tag(uint32_t t) { return t >= 0xFFFFFFFEu ? 0 : t; }
  virtual bool is_svg_root() const { return false; }
  virtual bool is_svg_element() const { return false; }
  bool is_svg() const;
  bool is_template() const;
  bool is_inside_svg() const;
  // The parent is an SVG root or an element drawn as SVG content.
  bool is_in_svg() const;
  // The nearest SVG root or SVG element, this one included; null outside SVG.
  element* svg_container();
  // The table kinds answer from the element's class (layout/table/table_kind_tests.cpp).
  virtual bool is_table() const;
  virtual bool is_table_body() const;
  virtual bool is_table_row() const;
  bool is_table_cell() const;
  bool is_body() const;
  int get_pseudo_kind() const;
  // Where a child stands in the element's rows and columns, scanned in row order through the
  // class's cells (dom/element_find_cell.cpp); false when it stands in none.
  bool find_cell(const element* cell, int32_t& row, int32_t& column);

  // Predicates over the computed style.
  // The width the element's content asks for within a container of that width, and its height
  // at a width; layout answers them, an element without layout 0.
  virtual int resolve_width(view*, int /*container_width*/) { return 0; }
  virtual int resolve_height(view*, int /*width*/) { return 0; }
  // Laid out by a class of its own (a block or flow, a paragraph, a table row); inline
  // elements and elements not laid out yet are not.
  bool is_layout_box() const;
  // Whether the element's class is the text block's (layout/text_block.cpp).
  virtual bool is_text_block() const;
  bool is_hidden_by_own_style() const;
  bool is_visible(view* v) const override;
  virtual bool is_inline_in_flow(view* v) const;
  virtual bool is_block_box(view* v) const;
  virtual bool is_visible_up_to(view* v) const;
  bool is_position_absolute(view* v);
  bool is_position_relative(view* v);
  bool is_position_fixed(view* v);
  bool is_popup_root() const;
  bool is_out_of_flow(view* v);
  bool is_positioned(view* v);
  bool has_corner_offsets(view* v);
  bool is_not_rendered() const;
  int get_float_side(view* v);
  int get_horizontal_flex_sum(view* v);
  int get_vertical_flex_sum(view* v);

  // Children.
  node_handle child(int i) const { return children.at(i); }
  int child_count() const { return int(children.length()); }
  // Numbers the children when they are stale, except under synthetic structure, whose
  // children are numbered only by the edits that ask for it.
  void renumber_children();
  // Gives every child its node index and every element child its element index, whatever the
  // numbering state.
  void number_children();
  // Attaches the child as the last one; a whole numbering stays whole. A child made_now is
  // one node::link_new_child may link. The handle given goes into the list of children.
  void push_last_child(node_handle child, bool made_now = false);
  // Edits mark the node indexes from a position on as stale; reads number them again from
  // there, so that a sequence of edits costs no renumbering per edit.
  void mark_children_stale(int from);
  void renumber_stale_children();
  // Whether the child's index is numbered and names its own slot.
  bool holds_at_its_index(const node* child) const;
  // Where the child sits: its index when that is current, else found by a walk over the stale
  // part that numbers what it passes; -1 when it is not a child.
  int child_position(const node* child);
  int element_index();
  int element_child_count();
  element* nth_element_child(int n);
  // In a container of blocks (and the ones inside it), each run of inline content beside a
  // block goes into a generated text element of its own, so that every line has its block
  // (element_normalizing.cpp).
  void normalize_content(view* v);
  element* get_first_element_child();
  element* get_last_element_child();
  element* get_next_element_sibling() const;
  element* get_previous_element_sibling() const;
  // The element children after / before child, one of the children.
  element* next_element_child_after(const node* child);
  element* previous_element_child_before(const node* child);
  int32_t numbered_child_index(const node* child);
  node* get_first_significant_child() const;
  node* get_last_significant_child() const;
  virtual void collect_element_children(element_list& out) const;
  void collect_children_with_generated(element_list& out) const;
  bool visit_layout_children(tool::function_ref<bool(element*)> visitor) const;
  node* get_first_rendered_child() const;
  node* get_last_rendered_child() const;
  element* get_next_rendered_sibling(view* v) const;
  element* get_previous_rendered_sibling(view* v) const;
  element* find_clip_ancestor();
  // The test find_clip_ancestor climbs to: a layout box of settled, non-empty content, or a popup.
  bool is_clip_box() const;
  element* find_block_container(view* v);
  // The test find_block_container climbs to (atomic inlines never pass it).
  bool is_block_container(view* v);
  element* get_table_cell_ancestor();
  element* owner_or_parent(view* v) const;
  element* logical_parent(view* v) const;
  bool is_inside_owner_chain(view* v, const element* other, bool start_at_self) const;

  // Tree edits.
  virtual void append_child(const node_handle& child, view* v);
  // Appends a node just made (see node::link_new_child), as append_child would; for builders
  // of new trees, below elements that keep append_child as it is.
  void append_new_child(node_handle child, view* v);
  virtual void append_children(tool::slice<node_handle> nodes, view* v);
  virtual void insert_child_at(int index, const node_handle& child, view* v);
  virtual void insert_children_at(int index, tool::slice<node_handle> nodes, view* v);
  virtual void remove_children_range(int start, int end, view* v);
  bool remove_child_node(node* child, bool detach, view* v) { return child->remove_from_parent(detach, v); }
  // Takes the child out of the children; its former position, or -1.
  virtual int on_child_removed(node* child);
  virtual void replace_child(node* old_child, bool detach, const node_handle& new_child, view* v);
  // The children become the nodes in their order, in one step: nodes from elsewhere are moved
  // here, children not among them leave for good (disposed of); a node listed twice counts once.
  void arrange_children(tool::slice<node_handle> order, view* v);
  virtual void reindex_children(view* v, int refresh_kind, bool report);
  virtual void dispose_children(view* v);
  void copy_children_from(view* v, const element& other);
  tool::slice<node_handle> collect_layout_children(view* v, node_list& out);

  // Attributes and states.
  // Sets or clears state bits (within the public ones), marks the change and restyles what
  // the element's selectors test (element_state_changes.cpp). Setting answers true at once
  // when one of the bits is set already; both answer false without a document.
  bool set_state(view* v, uint64_t bits);
  bool clear_state(view* v, uint64_t bits);
  // ---- State changes with controls and focus (element_state_entry.cpp, element_focus_states.cpp) ----
  // The entry points of the host and scripts: an empty set answers false; "focus" with a view
  // focuses through the view; "current" and "checked" are offered to the controls of the element
  // and its layout ancestors first, any of which may take the change over.
  bool apply_state_bits(uint64_t bits, view* v, const tool::value& data);
  bool remove_state_bits(uint64_t bits, view* v);
  // The focus bits on a focus change: focus, with tab-focus when it came by keyboard; losing
  // removes focus, active and tab-focus.
  void gain_focus_states(view* v, bool by_keyboard);
  void lose_focus_states(view* v);
  // The element's default handling of focus records; answers what the controls answer.
  bool handle_focus_event(view* v, event& e);
  // A listener of the group and code was added to the element (sets its listener flags).
  void note_listener(int group, int code);
  // The default handling of behavior records: context menus, popup requests, the value's
  // emptiness, then the controls (element_click_default.cpp).
  virtual bool handle_click_default(view* v, event& e);
  // Offers a record to the default handling of every element of the subtree but its target,
  // parents before children, each once; an element that takes it (the record is marked
  // handled) keeps it from its own subtree. Walked with an explicit stack; always false.
  bool handle_activate_chain(view* v, event& e);
  // The elements the chain visits below this one, in order: the layout children with the
  // generated ones, then the element children; pushed onto the walk's stack last first.
  void activate_children(element_list& stack) const;
  // The state word with the derived bits: animating, empty, focusable, the inherited disabled
  // and read-only states, the window bits and the children counts.
  uint64_t effective_state();
  // The computed style for the view.
  const style* style_for_view(view* v);
  bool is_disabled();
  bool is_readonly();
  bool has_class(tool::wchars name) const;
  bool has_classes(tool::wchars a, tool::wchars b) const { return has_class(a) && has_class(b); }
  virtual bool is_empty_content() const;
  virtual void derive_attribute_states();
  int get_tab_index() const;
  virtual bool is_focusable(view* v);
  tool::ustring get_lang() const override;
  tool::ustring get_theme() const override;
  tool::ustring get_lang_attr() const;
  element* find_by_id(tool::wchars id) { return find_by_id_in_subtree(id, false, true); }
  element* find_by_id_in_subtree(tool::wchars id, bool include_self, bool skip_documents);
  element* find_by_tag(uint32_t tag, bool include_self, bool skip_documents);
  element* find_by_for_attribute(tool::wchars text, const element* excluded);
  element* find_by_id_excluding(tool::wchars text, const element* excluded, bool with_name);
  element* find_element_by_uid(int32_t id);

  // Style and layout, as far as the tree needs them.
  // A computed style is read without the call.
  const style* get_style(view* v) { return used_style.ptr() == placeholder_record ? style_for_view(v) : used_style.ptr(); }
  const style* current_style() const { return used_style.ptr(); }
  virtual void drop_style_resources();
  // Hands the element to the view's pending restyle.
  virtual void request_restyle(view* v);
  // Drops the element's style and layout (with deep, its subtree's, styled or not).
  virtual void invalidate_style(view* v, bool deep);
  // Drops the layouts invalidate_style(v, false) drops, keeping every style.
  void drop_subtree_layouts(view* v);
  // Brings the styles of the element and of every unstyled element below it up to date.
  virtual void update_state_styles(view* v);
  // Style sets and the attributes that style sheets read (css/style_sets.cpp).
  // The style set of that name in the document's sheets, else in the master sheet; "none"
  // names none.
  style_bag* find_style_set(tool::chars name) const;
  // Whether changing the attribute restyles the element (deep: its subtree), or relays it out.
  bool attribute_affects_style(uint32_t attribute_id, bool& deep) const;
  // Whether generated content takes its text from the attribute: attr() in the element's own
  // or its pseudo-elements' "content", parent-attr() in its element children's.
  bool content_uses_attribute(uint32_t attribute_id) const;
  bool attribute_affects_layout(uint32_t attribute_id) const;
  // The element or its nearest ancestor matching the selector text, below the document;
  // levels > 0 tests at most that many (dom/selector_query.cpp).
  element* closest(tool::wchars text, int levels);
  virtual void unbind_subtree(view* v);
  virtual void drop_layout(view*);
  virtual void refresh(view* v, int);
  virtual void request_update(view* v, int kind);
  virtual int get_layout_kind() const;
  virtual int get_tooltip_mode() const;
  // The popup window that shows this element as its root; null when none does.
  iwindow* find_own_popup(view* v) const;

  // Behaviors (the element's control chain).
  ctl* find_behavior(tool::chars name) const;
  void detach_all_behaviors(view* v);
  // Makes the behavior a name stands for (the factories, else the views) and links it; false
  // when nothing makes one or it refused the element.
  bool attach_named_behavior(view* v, tool::chars name);
  // Links a behavior that the factories made for a name; false when it refused the element.
  bool attach_behavior_by_name(view* v, const tool::handle<ctl>& created);
  void attach_behavior(view* v, ctl* b);
  void detach_behavior(view* v, ctl* b);
  void detach_behavior_by_name(view* v, tool::chars name);
  // A request was issued for the element: the data-taking behaviors of the root see it first,
  // the element's own last.
  void on_data_requested(view* v, request* r);
  // Data of a request started for the element arrived (element_data.cpp): the element and
  // then each ancestor offer it to their data-taking behaviors; unless the request was
  // consumed, the first of them takes the bytes as its content, read as markup. Always false.
  virtual bool on_data_arrived(view* v, request* r);
  selection_ctx* find_selection_context();
  bool behavior_caret_rect(view* v, gool::rect& out);
  // Text input: a behavior of the element reports a text-input kind; the input scope the first
  // behavior that has one writes (a text editor's "text|textMultiLine"), with the style current.
  bool accepts_text_input() const;
  virtual bool get_text_input_scope(view* v, tool::ustring& out);

  // Images (element_images.cpp). An image the element may show arrived or was replaced: the
  // element updates when its style shows it, then its behaviors are told.
  virtual void on_image_changed(view* v, const image_ref& img);
  // A request made for the element finished: its data-taking behaviors are offered the data.
  virtual void on_request_complete(view* v, request* r);
  // Events routed to the element (element_events.cpp): each hands the event to the view, which
  // offers it to the element's listeners and behaviors; true when one of them took it.
  virtual bool handle_mouse_event(view* v, event& e);
  // Hover, active and pressed follow the mouse records that reach the element; focus follows a
  // press nobody took (element_pointer_states.cpp). True when the record counts as handled.
  bool apply_pointer_states(view* v, event& e);
  virtual bool handle_key_event(view* v, event& e);
  // ---- Element defaults of pointer, key and scroll records (element_wheel.cpp,
  // element_key_scrolling.cpp, element_key_commands.cpp) ----
  // Mouse records: scrollbars first, the cursor, the controls, the pointer states, the wheel.
  virtual bool handle_wheel_default(view* v, event& e);
  // The wheel's scroll of an element with a scrollbar; Ctrl+wheel is left alone.
  bool scroll_by_wheel(view* v, event_mouse& e);
  // Key records: the controls, then the editing shortcuts as "edit:" commands.
  virtual bool handle_key_default(view* v, event& e);
  // Scroll records: the controls, then the move the record asks for.
  virtual bool handle_key_scrolling(view* v, event& e);
  // Gesture records (element_gestures.cpp): the controls, then panning and flinging the axes
  // the element scrolls, noted at the gesture's start, and the snap back at its end.
  virtual bool handle_mouse_default(view* v, event& e);
  // Starts the animations that bring an axis scrolled past its ends back into range (when the
  // wheel animates and no scroll animation runs); whether one started.
  bool snap_back(view* v);
  // The scroll position on the axis, or where a running smooth scroll is heading.
  int current_scroll_coordinate(view* v, int axis);
  // The axis's position within its range: the content start to the content end less the
  // viewport (the last position a scrollbar takes).
  static int clamp_to_scroll_range(const scroll_info& info, int axis, int at);
  // A length key of the axis's scroll manner in pixels against the viewport; otherwise when the
  // manner has no such length ("auto" included).
  static int scroll_manner_amount(view* v, const style* s, int axis, tool::wchars key, int viewport, int otherwise);
  virtual bool handle_command_event(view* v, event& e);
  virtual bool handle_behavior_event(view* v, event& e);
  // A record queued for direct delivery to the element: a deferred focus (code 2) focuses a
  // focusable element; nothing else is handled (element_click_default.cpp).
  virtual bool handle_size_event(view* v, event& e);
  // An element timer expired: the scrollbars take their fade timers, the controls subscribed to
  // timers the rest, until one answers; true keeps it running.
  virtual bool handle_timer_event(view* v, uint64_t key, uint32_t kind);
  // The resolution changed: every element of the subtree, generated content included, has its
  // style invalidated once, after its descendants (element_events.cpp; walked without recursion).
  void notify_resolution_change(view* v);

  // Holders.
  void add_line_number(int line);
  int source_line() const;
  void add_sequential_id(const tool::string& id);
  tool::string get_sequential_id() const;
  void add_value(tool::value& v);
  // Keeps the value (in one value holder) until the element is connected; its first style in a
  // view then hands it to the view's element value.
  void set_held_value(const tool::value& v);
  void apply_held_value(view* v);
  void attach_template_content();
  tool::handle<document_fragment> template_content() const;
  void set_style_set(const tool::string& name, const tool::string& url, uint8_t flag);
  void set_style_bag(style_bag* bag);
  style_set_holder* resolve_style_set();

  // Presentational attributes as style (element_attribute_styles.cpp): the declarations the
  // element's attributes imply, added to out (made on first use; left empty when none apply).
  // Also sets the tree-node, expanded, collapsed and direction states the attributes decide.
  virtual style_prop_list* collect_attribute_styles(tool::handle<style_prop_list>& out, view* v, context* ctx);
  // The list of out, made empty first when there is none.
  static style_prop_list& attribute_style_list(tool::handle<style_prop_list>& out);
  // The SVG presentation attributes of a list as declarations of the same-named properties.
  static void apply_svg_presentation_attributes(view* v, context* ctx, element* e, const attribute_list& a,
                                                tool::handle<style_prop_list>& out);
  // "align" left or right as "float"; "valign" as "vertical-align".
  void apply_align_as_float(tool::handle<style_prop_list>& out) const;
  void apply_valign(tool::handle<style_prop_list>& out) const;
  // The element when it is a TABLE, else its nearest TABLE ancestor; null when none.
  static element* enclosing_table(element* e);

  // Debug mode: set on the element's document or one up the frame chain, else the top view's.
  bool is_debug_mode() const;

  bool has_flag(uint32_t f) const { return (internal_flags & f) != 0; }
  bool has_state(uint64_t s) const { return (state & s) != 0; }
  bool has_script_flag(uint16_t f) const { return (script_flags & f) != 0; }
  bool is_disposed() const { return has_flag(flag::disposed); }
  // Whether the element's content is reconciled with what renders it: 0 automatic, 1 off, 2 on.
  int reconciliation_mode() const { return (script_flags & script_flag::reconciliation_bits) >> 12; }
  void set_reconciliation_mode(int mode) {
    script_flags = uint16_t((script_flags & ~script_flag::reconciliation_bits) | ((mode & 3) << 12));
  }

  // Swapping places (element_swap.cpp): the two elements exchange their parents and indexes.
  // False, with nothing changed, when exactly one is a table row or a table cell, exactly one
  // has a parent, or one contains the other.
  bool swap_with(element* other, view* v);
  // Steps of style and layout that swapping takes (element_layout_steps.cpp). Until style
  // computation and layout exist, ensure_layout and restyle_now leave things as they are.
  // Laid out: the element has its own computed style and a layout record that is set up.
  bool is_laid_out() const;
  virtual void restyle_now(view* v);
  // Drops the measured min- and max-content sizes of the element's own layout record.
  virtual void drop_intrinsic_sizes();

  // The fields every implementation class starts from. The small fields come first, by
  // falling size, where the first of them fill the padding after the listener flags, so that
  // no padding lies between fields.
  // Bits of value_flag (below).
  uint8_t value_flags = 0;
  // The axes a gesture may scroll (1 horizontal, 2 vertical), from its start on.
  uint8_t gesture_axes = 0;
  // The gestures a script asked for: 1 pan-horizontal, 2 pan-vertical, 4 zoom, 8 rotation.
  uint8_t wanted_gestures = 0;
  // The element's depth among layout boxes, taken from its layout parent's when it is built.
  uint16_t layout_depth = 0;
  // Bits of script_flag (below): the hooks the element's script object has.
  uint16_t script_flags = 0;
  uint32_t tag;
  uint32_t internal_flags = 0;
  uint32_t box_flags = 0;
  int32_t element_index_value = 0;
  // The position among the layout children of the block that places the element.
  int32_t layout_index = -1;
  // Children from this position on may carry stale node indexes; INT32_MAX when none do.
  int32_t children_stale_from = INT32_MAX;
  attribute_list attributes;
  uint64_t state = 0;
  uint64_t style_state_mask = 0;
  mutable tool::ustring lang;
  mutable tool::ustring theme;
  node_list children;
  tool::handle<layout_data> layout;
  tool::handle<style> used_style;
  tool::handle<style> computed_style;
  tool::handle<style> previous_style;
  tool::handle<style> shown_style;
  tool::handle<animation> animations;
  tool::handle<ctl> behaviors;
  tool::handle<style_set_holder> style_set;
  // What the element matched when its style was last cascaded; null when the style is private
  // (its own declarations, variables or animations take part).
  tool::handle<matched_rules> matched;

  // Fields few elements use, in a record made on first write (extras()); the readers below
  // answer from it, or as an empty field when it was never made.
  struct extra_fields {
    tool::handle<css_content> generated_content;
    // Holders and other attached objects; each is told when the element is disposed.
    tool::array<tool::handle<tool::resource>> attachments;
    tool::weak_handle<element> owner_link;
    // Present while the element is taken off the flow (view_take_off.cpp).
    tool::handle<airborn_ctx> airborn;
    // The element's own script-set style.
    tool::handle<style_prop_map> runtime_style;
    // CSS variables set on the element by the host or scripts.
    var_map css_variables;
    // The style's "aspect" entries applied to the element by script, in the order applied.
    tool::array<tool::handle<handler_list_v::item>> applied_aspects;
    // The root whose list of positioned children holds the element (positioned_children.cpp).
    tool::weak_handle<element> layer_root;
  };
  extra_fields& extras();
  // Null while no field of the record was written.
  extra_fields* extras_if_made() { return extras_.get(); }
  const extra_fields* extras_if_made() const { return extras_.get(); }
  const tool::array<tool::handle<tool::resource>>& attachments() const;
  airborn_ctx* airborn() const { return extras_ ? extras_->airborn.ptr() : nullptr; }
  style_prop_map* runtime_style() const { return extras_ ? extras_->runtime_style.ptr() : nullptr; }
  const var_map& css_variables() const;
  element* layer_root_link() const { return extras_ ? extras_->layer_root.ptr() : nullptr; }
  // Null unlinks, without making the record.
  void set_layer_root_link(element* root);

  // What CSS values ask of an element: variables, sizes, images and behavior calls. Until
  // layout, painting and behaviors answer, the bodies are neutral (nothing, 0, false).
  enum value_flag : uint8_t {
    // Box-relative and viewport lengths convert to 0 (the element is being measured).
    zero_box_lengths = 1 << 6,
  };
  // A style variable: behaviors first, then the element's own variables, the given style's,
  // the used style's, then up the layout parents (found without recursion).
  bool resolve_css_variable(view* v, uint32_t name_id, tool::value& io, const style* s);
  // Runs a compiled calc() expression for the element along one axis (css/calc_env.cpp): a
  // length result becomes a "ppx" length of whole pixels, anything else an integer; undefined
  // when the element is already evaluating that expression, or when it fails.
  tool::value make_calc_env(view* v, tool::eval::conduit* expression, pixels& converter, bool horizontal);
  virtual bool on_image_changed(view*, gool::image*) { return false; }
  // Offers a method call to the behaviors that take method calls, in chain order; true when one
  // handled it. An unhandled click gives a focusable element the focus.
  virtual bool call_behavior_method(view* v, method_params& call);
  virtual const style* ensure_style(view* v) { return style_for_view(v); }
  virtual bool get_value_through_view(view*, tool::value&) { return false; }
  virtual tool::handle<gool::image> foreground_image(view*);
  virtual tool::handle<gool::image> background_image(view*);

  // ---- Box painting (html/paint/): background, foreground, border and outline at the content
  // origin in graphics coordinates ----
  virtual void draw_background(view* v, gool::graphics* gx, gool::point origin);
  virtual void draw_foreground(view* v, gool::graphics* gx, gool::point origin);
  virtual void draw_border(view* v, gool::graphics* gx, gool::point origin);
  virtual void draw_own_outline(view* v, gool::graphics* gx, gool::point origin);
  // Paints what lies behind the element into the area through the filter list
  // (paint/backdrop.cpp).
  void draw_backdrop(view* v, gool::graphics* gx, const gool::rect& area, tool::resource* filters);
  // Image elements run the foreground painter without foreground properties.
  virtual bool is_image_block() const;
  // The outline pass: the element's own outline (with `own`) and those of its descendants that
  // its overflow does not clip (with `descendants`), under its transform (with `transform`).
  void draw_outline(view* v, gool::graphics* gx, gool::point position, bool descendants, bool own, bool transform);
  // ---- end of box painting ----

  // ---- Element drawing (paint/element_draw.cpp, paint/element_passes.cpp) ----
  // Paints the element and its subtree with its content origin at `origin` on the graphics:
  // opacity and filter layers and the transform, then the background, content and foreground
  // passes. `hooks` lets the first animator take the element's drawing over.
  virtual void draw(view* v, gool::graphics* gx, gool::point origin, bool hooks);
  // The content pass alone, without layers, transform, background or foreground.
  virtual void draw_with_effects(view* v, gool::graphics* gx, gool::point origin, bool hooks);
  // The three passes.
  void draw_to(view* v, gool::graphics* gx, gool::point origin, bool hooks);
  void draw_background_pass(view* v, gool::graphics* gx, gool::point origin);
  void draw_content_pass(view* v, gool::graphics* gx, gool::point origin, bool hooks);
  void draw_foreground_pass(view* v, gool::graphics* gx, gool::point origin);
  // The layout class's content (children, text); `clip` asks to clip to the element's box
  // when its overflow is clipped.
  virtual void draw_content(view* v, gool::graphics* gx, gool::point origin, bool clip);
  // The ::marker and ::shade elements of a pass: pass < 1 draws those below the content
  // (negative or no z-index), pass >= 1 those above it.
  virtual void draw_marker_and_shade(view* v, gool::graphics* gx, gool::point origin, int pass);
  // Drops the cached layer bitmap once; `done` tells whether that already happened.
  virtual void release_paint_cache(view* v, gool::graphics* gx, bool& done);
  // The transform as the graphics needs it with the content origin at `origin`; false without
  // one.
  bool transform_at(view* v, gool::affine_matrix& m, gool::point origin);
  // Where the element's painting can reach, relative to its content origin: the effects box
  // with, unless overflow clips, its content's extent and its positioned members.
  gool::rect ink_box(view* v);
  // The area that children of the element are painted in, in its own coordinates.
  gool::rect paint_clip_rect(view* v);
  // The floats a block places, each with its own outline, over its in-flow content.
  void draw_floats(view* v, gool::graphics* gx, gool::point origin);
  // Lays the element out when its layout is missing or stale before geometry is read; true when
  // it was laid out now.
  virtual bool ensure_laid_out(view* v);
  // Lays the element out again at its current content size.
  void refresh_layout(view* v);
  // The element being painted on the calling thread (null outside painting).
  static element* being_drawn();
  // ---- end of element drawing ----

  // Style application (element_style.cpp, element_style_adjust.cpp). compute_style styles
  // unstyled layout ancestors first, top-down in a loop, then cascades the element (or takes
  // the style an alike element lends, unless no_sharing) and reports a changed style with notify.
  // keep_matched: nothing the element's matching reads has changed since its style was last
  // cascaded, so the cascade runs again from the kept blocks (when they still hold).
  const style* compute_style(view* v, document* d, bool notify, bool no_sharing, bool keep_matched = false);
  // Bits of box_flags (kept_matching.h): styled when a class change above could not change
  // what the element matches; its last style was cascaded from its kept blocks.
  enum match_flag : uint32_t { match_keepable = 1u << 20, match_kept = 1u << 21 };
  void compute_style_in_context(view* v, document* d, bool keep_matched);
  // The kept record of what the element matched, when it still holds for these states and the
  // parent style (given back); null when the element must match again.
  matched_rules* kept_matched_rules(view* v, uint64_t states, const style*& parent);
  // Fills the accumulator in cascade order; answers whether the result must stay private.
  bool cascade_style(const style*& parent_style, view* v, document* d, matched_styles& out);
  virtual void adjust_computed_style(view* v, document* d, style* s);
  virtual const style* get_inherited_style_source(view* v);
  // Moves the "style" attribute into the runtime style; false when there is none.
  bool parse_style_attribute();
  const style* resolve_used_style(view* v, document* d, bool notify);
  // Reactions to a recomputed style (element_style_changes.cpp): behaviors, pseudo-elements,
  // layer roots and the smallest update that covers the change.
  virtual void on_style_computed(view* v, document* d);
  void sync_pseudo_elements(view* v, const style* n);
  // CSS functions and variables of the element (element_css_functions.cpp). attr() reads the
  // element (a pseudo-element its generator), parent-attr() the parent; a string stays as is.
  tool::ustring eval_attr_function(view* v, const tool::value& val);
  // The text of a "content" value: a list joins the texts of its items.
  tool::ustring eval_content(view* v, const tool::value& content);
  // The attribute's text; "value" reads the element's value when it has one.
  tool::ustring attribute_text(view* v, const tool::string& name);
  // A colour variable restyles the element at once, any other invalidates its style.
  bool set_css_variable(view* v, const tool::string& name, const tool::value& value);
  bool set_css_variables(view* v, const tool::value& map);
  // The element's own value: a behavior's, else the typed "value" attribute (element_value.cpp).
  virtual bool get_own_value(view* v, tool::value& out);
  // The "value" attribute typed by "as"; false without one.
  bool get_value_attribute(tool::value& out) const;
  // Attribute writes with their consequences (element_attribute_changes.cpp); true when
  // something changed. Replacing removes what the list lacks, then sets the list's items.
  bool set_attribute(uint32_t id, const tool::ustring& text, view* v);
  bool remove_attribute(uint32_t id, view* v);
  bool replace_attributes(const attribute_list& list, view* v);
  void notify_attribute_change(view* v, uint32_t id);
  // The element's own reactions; true for an attribute it reacts to.
  virtual bool on_attribute_set(uint32_t id, const tool::ustring& value);
  virtual bool on_attribute_removed(uint32_t id, const tool::ustring& old_value);
  // The cached language or theme forgotten through the subtree, its behaviors told.
  virtual void on_lang_changed(view* v);
  virtual void on_theme_changed(view* v);
  // Each displayed layout child is restyled now.
  void restyle_displayed_children(view* v);
  // Clears the element's styles and marks it for a restyle, with every styled element below.
  void drop_subtree_styles();
  // ---- Pending updates (view/view_update.cpp) ----
  // Drops the cached styles of every styled descendant, layout children (anonymous blocks and
  // generated boxes) and DOM children alike, each once; unstyled subtrees are passed over.
  void drop_child_styles(view* v);
  // Unbinds this element alone: focus, hover and capture go to the parent, the style goes.
  void unbind_from_view(view* v);

  // ---- List markers (paint/list_marker_drawing.cpp) ----
  // Paints the item's marker: its image, a bullet, or (with text layout) its counter text; `at`
  // is where the element's own box origin lies on the graphics.
  void draw_list_marker(view* v, gool::graphics* g, gool::point at);

  // ---- First line (layout/first_line_metrics.cpp) ----
  // The top (from the element's own origin), height and baseline offset of the first line of
  // text laid out in the element or its first in-flow descendants; false without one.
  bool get_first_line_metrics(view* v, int32_t& top, int32_t& height, int32_t& baseline);

  // ---- Geometry: box sizing, sizes, scrolling, positioning, boxes and hit testing ----
  // Bits of box_flags: the ::marker and ::shade boxes are sized; the element, not its scrollbar,
  // owns the y or the x scroll position; an editor's scripted update runs on the element.
  enum box_flag : uint32_t {
    marker_laid_out = 1u << 11, shade_laid_out = 1u << 12, y_position_owned = 1u << 16,
    x_position_owned = 1u << 17, scripted_update = 1u << 18,
  };
  // Whether the element has a layout record of its own (not the shared default one).
  bool has_layout_data() const { return layout && layout.ptr() != default_layout_record; }

  // Box sizing and deferred layout (element_box_sizing.cpp, element_deferred_layout.cpp).
  // Makes the style and the layout object current; 0 for a disposed element and while the
  // layout object is being built, else the layout kind.
  int ensure_layout(view* v);
  // The same over the layout subtree, generated content included (walked without recursion).
  void ensure_layout_deep(view* v);
  virtual int layout_height(view* v, int h);
  // Ends a deferred measurement; always true.
  virtual bool commit_height_change(view* v);
  virtual void layout_outer_width(view* v, int w);
  virtual void layout_outer_height(view* v, int h);
  virtual void set_border_box_width(view* v, int w, bool collapsed);
  virtual void set_border_box_height(view* v, int h, bool collapsed);
  virtual void fit_content_width(view* v, int w, bool collapsed);
  virtual bool fit_content_height(view* v, int h, bool collapsed);
  virtual bool align_content_vertically(view* v);
  virtual bool align_content_horizontally(view* v);
  // Copies the box size to the notified size and, when the view wants it, posts one coalesced
  // size-change notification.
  void notify_size_change(view* v);
  // The layout-object factory: chooses the layout kind from the style, re-classes the element
  // and lists its layout children (layout/layout_factory.cpp).
  virtual void create_layout_object(view* v);
  // Re-classes the element to the class of a layout kind (a kind without a class of its own
  // becomes html::block) and returns its block record: the one it has when it already is of that
  // kind, else a fresh one (layout/morph_to_layout_kind.cpp).
  block_layout_data& morph_to_layout_kind(view* v, int kind);
  // Tables: re-classing to a row group or a row with fresh layout data, unless the element is
  // already of that kind with that data (layout/table/).
  void morph_to_table_body(view* v);
  void morph_to_table_row(view* v);
  table_layout_data& morph_to_table(view* v, bool fixed);
  // ---- Text blocks (layout/text_block.cpp) ----
  // Re-classes the element into a text block (fresh layout data unless it is one already) and
  // builds its paragraph from the nodes. When the nodes lie in taken, a list the caller has no
  // more use for, the paragraph keeps that list instead of a copy.
  void morph_to_text_block(view* v, tool::slice<node_handle> nodes, node_list* taken = nullptr);
  // ---- Caret positions under points (layout/block_hit_test.cpp) ----
  // The caret position under a point of the element's box, as its layout kind finds it.
  bookmark find_position_at(view* v, gool::point p, int flags);
  virtual int layout_for_width(view* v, int w);
  virtual int layout_for_height(view* v, int h);
  virtual void measure_intrinsic_widths(view* v);
  // Creates, updates or drops the scrollbars after a layout, laying out again when a bar that
  // takes space came or went (layout/scroll_setup.cpp).
  virtual void setup_scrolling(view* v);
  // Run by setup_scrolling when the vertical bar came, changed or went.
  void on_vertical_scrollbar_changed(view* v);
  // Places the positioned members registered with the element (layout/positioned_layout.cpp).
  virtual void layout_positioned_children(view* v);
  // The size a behavior gives the element, asked in chain order; 0x80000000 when none answers.
  virtual int get_replaced_width(view* v);
  virtual int get_replaced_height(view* v);
  // The element under a point of the content, as the layout kind finds it
  // (layout/block_hit_test.cpp).
  virtual element* find_child_element_at(view* v, gool::point& p, int mode, bool strict);
  // The element's transform about its transform origin, in its own coordinates, multiplied
  // into m; false without one (paint/element_transform.cpp).
  virtual bool compute_transform(view* v, gool::affine_matrix& m);

  // Geometry accessors (element_geometry.cpp, element_edges.cpp).
  virtual gool::point get_offset_position(view* v);
  virtual gool::size get_size() const;
  virtual gool::size get_min_content_size() const;
  virtual void set_position(gool::point p);
  virtual void set_x(int x);
  virtual void set_y(int y);
  virtual int place_at_outer(gool::point& p);
  virtual int place_x_at_outer(int x);
  virtual int place_y_at_outer(int y);
  virtual int move_by(view* v, gool::point& delta, bool halve_borders);
  virtual void place_at_margin_box(gool::point& p);
  virtual void set_size(gool::size s);
  virtual void set_border_box_size(gool::size& s);
  gool::point to_content_coords(view* v, gool::point p);
  virtual gool::point apply_transform_to_point(view* v, gool::point p);
  // A singular transform (|determinant| <= 1e-7) leaves the point unchanged.
  virtual gool::point apply_inverse_transform_to_point(view* v, gool::point p);
  virtual gool::rect get_content_rect() const;
  virtual int get_horizontal_edges(view* v);
  virtual int get_horizontal_box_edges(view* v);
  virtual int get_vertical_edges(view* v);
  virtual int get_vertical_box_edges(view* v);
  virtual int get_horizontal_box_edges_for(view* v, bool halve_borders);
  virtual int get_vertical_box_edges_for(view* v, bool halve_borders);
  virtual int get_outer_min_width(view* v);

  // Width and height resolution (element_sizes.cpp).
  virtual bool has_intrinsic_widths() const;
  virtual bool has_intrinsic_heights() const;
  virtual int get_min_content_width(view* v);
  virtual int get_max_content_width(view* v);
  virtual int get_min_content_height(view* v);
  virtual int get_max_content_height(view* v);
  virtual int resolve_width(view* v, bool use_declared);
  virtual int resolve_height(view* v, bool use_declared);
  virtual int get_min_width(view* v);
  virtual int get_max_width(view* v);
  virtual int get_width_value(view* v);
  virtual int get_min_height(view* v);
  virtual int get_max_height(view* v);
  virtual int get_height_value(view* v);
  virtual int layout_width(view* v, int w);
  // Both resolutions: axis 0 horizontal, 1 vertical.
  int resolve_axis(view* v, int axis, bool use_declared);
  int constrained_width(view* v, int container_width);
  int constrained_height(view* v, gool::size base);
  // The declared size in pixels, or 0x80000000 when the style does not determine it; raised to
  // the limits, and capped at the maximum one.
  void declared_width(int& out, view* v, int container_width);
  void declared_height(int& out, view* v, gool::size base);

  // Scroll positions (element_scrolling.cpp).
  enum overscroll_flag : int { over_top = 1, over_bottom = 2, over_start = 4, over_end = 8 };
  virtual gool::point get_scroll_position(view* v);
  virtual gool::point get_requested_scroll_position() const;
  virtual gool::point get_content_origin(view* v);
  virtual void scroll_x_to(view* v, int x, bool elastic);
  virtual void scroll_y_to(view* v, int y, bool elastic);
  virtual bool has_horizontal_scrollbar(view* v) const;
  virtual bool has_vertical_scrollbar(view* v) const;
  virtual bool can_scroll_x(view* v, const scroll_info& info);
  virtual bool can_scroll_y(view* v, const scroll_info& info);
  virtual gool::rect get_viewport_rect(view* v);
  virtual bool get_scroll_info(view* v, scroll_info& out);
  // Both axes: 0 horizontal, 1 vertical.
  void scroll_axis_to(view* v, int axis, int to, bool elastic);
  bool scroll_setting(view* v, int axis, bool consider_overflow);
  bool scroll_setting_x(view* v, bool consider_overflow);
  bool scroll_setting_y(view* v, bool consider_overflow);
  int check_overscroll(view* v, gool::point* corrected);
  // Both axes in turn, each clamped unless its elastic flag lets it pass the ends.
  void scroll_to_point(view* v, gool::point p, bool elastic_x = false, bool elastic_y = false);
  // Scroll requests (element_scroll_requests.cpp). A request to scroll to a point, with the
  // view's scroll mode (view::scroll_mode) and its flag that lets the position pass the ends: at
  // once when the element is measured and nothing above it waits for layout, else after the
  // view's pending updates.
  virtual void request_scroll_to(view* v, gool::point p, int mode, bool flag);
  // Offers the request to the behaviors in chain order; when none takes it, the view scrolls.
  virtual bool scroll_to_via_behaviors(view* v, gool::point p, int mode, bool flag);

  // Positioning contexts and hit testing (element_positioning.cpp, element_hit_test.cpp).
  virtual element* get_containing_block(view* v);
  virtual element* get_parent_block(view* v);
  virtual element* get_positioning_root(view* v);
  virtual element* get_layer_root(view* v);
  virtual element* get_offset_parent(view* v);
  virtual bool establishes_block_context(view* v);
  element* update_layer_root(view* v);
  // The view's root element; the owner document without a view.
  element* view_root_or_document(view* v) const;
  // The block whose content places e: null without a layout parent; a float's parent block;
  // else the first layout ancestor that is not an inline box of a text block or a table row.
  static element* find_block_container(view* v, element* e);
  virtual element* hit_test_box(view* v, gool::point& p, int mode, bool strict);
  virtual element* find_element_at(view* v, gool::point& p, int mode, bool strict);
  // A hit test that starts here rather than at the view's root: the positioned boxes inside this
  // element that positioning roots above it keep are asked first, as the root's walk would.
  element* find_element_from_here(view* v, gool::point p, int mode, bool strict);
  virtual bool is_hit_testable(view* v, int mode);
  virtual bool hit_test_foreground_image(view* v, gool::point p);
  virtual bool hit_test_handler(view* v, gool::point p);
  void invalidate_positioned_bounds(view* v);

  // Derived rectangles and positions (element_boxes.cpp, element_positions.cpp).
  // Kinds: 0 own box, 1 parent, 2 parent (second form), 3 document, 4 view, 5 screen,
  // 6 ancestor view.
  gool::rect content_box(view* v, int kind);
  gool::rect padding_box(view* v, int kind);
  gool::rect border_box(view* v, int kind = 0);
  gool::rect margin_box(view* v, int kind);
  gool::rect outline_box(view* v, int kind);
  // Where shadows and outlines of the element reach: the border box grown by the painted outline
  // and the outer box shadows (element_boxes.cpp).
  gool::rect effects_box(view* v, int kind);
  // Left, top, right and bottom, summed in 32 bits (saturated).
  struct extents {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const extents&) const = default;
  };
  extents outer_extents() const;
  extents inner_extents() const;
  extents outline_extents(view* v);
  // How far the effects box reaches past the content box on each side.
  extents effects_extents(view* v);
  // Where the foreground image was last drawn, from the content origin, as image painting
  // records it; empty without layout data.
  gool::rect foreground_image_box(view* v);
  // The areas background-clip and foreground-clip name, from the content origin
  // (html/paint/background.cpp): the border, padding or margin box, or for content-box the
  // viewport; foreground-clip's hit-margin-box is the outline box.
  gool::rect background_clip_box(view* v);
  gool::rect foreground_clip_box(view* v);
  virtual gool::point get_position_in_document(view* v);
  virtual gool::point get_position_in_view(view* v);
  virtual gool::point get_screen_position(view* v);
  virtual gool::point get_offset_from(view* v, element* other);
  virtual gool::point get_relative_offset(view* v, element* stop);
  virtual gool::point get_offset_position_b(view* v) { return get_offset_position(v); }
  virtual void get_transform_matrix(view* v, gool::affine_matrix& m);
  virtual void get_transform_to_view(view* v, gool::affine_matrix& m);
  virtual gool::point element_to_view_point(view* v, gool::point p);
  // A singular mapping (|determinant| <= 1e-7) leaves the point unchanged.
  virtual gool::point view_to_element_point(view* v, gool::point p);
  // Geometry for scripts, in device-independent units of 1/96 inch, each read after the view's
  // pending layout (element_script_geometry.cpp). The offset parent: from the parent up through
  // containing blocks, the first positioned element, table cell, table or document; else the
  // view's root.
  element* script_offset_parent(view* v);
  // The border box's corner from the offset parent's padding box.
  gool::pointf offset_in_dips(view* v);
  gool::sizef border_box_size_in_dips(view* v);
  gool::sizef viewport_size_in_dips(view* v);
  // The left and top border widths.
  gool::pointf client_offset_in_dips(view* v);
  gool::pointf scroll_position_in_dips(view* v);
  // The size of the scrollable content.
  gool::sizef scroll_extent_in_dips(view* v);
  void scroll_to_dips(view* v, gool::pointf p);
  gool::pointf pixels_per_dip(view* v) const;
  // The border box in the document's coordinates.
  gool::rectf bounding_rect_in_dips(view* v);
  // A position in 1/96 inch as whole device pixels (truncated).
  static gool::point dips_to_script_pixels(view* v, gool::pointf p);

  // Control kinds and resources (element_resources.cpp).
  // The first kind a behavior names; else 33 for a tooltip popup, 34 for a hidden input, 0.
  virtual int get_control_kind();
  int get_control_kind_styled(view* v);
  // fn(url, image) for the foreground and then the background image of the element and of each
  // element below it, in document order (walked without recursion).
  void for_each_image(view* v, tool::function_ref<void(const tool::string& url, gool::image* img)> fn);

  // ---- Element resources named by attributes or style (element_resources.cpp) ----
  // The URL the attribute names, resolved against the document; else the style variable of that
  // name (a url() as it is, another string resolved, anything else as text). False without a
  // document or either.
  bool attribute_url(tool::chars name, tool::string& out);
  // Loads a context menu from the URL (element_context_menu.cpp): the document keeps the parsed
  // menu as a floating element and the event carries it as its source; null when nothing loaded.
  element* get_context_menu(view* v, tool::chars url, event& e);
  // The script views of the style rules that match the element, in cascade order (for
  // inspectors); false without a document.
  bool matched_style_rules(view* v, tool::value& out);

  // ---- Accessibility (element_accessibility.cpp, element_accessible_names.cpp) ----
  // Navigation directions of accessible_navigate.
  enum accessible_direction : int {
    nav_up = 1, nav_down = 2, nav_left = 3, nav_right = 4, nav_next = 5, nav_previous = 6, nav_first_child = 7,
    nav_last_child = 8,
  };
  // Live-region codes of get_aria_live.
  enum aria_live : int { live_off = 0, live_polite = 1, live_assertive = 2 };
  // The element lays its children out as a block, or side by side (its layout kind's class).
  bool is_block() const;
  bool is_horizontal_flow() const;
  // The nearest block box from the element up (itself included); the topmost element when none.
  element* find_block_box_ancestor(view* v);
  // A popup root's owner element, else the layout parent: where events go up from the element.
  element* owner_or_layout_parent(view* v) const;
  // Up and down within a block, left and right within horizontal flow, next and previous, first
  // and last child: the rendered neighbour, or null.
  virtual element* accessible_navigate(int direction);
  // "aria-label", else the texts "aria-labelledby" names, else what the control kind implies
  // (a link's or button's text, a label's for an input), else an option's first rendered child.
  virtual bool get_accessible_name(view* v, tool::ustring& out);
  // "aria-description", else the texts "aria-describedby" names; false when empty.
  virtual bool get_accessible_description(view* v, tool::ustring& out);
  // A behavior's value text; an option without one answers its nesting depth among options.
  virtual bool get_accessible_value(view* v, tool::ustring& out);
  // A behavior's children (then false), else the child nodes screen readers see (true).
  virtual bool get_accessible_children(view* v, node_list& out);
  // A behavior's focused item, else the element when it has the focus, else null.
  virtual element* get_accessible_focus(view* v);
  virtual bool is_accessible_container(view* v);
  // The state word as a behavior adjusts it; always true.
  virtual bool get_accessible_states(view* v, uint64_t& out);
  // The element under the point, widened to its block box and up to the nearest container whose
  // behaviors say so.
  virtual element* accessible_hit_test(view* v, gool::point p);
  // Sends the default-action behavior event; true when handled.
  virtual bool do_accessible_default_action(view* v);
  virtual int get_aria_live();
  // Visible, or a menu or popup (which stay in the tree while hidden).
  bool is_accessible_visible(view* v) const override;
  // ---- Text blocks of edited content (layout/text_block_wrap.cpp) ----
  // Moves each run of inline content holding more than white space into a new TEXT child, here
  // and in the block children below; true when something was wrapped. normalize_text_blocks
  // leaves elements whose tag keeps its content as parsed (PRE and the like) alone.
  bool normalize_text_blocks(view* v);
  bool wrap_inline_runs(view* v);

  // ---- Relayout and layout assurance (layout/relayout.cpp) ----
  // Measured and laid out since the last change.
  bool is_layout_valid() const;
  // Lays the element out again at its last size; true when an intrinsic size changed, so the
  // layout parent must follow.
  bool relayout_in_place(view* v, bool flush_first);
  // Relayout after a change that may change the size; asks the container for an update when
  // the new size does not fit the old one.
  bool relayout_if_needed(view* v);
  // Lays the element out at a given size (popup roots).
  void layout_at_size(view* v, gool::size size);
  // Lays out the containing chain of e from the top down; true when e's layout is valid.
  bool ensure_layout_chain(view* v, element* e);
  static bool remove_vertical_scrollbar(view* v, element* e);
  static bool remove_horizontal_scrollbar(view* v, element* e);
  // The nearest element from here (or the containing block) up that may scroll or is a popup
  // root; the document when none is.
  element* find_scrollable_ancestor(view* v, bool include_self);
  // Lays the target out and scrolls its margin box into view within this element and then its
  // scrollable ancestors (layout/scroll_into_view.cpp); the view's answer.
  bool scroll_element_into_view(view* v, element* target, bool align_to_start, int mode, bool no_propagate);
  // The element's running scroll animator, or null.
  scroll_animator* find_scroll_animator() const;
  // The nearest element from here (or the layout parent) up that the view shows in a popup
  // window; the topmost layout ancestor when none is.
  element* find_popup_ancestor(view* v, bool include_self);
  // That element's popup window, else the view that shows the topmost ancestor's document.
  view* find_ancestor_view(view* v, bool include_self);
  view* find_ancestor_view_b(view* v) { return find_ancestor_view(v, true); }
  // No layout ancestor's viewport is smaller than the element's margin box.
  bool is_fully_visible(view* v);

  // ---- Popup placement (layout/popup_placement.cpp) ----
  // Sizes the element into the available space (INT32_MAX: unlimited), its edges resolved
  // against the reference size; flexible edges and sizes share that space.
  void fit_into_box(view* v, gool::size reference, gool::size available);
  // Display block, list-item, table or table-cell, floated, or out of flow.
  bool is_block_like(view* v);

  // ---- Element values kept by the layout class (dom/element_class_hooks.cpp) ----
  // An image element takes an image, bytes or a source text; false when the class keeps no
  // value or refuses this one.
  bool set_element_value(view* v, const tool::value& val);
  // The class's value; false when it keeps none.
  bool get_element_value(view* v, tool::value& out);
  // ---- Layout factory (layout/layout_factory.cpp) ----
  // Layout recurses once per level: elements nested deeper than this get no layout object
  // (layout_depth, with the fields above, counts the levels).
  static constexpr uint16_t max_layout_depth = 1000;
  // Takes the next inline run off the front of nodes (advancing it past the run).
  tool::slice<node_handle> take_inline_run(view* v, tool::slice<node_handle>& nodes, bool strict);
  // Computes the styles of the inline child elements and their unstyled descendants.
  void style_inline_children(view* v);
  // Inline with static or relative position, inline-block or inline-table.
  bool is_in_normal_flow(view* v);
  // Lays the element out as the root of a view at that size (layout/root_layout.cpp).
  void layout_as_root(view* v, gool::size size);
  // The root's width pass beside a vertical bar assumed before its first layout; false when
  // the bar was not assumed or was dropped again, the width then still to lay out.
  bool lay_out_with_assumed_bar(view* v, int32_t width, int32_t height);

  // ---- Used sizes (layout/used_sizes.cpp) ----
  // Bits of box_flags: a child asked for the element's reference width or height.
  enum reference_flag : uint32_t { width_from_parent = 1u << 13, height_from_parent = 1u << 14 };
  // The width and height the element's box gets from its style, its intrinsic sizes and the
  // space available; percentages resolve against base.
  int used_width(view* v, int base);
  int used_height(view* v, gool::size base);
  // What the percentages of the element's children resolve against (walked up without
  // recursion).
  int reference_width(view* v);
  int reference_height(view* v);
  // Clipped single-line or multi-line text with an ellipsis asked for.
  bool has_text_overflow(view* v);
  bool has_multiline_text_overflow(view* v);
  // Whether a relayout may stop at the element.
  bool is_relayout_boundary() const;

  // ---- Box edges and the block container (layout/box_edges.cpp, layout/block_*.cpp) ----
  // The pixel bounds of the edges' max parts (unset without one): margin start and end, outer
  // border, inner border, outer padding, inner padding.
  struct edge_bounds {
    int32_t at[10];
  };
  // Resolves the used margins, borders and paddings of one axis against a reference size into
  // the layout record: each border and padding outside or inside the declared size by the
  // axis' box mode.
  edge_bounds resolve_horizontal_edges(view* v, gool::size reference);
  edge_bounds resolve_vertical_edges(view* v, gool::size reference);
  // The content width the element gets as an in-flow child of a container of that content
  // size; distribute is the width its edges and content share (INT32_MIN: the container's).
  // Writes the flexed horizontal margins, borders and paddings, and the vertical edges against
  // the container unless the caller resolves those itself (layout/in_flow_width.cpp).
  int in_flow_width(view* v, gool::size container, int distribute, bool vertical_edges = true);
  // The gap between two neighbouring in-flow children (previous null before the first, next
  // null after the last): value unset when the margin collapses through the container's edge;
  // weight the flex weight of the gap (layout/margin_collapsing.cpp).
  struct collapsed_gap {
    int32_t value, bound, weight;
  };
  static collapsed_gap collapsed_margin(view* v, element* container, element* previous, element* next);
  // The margin of one edge with the margins collapsing through it from the first (last)
  // children below, and its flex weight.
  static std::pair<int32_t, int32_t> top_margin_chain(view* v, element* e);
  static std::pair<int32_t, int32_t> bottom_margin_chain(view* v, element* e);
  // Whether the margins of e's first (last) child collapse through e's edge, and whether c's
  // own margin may take part in such a collapse.
  static bool top_edge_open(view* v, element* e);
  static bool bottom_edge_open(view* v, element* e);
  static bool top_margin_passes(view* v, element* c);
  static bool bottom_margin_passes(view* v, element* c);

  // ---- Positioned placement (layout/positioned_layout.cpp) ----
  // Sizes a positioned element and gives its position relative to the root it is registered with.
  gool::point layout_positioned(view* v, element* owner);
  // The origin of the element's layout parent in the ancestor, scrolling taken off.
  gool::point origin_in(view* v, element* ancestor);
  // The element's offset in the ancestor's scrolled content, through its containing blocks.
  gool::point offset_in(view* v, element* ancestor);
  // ---- Put-off work (element_helpers.cpp) ----
  // Defers the measurement when the view takes it (true); else recomputes the style now.
  bool update_or_defer(view* v, bool flag);
  void remove_value_holders();
  // The runtime properties of a virtual node (element_runtime_properties.cpp): "value", "html",
  // "data" and state names, applied from the last pair to the first; true when anything was.
  bool apply_runtime_properties(context& c, tool::slice<id_value> list);
  // Runtime style changes (element_runtime_style.cpp): the handler edits the runtime style (made
  // when missing); when it answers a change the element restyles. Setting "zoom" invalidates the
  // style first.
  bool apply_inline_style(view* v, tool::function_ref<bool(style_prop_map&)> handler);
  bool set_style_property(view* v, tool::chars name, tool::wchars text);
  // Several properties by id (looked up by the caller), name and CSS text, parsed into one list
  // and applied at once; an empty text removes the property.
  struct style_text {
    uint32_t id;
    tool::chars name;
    tool::wchars text;
  };
  // With important, the declarations go to the runtime style's important part.
  bool set_style_texts(view* v, tool::slice<style_text> items, bool important = false);
  // The runtime style replaced by the declarations of the text, or dropped for an empty text;
  // the element restyles (without a view, drops its style).
  void set_runtime_style_text(view* v, tool::wchars text);
  // The runtime style dropped; false when there was none.
  bool drop_runtime_style(view* v);
  // Declaration text ("name: value; ...") read against the document's base URL.
  tool::handle<style_prop_map> parse_style_declarations(tool::wchars text) const;
  bool set_style_property(view* v, uint32_t id, const tool::value& value);
  bool clear_style_property(view* v, uint32_t id);
  // Stored from the last pair to the first.
  bool set_style_properties(view* v, tool::slice<std::pair<uint32_t, tool::value>> list);
  // Calls the member with (v, flag) later, from the view's queue.
  using deferred_method = bool (element::*)(view*, bool);
  bool post_method(view* v, deferred_method method, bool flag);
  // Re-runs the scrolling set-up (posted when the overflow of a new style differs).
  bool setup_scrolling_b(view* v, bool);

  // ---- Text, value and content (element_text_content.cpp, element_list_numbers.cpp) ----
  // The DOM text: a BR gives CR LF, an "alt" attribute its text; the children's text unless an
  // atomic inline element (without deep) shows its "value" instead. Comments give nothing.
  void append_text(tool::array<char16_t>& out, bool deep) const;
  // A behavior's text, else the only text child's characters, else the deep DOM text.
  tool::ustring get_value_text(view* v);
  // The children go through the element core (parents unlinked, views told), then one text
  // node takes their place.
  void set_text_content(tool::wchars text, view* v);
  // The behaviors first; else the content is replaced by the markup (UTF-8, or UTF-16 when
  // the first byte is 0), read against the document URL.
  bool set_html(view* v, tool::bytes markup);
  // The ordinal a list marker shows: the parent's "start" plus the items back to the first one
  // with a non-zero "value", saturated to 32 bits; 0 without a parent.
  int32_t list_item_number();
  tool::string get_document_url() const;

  // The style of the element's text that carries the mark set (::mark rules naming any of its
  // marks); the element's own style when it has none (dom/element_pseudo_style.cpp).
  tool::handle<style> compute_pseudo_style(view* v, uint64_t marks);

  // ---- Animations that style changes start (element_animations.cpp) ----
  // The gate of on_style_computed: a first style starts only keyframe animations; a change
  // starts animators once the document is ready and the element was drawn.
  void animate_style_change(view* v, document* d, const style* started_from, const style* previous, int level);
  // Effect, property transitions and keyframes from the starting style s to computed_style.
  void update_animations(view* v, document* d, const style* s, int level);
  // While animations run, the used style is a private copy of the computed style with the
  // chain's values written over it.
  void layer_animations_on_used_style(view* v);
  // Runtime style set by the host: the view is the owner document's; a list value's items are
  // stored as the property's values.
  bool set_runtime_style_property(uint32_t id, const tool::value& value);
  bool set_runtime_style_values(uint32_t id, const tool::value& list);

  // ---- Flow queries for hit testing, caret placement and line layout (element_flow_queries.cpp) ----
  // Display inline-block or inline-table, floating, or out of flow.
  bool is_inline_level(view* v);
  // The computed display is not a block kind (inline, inline-block, inline-table).
  bool is_non_block_display(view* v);
  // A displayed box other than inline: display set, not none and not inline, visibility not
  // none; or floating; or out of flow.
  bool is_non_inline_box(view* v);
  // Where the first line lies (y from the element's top); false without one.
  virtual bool first_line_y(view* v, int& y);
  // The last line's top, its height below that top and its baseline.
  virtual bool last_line_metrics(view* v, int& y, int& below, int& baseline);
  // The extents of the element as an inline box.
  virtual void inline_box_metrics(view* v, int& above, int& below, int& height);
  // The accumulated shift of sub and super up to the container.
  virtual int get_vertical_align_offset(view* v, element* container);
  // The extents of the margin box about the baseline, and the baseline from the top margin edge
  // (the layout class's).
  void get_content_extent(view* v, int32_t& top, int32_t& size, int32_t& total);
  float get_baseline(view* v);
  // Places a float that starts the element's content in block's floats context; always false.
  virtual bool place_leading_float(view* v, element* block);
  // The element's floats context; made, spanning its content, when asked to create and the
  // element has layout data of its own (layout/floats_ctx.cpp).
  floats_ctx* ensure_floats_context(view* v, bool create);
  // The element's offset from the element that roots its window; the window's vertical
  // offset of it, 0 without one.
  virtual int window_offset(view* v, gool::point& out);
  // The popup window or view that shows the element; null when none roots it.
  virtual iwindow* window_of(view* v);
  // Calls the method of that name of the element's script object, made when missing
  // (xdomjs/runtime/named_calls.cpp); true when it is a function and was called.
  bool call_script_method(const char* name, size_t argc, const tool::value* argv, tool::value* out);

private:
  // The end of an append: inherited states read again, the view told.
  void after_append(view* v);
  bool after_attribute_change(uint32_t id, const tool::ustring* old, bool set, view* v);
  // The walk of invalidate_style; styles false keeps the styles and what they cached.
  void invalidate_subtree(view* v, bool deep, bool styles);
  // The child steps of first_line_y and last_line_metrics: the first (the last) child in
  // normal flow that has a line gives it, moved by the child's offset (element_flow_queries.cpp).
  bool first_line_child(view* v, int& y);
  bool last_line_child(view* v, int& y, int& below, int& baseline);
  // Steps of move_caret_in_layout (dom/element_caret_moves.cpp).
  bool move_caret_vertically(view* v, bookmark& b, bool down, gool::point p);
  bool move_caret_by_word(view* v, bookmark& b, bool right);
  bool move_caret_to_stop(view* v, bookmark& b, int kind);
  bool move_caret_to_edge(view* v, bookmark& b, bool last);
  bookmark caret_stop_walk(view* v, bool forward);
  const element_class* klass_;
  std::unique_ptr<extra_fields> extras_;
  // The nearest document above, as a lookup from below found it: good while no node that was
  // a parent has moved since, so that each lookup from a deep leaf climbs only the new levels.
  // Only elements are climbed through, so only they keep it.
  friend class node;
  mutable document* known_owner_ = nullptr;
  mutable uint64_t known_owner_epoch_ = 0;
};

// The identity key for tree matching: "id", else "key", else the value of BUTTON and OPTION,
// else "name"; empty for a node that is not an element.
tool::ustring element_match_key(const node* n);

// The styles the calling thread has computed (cascaded or taken from a sibling) since it
// started: how often a change restyles shows in it.
uint64_t style_computation_count();

// A point mapped back through an affine matrix, truncated; a singular matrix (|determinant| at
// most 1e-7) leaves it unchanged.
gool::point invert_affine_point(const gool::affine_matrix& m, gool::point p);

// The transforms to the view of an element and of the levels it is placed in, found in one climb
// (element_positions.cpp), so that a pass over a chain of any depth converts points in linear
// time: levels[0] is the element, each next one the level it sits in.
struct view_transform_chain {
  tool::array<element*> levels;
  tool::array<gool::affine_matrix> to_view;
  // Where to_element found the last level: the passes ask for them in order, up or down.
  mutable size_t last_level = 0;
  void build(view* v, element* from);
  // The view point in e's coordinates; levels that the chain does not hold ask the element.
  gool::point to_element(view* v, element* e, gool::point view_point) const;
};

// Attribute text as the type "as" names (element_value.cpp): "numeric" an integer, else a float, else the text;
// "integer" and "float" that number or the text; "string" (and the empty text) the text.
tool::value typed_attribute_value(tool::wchars text, tool::wchars kind);

// List-item ordinals are cached for numbering in order; a change of attributes or styles
// forgets them.
void forget_list_numbers();

// The process-wide element of tag 0 (a placeholder for spanned table slots).
element* default_element();

// Flushes the view's pending updates, then lays out e's containing chain (layout/relayout.cpp).
bool ensure_element_layout(element* e, view* v);

}  // namespace html
