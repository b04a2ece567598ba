// The editors' content: the text nodes they keep in their element, attaching and detaching,
// the text and value as a whole, the length limit, the intrinsic sizes and the password's mask.
#include <algorithm>

#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/text_editors.h"
#include "html/behaviors/text_units.h"
#include "html/css/pixels.h"
#include "html/dom/edit_count.h"
#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/layout/text_block.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/debug_printf.h"
#include "html/view/update_queue.h"
#include "html/view/view.h"
#include "gool/font.h"

namespace html::behavior {

namespace {

// Applies when maxlength is missing or cannot be read. A maxlength of zero or below is another
// case: length_limit then gives 0, which the editing code takes as no limit at all.
constexpr int default_length_limit = 4096;

// A null style counts as not preserving, so attach refuses an element without a style.
bool white_space_preserved(const style* s) { return s && (s->white_space == 2 || s->white_space == 3); }

// The style's line height in pixels; 0 when it sets none.
int styled_line_height(view* v, element* e, const style* s, const gool::font* f, int font_line) {
  // 0 tells both callers to fall back on a height taken from the font.
  if (!s || s->line_height.is_undefined() || s->line_height.unit() == length::keyword) return 0;
  // The percentage is stored in thousandths and is taken of the font size, not of the font's line:
  // a stored 150000 with a size of 16 gives 24. Without a font the result is 0, which again means
  // none set.
  if (s->line_height.unit() == length::percent) return int(float(s->line_height.stored()) / 100000.0f * (f ? f->size : 0));
  // The remaining units are resolved against the element, with font_line as the reference height,
  // and rounded to the nearest pixel.
  pixels px(v, e);
  px.value = s->line_height;
  px.reference_height = font_line;
  return int(px.height() + 0.5f);
}

// The font's line height (ascent plus descent), or the style's when it sets one.
int editor_line_height(view* v, element* e) {
  const style* s = e->get_style(v);
  tool::handle<gool::font> f = v ? v->get_font(s) : nullptr;
  // Without a view or a font there is nothing to measure, and the 0 makes
  // edit_ctl::get_intrinsic_height report that it has no height.
  if (!f) return 0;
  int ascent = 0, descent = 0, x_height = 0;
  f->metrics(ascent, descent, x_height, f->size);
  int styled = styled_line_height(v, e, s, f.ptr(), ascent + descent);
  return styled > 0 ? styled : ascent + descent;
}

}  // namespace

// The members after selection_ are initialised from the object it points to. Members are
// initialised in the order of their declaration, not of this list, so selection_ has to stay
// declared before them.
textarea_ctl::textarea_ctl(tool::chars name)
    : name_(name),
      selection_(new editor_selection(this)),
      anchor(selection_->anchor),
      caret(selection_->caret),
      highlight_start(selection_->highlight_start),
      highlight_end(selection_->highlight_end),
      caret_x(selection_->caret_x),
      caret_y(selection_->caret_y),
      type(selection_->type) {
  subscriptions = default_subscriptions | subscription_methods;
}

// The selection is held by a handle and may outlive the editor, so its pointer back is cleared
// here.
textarea_ctl::~textarea_ctl() { selection_->owner = nullptr; }

// A reversed record holds its characters last to first, so "cba" comes back as "abc". The UTF-16
// units are turned round one by one, so a surrogate pair comes out right when its low half was
// stored first.
tool::ustring textarea_ctl::e_state::text_in_order() const {
  if (!reversed) return tool::ustring(text.to_slice());
  tool::array<char16_t> back(text.to_slice());
  std::reverse(back.begin(), back.end());
  return tool::ustring(back.to_slice());
}

// The first text child is the edited text. In a text area the trailing line feed node comes after
// it, so it is not found here. Null while detached.
text* textarea_ctl::text_node() const {
  if (!element_) return nullptr;
  for (const node_handle& n : element_->children)
    if (n->is_text()) return static_cast<text*>(n.ptr());
  return nullptr;
}

// The slice points into the node's own characters, so take it again after anything that changes
// the text.
tool::wchars textarea_ctl::text_slice() const {
  text* t = text_node();
  return t ? t->chars.to_slice() : tool::wchars();
}

// Brings the children to the shape that bookmark_at and index_of rely on: one text node, followed
// in a text area by a node holding a single line feed. Content already in that shape is left alone
// together with its layout.
void textarea_ctl::establish_content(view* v) {
  element* e = element_;
  size_t texts = 0;
  for (const node_handle& n : e->children) texts += n->is_text() ? 1 : 0;
  size_t wanted = is_multiline() ? 2 : 1;
  bool ok = e->children.length() == wanted && texts == wanted &&
            (!is_multiline() || e->children[1]->get_text_slice() == tool::wchars(u"\n"));
  if (ok) return;
  // Collected before the children go, since the new text node is made from it.
  tool::ustring kept = e->get_text();
  // What a text area's own trailing line feed node added is not part of the text. Long content
  // comes from the parser in several text nodes, whose last line feed is the text's own.
  const node* last = e->children.length() >= 2 ? e->children.last().ptr() : nullptr;
  // Only a last node that is exactly one line feed is dropped. Nodes "abc" and "def\n" keep their
  // feed, and so does a lone node "abc\n", because last is null with fewer than two children.
  if (is_multiline() && last && last->is_text() && last->get_text_slice() == tool::wchars(u"\n"))
    kept = tool::ustring(kept.to_slice().sub(0, kept.length() - 1));
  e->remove_children_range(0, int(e->children.length()), v);
  e->append_child(node_handle(new text(kept.to_slice())), v);
  if (is_multiline()) e->append_child(node_handle(new text(tool::wchars(u"\n"))), v);
  e->drop_layout(v);
}

// Refusal comes before element_ is set, so an editor that was turned down stays detached and its
// other methods return early.
bool textarea_ctl::attach(view* v, element* e) {
  const style* s = e->get_style(v);
  if (!white_space_preserved(s)) {
    debug_printf(debug_source::dom, debug_severity::error,
                 is_multiline() ? "behavior:%s requires white-space:pre or pre-wrap\n"
                                : "behavior:%s requires white-space:pre or prewrap\n",
                 name_.c_str());
    return false;
  }
  // Has to come first, because establish_content works on element_ and not on a parameter.
  element_ = e;
  establish_content(v);
  ensure_element_layout(e, v);
  // An element laid out before it had the editor's text node (a bare input given the behavior
  // later) becomes the text block its content now makes, for every editor kind.
  if (!e->is_text_block()) {
    node_list collected;
    e->morph_to_text_block(v, e->collect_layout_children(v, collected));
  }
  update_empty_state(v);
  schedule_spellcheck(v);
  return true;
}

bool edit_ctl::attach(view* v, element* e) {
  if (!textarea_ctl::attach(v, e)) return false;
  tool::ustring value;
  // A value that is not empty replaces the element's own content; a missing or empty one leaves
  // that content as the text.
  if (e->attributes.try_get(attribute::id_value, value) && !value.is_empty()) {
    if (text* t = text_node()) {
      // Written straight into the node, so neither the filter nor the length limit applies to the
      // initial value and no undo record is made.
      t->chars.assign(value.to_slice());
      note_content_changed();
    }
    refresh_text(v);
  }
  update_empty_state(v);
  return true;
}

// The real text comes from the value attribute alone. refresh_text then overwrites whatever the
// node held with masks, so without a value the field starts empty.
bool password_ctl::attach(view* v, element* e) {
  if (!textarea_ctl::attach(v, e)) return false;
  tool::ustring value;
  e->attributes.try_get(attribute::id_value, value);
  real_.assign(value.to_slice());
  refresh_text(v);
  return true;
}

// Clearing element_ is what switches the editor off, since the event handlers and editing methods
// test it first. The timers are killed by the numbers that textarea_input.cpp names blink_timer
// and spellcheck_timer, so the two places must agree.
void textarea_ctl::detach(view* v, element* e) {
  if (v) {
    v->kill_element_timer(e, 0, view::view_timer_kind);
    v->kill_element_timer(e, 6, view::view_timer_kind);
  }
  element_ = nullptr;
  caret = anchor = bookmark();
  mark_composition(-1, -1);
  selection_->alt_caret = bookmark();
  // The records hold positions in this element's text and would mean nothing in another one.
  undo_ = nullptr;
  blink_phase = 0;
}

// The full path, for changes that are not one known range: sizes and layout are thrown away, and
// an update is queued only if the element is in a document.
void textarea_ctl::refresh_text(view* v) {
  if (!element_) return;
  element_->drop_intrinsic_sizes();
  element_->drop_layout(v);
  if (v && element_->is_connected()) v->queue_update(element_, 5);
  update_empty_state(v);
}

// The quick path after one edit, which patches the lines already laid out. The characters must be
// stored before the call: replacing two characters at 5 by three arrives as start 5, removed 2,
// inserted 3. If the block cannot be patched, the whole element is refreshed.
void textarea_ctl::refresh_edited_text(view* v, int start, int removed, int inserted) {
  text* t = text_node();
  if (!element_ || !t || !text_block::edit_text(*element_, v, *t, uint32_t(start), uint32_t(removed), uint32_t(inserted)))
    return refresh_text(v);
  // The element's own lines and its place stand: what holds it measures again, without taking
  // its content anew as a measure request does inside a container's lines.
  if (element_->is_connected()) v->queue_update(element_, update_queue::position);
  update_empty_state(v);
}

void password_ctl::refresh_text(view* v) {
  if (text* t = text_node()) {
    // One mask stands for one code point: "a", a surrogate pair and "b" are four units in real_
    // but show three masks. shown_index and editable_index convert between the two counts.
    int points = count_code_points(real_.to_slice());
    t->chars.assign(tool::wchars());
    t->chars.resize(size_t(points));
    std::fill(t->chars.begin(), t->chars.end(), mask_char());
    // Marks go by character position, and the characters have just been replaced.
    t->marks.clear();
    note_content_changed();
  }
  textarea_ctl::refresh_text(v);
}

// Takes the first UTF-16 unit of password-char; a missing or empty setting gives the black circle.
char16_t password_ctl::mask_char() const {
  tool::ustring setting;
  if (element_ && read_attribute(element_, tool::chars("password-char"), setting) && setting.length()) return setting[0];
  return u'\u25CF';
}

// Counts the code points before i. With "a", a pair and "b", index 3 is shown position 2.
int password_ctl::shown_index(int i) const {
  return count_code_points(real_.to_slice().sub(0, size_t(std::clamp(i, 0, int(real_.length())))));
}

// The way back from shown_index: it steps over whole pairs, so shown position 2 in "a", a pair,
// "b" is index 3. Positions past the end stop at the length.
int password_ctl::editable_index(int shown) const {
  int i = 0, n = int(real_.length());
  for (int k = 0; k < shown && i < n; ++k) i += is_high_surrogate(real_[size_t(i)]) && i + 1 < n ? 2 : 1;
  return i;
}

bool password_ctl::get_value_text(view*, element*, tool::ustring& out) {
  char16_t mask = mask_char();
  out = tool::ustring();
  for (size_t i = 0; i < real_.length(); ++i) out += mask;
  return true;
}

void textarea_ctl::store_replace(int start, int end, tool::wchars text) {
  // The parameter named text hides the class of that name, hence the class keyword.
  class text* t = text_node();
  if (!t) return;
  splice_items(t->chars, size_t(start), size_t(end), text.start, text.length);
  // Marks run parallel to the characters, so the same range is spliced or later marks would slide
  // onto other letters. An empty array means no marks and stays empty.
  if (!t->marks.is_empty()) splice_items<uint64_t>(t->marks, size_t(start), size_t(end), nullptr, text.length);
  note_content_changed();
}

// Changes the real text only. The masks in the node are out of date until refresh_text rebuilds
// them.
void password_ctl::store_replace(int start, int end, tool::wchars text) {
  splice_items(real_, size_t(start), size_t(end), text.start, text.length);
}

// Queues an update only when the text turns from empty to filled or back, so typing a second
// character costs nothing here.
void textarea_ctl::update_empty_state(view* v) {
  bool now = text_length() == 0;
  if (now == empty_) return;
  empty_ = now;
  if (v && element_) v->queue_update(element_, 2);
}

// An editor inside a caption takes its settings, such as maxlength, from the caption's parent.
element* textarea_ctl::settings_element() const {
  element* e = element_;
  return e && e->tag_id() == tag::id_caption && e->parent() ? e->parent() : e;
}

int textarea_ctl::length_limit() const {
  double limit = default_length_limit;
  if (!read_number_attribute(settings_element(), tool::chars("maxlength"), limit)) return default_length_limit;
  // Brought into int range: -5 becomes 0, no limit, and anything above INT32_MAX becomes
  // INT32_MAX.
  return limit <= 0 ? 0 : int(std::min(limit, double(INT32_MAX)));
}

bool textarea_ctl::set_text(view* v, element* e, tool::wchars text) {
  if (!element_) return false;
  // Setting the text it already has keeps the selection and the undo records.
  if (text == text_slice()) return true;
  tool::array<char16_t> kept(text);
  filter_text(kept);
  remove_composition(v);
  // The new text is stored without a record, so the older records would no longer fit it.
  undo_ = nullptr;
  int limit = length_limit();
  // Cuts at a whole code point: with a limit of 5 and a pair in units 4 and 5, four units stay.
  if (limit > 0 && int(kept.length()) > limit) kept.resize(size_t(code_point_floor(kept.to_slice(), size_t(limit))));
  store_replace(0, text_length(), kept.to_slice());
  refresh_text(v);
  if (is_multiline()) schedule_spellcheck(v);
  // Laying out and selecting can restyle the element and detach this editor from it.
  if (element_) ensure_element_layout(element_, v);
  select(v, 0, 0);
  if (element_) element_->scroll_to_point(v, {0, 0});
  return true;
}

bool textarea_ctl::get_text(view*, element*, tool::ustring& out) {
  out = tool::ustring(text_slice());
  return true;
}

bool textarea_ctl::set_value(view* v, element* e, const tool::value& val) {
  // Undefined and null are refused and leave the text alone; an empty string clears it.
  if (val.is_undefined() || val.is_null()) return false;
  tool::ustring text = val.is_string() ? val.get_string() : val.to_string();
  return set_text(v, e, text.to_slice());
}

bool textarea_ctl::get_value(view*, element*, tool::value& out) {
  out = tool::value::make_string(text_slice());
  return true;
}

void textarea_ctl::on_locale_changed(view* v, element* e) {
  if (!element_) return;
  // The text is shaped anew: caret and anchor keep their characters, the caret its place.
  int anchor_at = anchor_index(), caret_at = caret_index();
  refresh_text(v);
  ensure_element_layout(e, v);
  if (caret_at >= 0) select(v, anchor_at < 0 ? caret_at : anchor_at, caret_at);
}

bool textarea_ctl::is_focusable(const element* e) const { return !e->attributes.has(attribute::id_disabled); }

int textarea_ctl::get_text_input_kind() { return element_ && !is_readonly(element_) ? 1 : 0; }

bool textarea_ctl::get_text_input_scope(element* e, tool::ustring& out) {
  if (is_readonly(e)) return false;
  out = tool::ustring(u"text|textMultiLine");
  return true;
}

bool textarea_ctl::get_intrinsic_width(view* v, element* e, int& out) {
  const style* s = e->get_style(v);
  tool::handle<gool::font> f = v ? v->get_font(s) : nullptr;
  double cols = 0;
  if (!read_number_attribute(e, tool::chars("cols"), cols) || !f) return out = 300, true;
  // Takes a column as three quarters of the font size: 20 columns at size 16 give 240. Without
  // cols or a font the width is 300.
  out = int(cols) * int(f->size) * 3 / 4;
  return true;
}

bool textarea_ctl::get_intrinsic_height(view* v, element* e, int& out) {
  double rows = 0;
  if (!read_number_attribute(e, tool::chars("rows"), rows)) return out = 150, true;
  const style* s = e->get_style(v);
  tool::handle<gool::font> f = v ? v->get_font(s) : nullptr;
  int styled = styled_line_height(v, e, s, f.ptr(), f ? int(f->size) : 0);
  int line = styled > 0 ? styled : f ? int(f->size) : 0;
  // A row is the line height, or failing that the font size, plus a third: two rows of 15 give 40.
  out = int(rows) * line * 4 / 3;
  return true;
}

bool edit_ctl::get_intrinsic_width(view* v, element* e, int& out) {
  double size = 18;
  read_number_attribute(e, tool::chars("size"), size);
  // A missing size leaves 18 characters; an explicit 0 asks for the fixed width instead. Otherwise
  // 20 characters of 8 pixels give 160.
  if (size == 0) return out = 150, true;
  tool::handle<gool::font> f = v ? v->get_font(e->get_style(v)) : nullptr;
  out = f ? int(size * double(f->ch_width()) + 0.5) : 0;
  return true;
}

bool edit_ctl::get_intrinsic_height(view* v, element* e, int& out) {
  out = editor_line_height(v, e);
  return out > 0;
}

}  // namespace html::behavior
