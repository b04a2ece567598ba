// Pseudo-classes and pseudo-elements of a compound: state names, structural tests with the
// an+b notation, argument tests, :not() lists and the mark pseudo-elements.
#include "html/css/css_scanner.h"
#include "html/css/selector_names.h"
#include "html/css/style_def.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/char_marks.h"
#include "html/markup/registry_lock.h"
#include "html/markup/tags.h"
#include "tool/containers/name_tree.h"
#include "tool/lock.h"

namespace html {

namespace {

// States that exclude each other: setting one clears the other.
uint64_t excluded_by(uint64_t bit) {
  struct pair {
    uint64_t a, b;
  };
  // Each pair is looked up in both directions, so it needs one row.
  static constexpr pair pairs[] = {
      {state::checked, state::unchecked},
      {state::expanded, state::collapsed},
      {state::ltr, state::rtl},
      {state::content_editable, state::content_non_editable},
  };
  for (const pair& p : pairs) {
    if (bit == p.a) return p.b;
    if (bit == p.b) return p.a;
  }
  // Zero means nothing is excluded; its complement then leaves the caller's mask unchanged.
  return 0;
}

// A decimal integer token, saturated at 32 bits.
int32_t token_integer(tool::wchars digits) {
  // The limit is tested before each multiplication, so n reaches at most 2147483647 * 10 + 9,
  // which fits in 64 bits, and stops growing there. Characters other than digits are passed over.
  int64_t n = 0;
  for (char16_t c : digits)
    if (c >= u'0' && c <= u'9' && n <= INT32_MAX) n = n * 10 + (c - u'0');
  return n > INT32_MAX ? INT32_MAX : int32_t(n);
}

// Negating INT32_MIN would overflow, so it becomes INT32_MAX.
int32_t negated(int32_t n) { return n == INT32_MIN ? INT32_MAX : -n; }

}  // namespace

// State names are tried first and end up in state_mask; other names are found as constants and set
// a field, a rare test or an attribute test. Names with an argument read it from the scanner here.
bool style_def::parse_pseudo_class(style_bag* bag, css_scanner& s, tool::wchars name) {
  // Narrowed into its own buffer at once, because name views the scanner's token and the argument
  // readers move on from it.
  css_narrow_name text(name);
  uint64_t bit = 0;
  if (selector_state_bit(text.to_slice(), bit)) {
    // Of two exclusive states the later one wins: state::expanded followed by state::collapsed
    // leaves just the collapsed bit.
    state_mask = (state_mask & ~excluded_by(bit)) | bit;
    tests_state = true;
    return true;
  }
  pseudo_class which;
  if (!find_pseudo_class(text.to_slice(), which)) return false;
  switch (which) {
    case pseudo_class::link: add_attribute_test({attribute::id_href, 0, tool::ustring()}); return true;
    case pseudo_class::first_child: {
      rare_test_set& r = rare_tests();
      // Step 0 with offset 1 matches position 1 alone, so first-child is the same test as
      // "nth-child(1)"; last-child does likewise from the end.
      r.nth_step = 0, r.nth_offset = 1, r.nth_set = true;
      return true;
    }
    case pseudo_class::last_child: {
      rare_test_set& r = rare_tests();
      r.nth_last_step = 0, r.nth_last_offset = 1, r.nth_last_set = true;
      return true;
    }
    case pseudo_class::nth_child: {
      rare_test_set& r = rare_tests();
      // The flag takes the parse result, so a malformed argument leaves the test off as well as
      // failing the selector.
      return r.nth_set = parse_nth(s, r.nth_step, r.nth_offset);
    }
    case pseudo_class::nth_last_child: {
      rare_test_set& r = rare_tests();
      return r.nth_last_set = parse_nth(s, r.nth_last_step, r.nth_last_offset);
    }
    case pseudo_class::only_child: rare_tests().only_child = true; return true;
    case pseudo_class::first_of_type: rare_tests().first_of_type = true; return true;
    case pseudo_class::last_of_type: rare_tests().last_of_type = true; return true;
    case pseudo_class::only_of_type: rare_tests().only_of_type = true; return true;
    case pseudo_class::has_child_of_type: return parse_tag_argument(s, rare_tests().single_child_of_type);
    case pseudo_class::has_children_of_type:
    case pseudo_class::has: return parse_tag_argument(s, rare_tests().children_of_type);
    case pseudo_class::lang: return parse_word_argument(s, rare_tests().language);
    case pseudo_class::theme: return parse_word_argument(s, rare_tests().theme);
    case pseudo_class::has_bound_attributes: bound_attributes = true; return true;
    case pseudo_class::not_: return parse_negation(bag, s);
    default: return false;
  }
}

// "(" an+b ")": an optional sign and integer, then ")" or "n" with an optional signed offset,
// or "odd" or "even". Integers saturate at 32 bits.
bool style_def::parse_nth(css_scanner& s, int32_t& step, int32_t& offset) {
  if (s.css_next_selector_token(false) != u'(') return false;
  int t = s.css_next_selector_token(true, true);
  bool negative = t == u'-';
  // A minus sign counts as a given factor, so that "-n" takes the -1 in c instead of the default
  // 1.
  bool given = negative;
  if (negative) t = s.css_next_selector_token(true, true);
  int32_t c = negative ? -1 : 0;
  if (t == css_token::integer) {
    c = token_integer(s.token_text());
    if (negative) c = negated(c);
    given = true;
    t = s.css_next_selector_token(true, true);
  }
  // A number alone is a fixed position: "(3)" gives step 0 and offset 3.
  if (t == u')') return step = 0, offset = c, true;
  if (t != css_token::name) return false;
  tool::wchars word = s.token_text();
  if (word == tool::wchars(u"odd") || word == tool::wchars(u"even")) {
    // A sign or number in front of "odd" or "even" is refused.
    if (given) return false;
    // Offsets name the first matching position: odd is 1, 3, 5 and even is 2, 4, 6.
    step = 2, offset = word == tool::wchars(u"odd") ? 1 : 2;
    return s.css_next_selector_token(true, true) == u')';
  }
  if (word != tool::wchars(u"n")) return false;
  // "(-n+3)" arrives here with c = -1, giving step -1, and the offset read below is 3: positions
  // 3, 2 and 1.
  step = given ? c : 1;
  t = s.css_next_selector_token(true, true);
  // Without an offset the first match is the step itself: "(3n)" becomes step 3, offset 3, for
  // positions 3, 6, 9.
  if (t == u')') return offset = step, true;
  if (t != u'+' && t != u'-') return false;
  if (s.css_next_selector_token(true, true) != css_token::integer) return false;
  int32_t k = token_integer(s.token_text());
  offset = t == u'-' ? negated(k) : k;
  return s.css_next_selector_token(true, true) == u')';
}

// An optional "(" tag ")": without it the test stays off.
bool style_def::parse_tag_argument(css_scanner& s, uint32_t& tag) {
  if (s.css_next_selector_token(false) != u'(') return s.unread(), true;
  if (s.css_next_selector_token(true) != css_token::name) return false;
  int32_t id = intern_tag_name(css_narrow_name(s.token_text()).to_slice(), true);
  // The same range as is_real_tag, but here an id that names no tag fails the pseudo-class instead
  // of just dropping the type test.
  if (id == 0 || uint32_t(id) >= 0xFFFFFFFEu) return false;
  tag = uint32_t(id);
  return s.css_next_selector_token(true) == u')';
}

bool style_def::parse_word_argument(css_scanner& s, tool::ustring& word) {
  if (s.css_next_selector_token(true) != u'(') return false;
  // An empty word is refused because an empty language or theme means that there is no such test.
  if (s.css_next_selector_token(true) != css_token::name || s.token_text().empty()) return false;
  word = s.token_text();
  return s.css_next_selector_token(true) == u')';
}

// ":not(" compound ")": the compound joins the front of the negation list.
bool style_def::parse_negation(style_bag* bag, css_scanner& s) {
  if (s.css_next_selector_token(false) != u'(') return false;
  tool::handle<style_def> entry = new style_def();
  // In this list left links to the previous :not(), not to a compound on the left:
  // ":not(.a):not(.b)" gives .b, then .a. The list is copied, not moved, so a failure below leaves
  // negations intact.
  entry->left = negations;
  if (!entry->parse_compound(bag, s, false)) return false;
  // One compound fits in the parentheses; a "," after it fails here.
  if (s.css_next_selector_token(true) != u')') return false;
  // The outer compound depends on state even if the state is named just inside :not().
  if (entry->tests_state) tests_state = true;
  negations = std::move(entry);
  return true;
}

bool style_def::parse_pseudo_element(style_bag* bag, css_scanner& s, tool::wchars name) {
  // Pseudo-elements need a style bag, and a compound that already has one refuses another.
  if (!bag || has_pseudo_element()) return false;
  struct row {
    const char16_t* name;
    uint32_t code;
  };
  static constexpr row rows[] = {{u"before", before}, {u"after", after}, {u"marker", marker}, {u"shade", shade}};
  for (const row& r : rows)
    if (name == tool::wchars(r.name)) return pseudo_element = r.code, true;
  if (name == tool::wchars(u"mark") || name == tool::wchars(u"highlight")) return parse_mark_list(s);
  return false;
}

// "(" names separated by spaces or commas ")": up to eight distinct mark ids.
bool style_def::parse_mark_list(css_scanner& s) {
  if (s.css_next_selector_token(false) != u'(') return false;
  uint64_t set = 0;
  int count = 0;
  for (;;) {
    int t = s.css_next_selector_token(true);
    if (t == u')') break;
    if (t == u',') continue;
    if (t != css_token::name) return false;
    uint16_t id = 0;
    {
      tool::string mark = css_narrow(s.token_text());
      // The mark name table is shared, so interning holds the registry lock; the block releases it
      // before the next token is read.
      tool::auto_lock guard(registry_lock());
      id = char_mark_names().intern(mark);
    }
    // An id must fit in one byte and not be 0, which ends the packed list. Unfit ids and those
    // after the eighth are passed over without failing the selector.
    if (id == 0 || id >= 255 || count == 8) continue;
    bool known = false;
    for (int i = 0; i < count; ++i) known = known || uint8_t(set >> (8 * i)) == id;
    // Ids are packed from the lowest byte up: 3, 5, 3 gives 0x0503 with count 2.
    if (!known) set |= uint64_t(id) << (8 * count++);
  }
  // Stored after the closing ")", so a malformed list leaves mark_set as it was.
  mark_set = set;
  return true;
}

}  // namespace html
