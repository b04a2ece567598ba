// Fuzzes the masked edit with masks in text and array form, random keys, characters, pastes and
// values. A text mask is followed by a small model of its groups (their texts and the current
// group) that every step must match; any mask keeps each group's text its width long and shown
// in its span, number groups digits within 18, and the current group within the groups.
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/masked_edit.h"
#include "html/view/clipboard.h"
#include "winapi_testing.h"

namespace {

using html::behavior::mask_group;

// Drives a real masked edit through its view with characters, keys, pastes and values, and repeats
// each operation on a model whose groups hold their text padded to full width. After each step
// posted work is drained, check_groups tests the control's own rules, and for a text mask the
// current group and all texts are compared with the model. An array mask leaves the model without
// groups, so its operations do nothing. Selection always leaves the old group before entering the
// new one, since both steps rewrite padding.
struct model_group {
  int kind, width;
  std::u16string text;
  bool number() const { return kind == 3 || kind == 4; }
  bool accepts(char16_t c) const {
    if (kind == 2) return std::iswalpha(wint_t(c));
    if (number()) return std::iswdigit(wint_t(c));
    return std::iswalnum(wint_t(c));
  }
  std::u16string trimmed() const {
    size_t b = 0, e = text.size();
    while (b < e && std::iswspace(wint_t(text[b]))) ++b;
    while (e > b && std::iswspace(wint_t(text[e - 1]))) --e;
    return text.substr(b, e - b);
  }
  // Cuts the text to the width and pads it: at width 3, "7" becomes "007" in a '0' group, "  7" in
  // a '#' group and "7  " in a text group.
  void set(std::u16string t) {
    t = t.substr(0, size_t(width));
    std::u16string pad(size_t(width) - t.size(), kind == 4 ? u'0' : u' ');
    text = number() ? pad + t : t + std::u16string(size_t(width) - t.size(), u' ');
  }
  // The largest number the width can show, 99 for width 2. Number groups are at most
  // max_number_width wide, which keeps the power of ten within 64 bits.
  int64_t max() const {
    int64_t m = 1;
    for (int i = 0; i < width; ++i) m *= 10;
    return m - 1;
  }
  // Fails on a blank group and on anything but ASCII digits, such as the gap in "1 2". By then n
  // may hold a partial value, here 1, so a caller must not use it after a failure.
  bool parse(int64_t& n) const {
    std::u16string t = trimmed();
    if (t.empty()) return false;
    n = 0;
    for (char16_t c : t) {
      if (c < u'0' || c > u'9') return false;
      n = n * 10 + (c - u'0');
    }
    return true;
  }
  std::u16string decimal(int64_t n) const {
    std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
  }
  // A full group starts over with the new character. Numbers grow from the right: at width 3, "12"
  // is held as " 12", typing 3 gives "123", and then 4 gives "  4". The padding here is spaces
  // even in a '0' group; zeros come when the group is left.
  void type(char16_t c) {
    std::u16string t = trimmed();
    if (!number()) {
      if (t.size() >= size_t(width)) text = std::u16string(size_t(width), u' '), t.clear();
      text[t.size()] = c;
      return;
    }
    if (t.size() >= size_t(width)) t.clear();
    t += c;
    text = std::u16string(size_t(width) - t.size(), u' ') + t;
  }
  // Text groups blank their last character; number groups shift right and drop the last digit, so
  // "123" becomes " 12", or "012" in a '0' group.
  void erase() {
    std::u16string t = trimmed();
    if (t.empty()) return;
    if (!number()) text[text.find_last_not_of(u" \t\n\r\v\f")] = u' ';
    else text = (kind == 4 ? u"0" : u" ") + text.substr(0, size_t(width) - 1);
  }
  void enter() {
    std::u16string t = trimmed(), pad(size_t(width) - t.size(), u' ');
    text = number() ? pad + t : t + pad;
  }
  // A blank group is passed on as a full width of spaces, so that set has nothing to pad and an
  // unfilled '0' group stays blank instead of turning into zeros.
  void leave() {
    std::u16string t = trimmed();
    set(t.empty() ? std::u16string(size_t(width), u' ') : t);
    int64_t n = 0;
    if (number() && parse(n) && n > max()) set(decimal(max()));
  }
  // Steps wrap around at both ends: at width 2, 99 goes up to 0 and 0 goes down to 99. Direction
  // -2 jumps to 0 and any other to the maximum. A group that does not parse counts as 0, so a
  // blank one steps up to 1.
  void spin(int direction) {
    if (!number()) return;
    int64_t n = 0;
    if (!parse(n)) n = 0;
    int64_t high = max();
    n = direction == 1 ? (n >= high ? 0 : n + 1) : direction == -1 ? (n <= 0 ? high : n - 1) : direction == -2 ? 0 : high;
    set(decimal(n));
  }
};

struct model {
  std::vector<model_group> groups;
  std::vector<int> owner;  // the group of each mask position, -1 for a literal
  int current = -1;
  // An index out of range or equal to the current one changes nothing, not even the padding; -1
  // leaves the current group without entering another.
  void select(int n) {
    if (groups.empty() || n < -1 || n >= int(groups.size()) || n == current) return;
    if (current >= 0) groups[size_t(current)].leave();
    current = n;
    if (n >= 0) groups[size_t(n)].enter();
  }
  // Deals the text out over the mask positions, skipping characters that are not alphanumeric. A
  // character of the wrong kind is used up and leaves a blank: for "##/##", the text "1a-23" gives
  // "1 " and "23". Missing characters are blanks too, so an empty text clears every group.
  void apply(const std::u16string& text) {
    size_t i = 0;
    std::vector<std::u16string> parts(groups.size());
    for (size_t j = 0; j < owner.size(); ++j) {
      if (owner[j] < 0) continue;
      model_group& g = groups[size_t(owner[j])];
      while (i < text.size() && !std::iswalnum(wint_t(text[i]))) ++i;
      char16_t c = i < text.size() ? text[i++] : u' ';
      parts[size_t(owner[j])] += c == u' ' || g.accepts(c) ? c : u' ';
    }
    // Each part already has its group's full width, so set only copies it and adds no zeros.
    for (size_t k = 0; k < groups.size(); ++k) groups[k].set(parts[k]);
  }
};

// Kind 0 marks a literal. Kinds 3 and 4 are both numbers and differ in their padding.
int kind_of(char16_t c) { return c == u'#' ? 3 : c == u'0' ? 4 : c == u'@' ? 2 : c == u'_' ? 1 : 0; }

// A run of one mask character forms a group, and each literal takes a position of its own: "@@/##"
// gives two groups of width 2 and the owners 0, 0, -1, 1, 1.
model model_of(const std::u16string& mask) {
  model m;
  for (size_t i = 0; i < mask.size();) {
    int kind = kind_of(mask[i]);
    if (!kind) {
      m.owner.push_back(-1), ++i;
      continue;
    }
    size_t run = 1;
    // A longer run of number characters is split into several groups, as the control must do for
    // the group counts to agree.
    size_t limit = kind >= 3 ? size_t(html::behavior::max_number_width) : 10000;
    while (i + run < mask.size() && mask[i + run] == mask[i] && run < limit) ++run;
    m.groups.push_back({kind, int(run), std::u16string(run, u' ')});
    m.owner.insert(m.owner.end(), run, int(m.groups.size() - 1));
    i += run;
  }
  return m;
}

char16_t fuzz_char(fuzz_bytes& in) {
  static const char16_t picks[] = {u'1', u'9', u'0', u'a', u'Z', u' ', u'-', u'/', 0xE9, 0x663};
  return in.small(4) ? picks[in.small(10)] : char16_t(in.half());
}

std::u16string fuzz_text(fuzz_bytes& in) {
  std::u16string out;
  for (int n = in.small(24); n > 0; --n) out += fuzz_char(in);
  return out;
}

// Builds literals, lists of names and group records. The limits, width and step are drawn
// independently, so a minimum may exceed its maximum and a width may be negative or huge.
tool::value fuzz_array_mask(fuzz_bytes& in) {
  tool::value mask = tool::value::make_array(0);
  for (int n = 1 + in.small(6); n > 0; --n) {
    switch (in.small(5)) {
      case 0: mask.push(tool::value::make_string(u"-")); break;
      case 1: {
        tool::value items = tool::value::make_array(0);
        for (int k = in.small(4); k > 0; --k) items.push(tool::value::make_string(k % 2 ? u"Jan" : u"Feb"));
        mask.push(items);
        break;
      }
      default: {
        tool::value g = tool::value::make_map();
        static const char16_t* const types[] = {u"integer", u"enum", u"text"};
        g.set_map_item(tool::value::make_string(u"type"), tool::value::make_string(types[in.small(3)]));
        static const int64_t numbers[] = {0, 1, 12, -5, 99, 1000000000000000000, INT64_MIN, 65535};
        for (const char16_t* key : {u"min", u"max", u"width", u"step"})
          if (in.small(2)) g.set_map_item(tool::value::make_string(key), tool::value::make_int64(numbers[in.small(8)]));
        if (in.small(2)) g.set_map_item(tool::value::make_string(u"leading-zero"), tool::value::make_bool(true));
        if (in.small(3) == 0) g.set_map_item(tool::value::make_string(u"filter"), tool::value::make_string(u"^0~4"));
        // A plain number stands here in place of a list.
        if (in.small(3) == 0) g.set_map_item(tool::value::make_string(u"items"), tool::value::make_int(3));
        mask.push(g);
      }
    }
  }
  return mask;
}

// These rules hold for both mask forms, so they are checked against the control alone, without the
// model.
void check_groups(html::behavior::masked_edit_ctl& c) {
  const auto& groups = c.groups();
  if (c.current_group() < -1 || c.current_group() >= int32_t(groups.length())) abort();
  for (const mask_group& g : groups) {
    if (g.text.length() != size_t(g.width) || g.width < 1) abort();
    html::element* span = g.span.ptr();
    if (!span || !(span->get_text().to_slice() == g.text.to_slice())) abort();
    if (g.is_number()) {
      if (g.width > html::behavior::max_number_width) abort();
      int64_t n = 0;
      if (g.parsed(n) && n < 0) abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (winapi_testing::use_manual_clock(true), html::register_builtin_behaviors(), true);
  (void)ready;
  fuzz_bytes in{data, std::min<size_t>(size, 4096)};
  bool text_form = in.small(3) != 0;
  std::u16string mask;
  static const char16_t mask_chars[] = u"#0@_-/: ";
  if (text_form)
    for (int n = 1 + in.small(40); n > 0; --n) mask += mask_chars[in.small(8)];
  // The second button gives the focus somewhere to go when it moves on from the edit. None of the
  // mask characters can end the quoted attribute.
  std::string markup = "<html><body><input id=m mask='" + std::string(mask.begin(), mask.end()) +
                       "'><button id=next tabindex=0>n</button></body></html>" + std::string("\x00\x01", 2) +
                       "input { display: inline-block; white-space: pre } button { display: inline-block }";
  fuzz_document page(reinterpret_cast<const uint8_t*>(markup.data()), markup.size());
  fuzz_document_view* v = page.view.ptr();
  // A local page reads the clipboard without a user gesture.
  page.doc->set_url(tool::url("file:///app/page.htm"));
  v->current_document = page.doc;
  v->client_size = {600, 200};
  page.doc->layout_as_root(v, v->client_size);
  html::element* e = page.doc->find_by_id(tool::wchars(u"m"));
  if (!e) abort();
  e->attach_behavior_by_name(v, html::create_behavior(v, e, tool::chars("masked-edit")));
  auto* c = dynamic_cast<html::behavior::masked_edit_ctl*>(e->behaviors.ptr());
  if (!c) abort();
  model m = model_of(mask);
  if (!text_form) c->parse_mask_value(v, fuzz_array_mask(in));
  else if (c->groups().length() != m.groups.size()) abort();
  // Focusing the edit makes its first group current, which the model has to follow.
  auto refocus = [&] {
    v->set_focus(e, 0, true);
    m.select(0);
  };
  refocus();
  for (int step = 0; step < 120 && in.more(); ++step) {
    static const uint32_t keys[] = {262, 263, 264, 265, 268, 269, 259, 261, 'A'};
    switch (in.small(6)) {
      case 0:
      case 1: {
        char16_t ch = fuzz_char(in);
        v->on_key(2, ch, 0, -1);
        // Control characters change nothing in the model, and without groups there is nothing to
        // type into.
        if (ch < 0x20 || ch == 0x7F || m.groups.empty()) break;
        // Typing with no current group picks the first one, even if the character is then
        // rejected. The index is set directly because select would also realign the text.
        if (m.current < 0) m.current = 0;
        model_group& g = m.groups[size_t(m.current)];
        if (!g.accepts(ch)) break;
        g.type(ch);
        if (g.number()) {
          int64_t n = 0;
          if (g.trimmed().size() == size_t(g.width) && g.parse(n) && n > g.max()) abort();
        }
        // From the last group the focus moves on, checked below.
        if (g.trimmed().size() >= size_t(g.width) && m.current + 1 < int(m.groups.size())) m.select(m.current + 1);
        break;
      }
      case 2:
      case 3: {
        uint32_t key = keys[in.small(9)];
        uint32_t state = key == 'A' ? 1 : 0;
        v->on_key(0, key, state, -1);
        v->on_key(1, key, state, -1);
        int count = int(m.groups.size());
        if (key == 'A') m.select(-1);
        else if (key == 262) {
          if (count && m.current < count - 1) m.select(m.current + 1);
        } else if (key == 263) {
          // With no current group this goes to the last one; from the first group it stays put.
          if (count && m.current != 0) m.select(m.current < 0 ? count - 1 : m.current - 1);
        } else if (key == 259) {
          if (m.current >= 0) {
            m.groups[size_t(m.current)].erase();
            // A group that erasing has emptied hands over to the one before it; the first group
            // stays current.
            if (m.current > 0 && m.groups[size_t(m.current)].trimmed().empty()) m.select(m.current - 1);
          } else if (count) m.apply(u"");
        } else if (key == 261) {
          if (count) m.apply(u"");
        } else {
          if (m.current < 0 && count) m.current = 0;
          int direction = key == 264 ? -1 : key == 265 ? 1 : key == 268 ? -2 : 2;
          if (m.current >= 0) m.groups[size_t(m.current)].spin(direction);
        }
        break;
      }
      case 4: {
        // The clipboard's text ends at a NUL; an empty one pastes nothing.
        std::u16string t = fuzz_text(in);
        t = t.substr(0, t.find(u'\0'));
        if (t.empty()) break;
        if (!OpenClipboard(nullptr)) abort();
        EmptyClipboard();
        html::clipboard::write_text_formats(tool::wchars(t.data(), t.size()));
        CloseClipboard();
        v->on_key(0, 'V', 1, -1);
        v->on_key(1, 'V', 1, -1);
        // A paste replaces all groups from the start of the mask, wherever the current group is.
        if (!m.groups.empty()) m.apply(t);
        break;
      }
      default: {
        std::u16string t = fuzz_text(in);
        v->set_element_value(e, tool::value::make_string(tool::wchars(t.data(), t.size())));
        if (!m.groups.empty()) m.apply(t);
      }
    }
    // Posted work and the update come before the checks, which compare the spans' text and look at
    // the focus.
    v->drain_posted(false);
    v->update(false);
    if (v->focus_element.ptr() != e) {
      // The group must be left before refocusing: in a mask with one group the index is already 0,
      // and select(0) alone would return without rewriting the padding.
      m.select(-1);
      refocus();
    }
    check_groups(*c);
    tool::value value;
    c->get_value(v, e, value);
    if (!text_form) continue;
    if (c->current_group() != m.current) abort();
    for (size_t k = 0; k < m.groups.size(); ++k)
      if (!(c->groups()[k].text.to_slice() == tool::wchars(m.groups[k].text.data(), m.groups[k].text.size()))) abort();
  }
  // Drops the reference to the document that was given to the view during setup.
  v->current_document.reset();
  return 0;
}
