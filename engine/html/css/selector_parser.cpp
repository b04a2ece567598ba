// Selector text to compiled chains: the list, one selector with its combinators, and one
// compound with its simple tests. Chains of any length are read in a loop and released
// without recursion.
#include <bit>

#include "html/css/css_scanner.h"
#include "html/css/selector_names.h"
#include "html/css/style_def.h"
#include "html/dom/attribute_list.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "tool/text/string_convert.h"
#include "tool/value/value.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

// Tag ids that name no tag: no type test.
bool is_real_tag(int32_t id) { return id != 0 && uint32_t(id) < 0xFFFFFFFEu; }

// After a failed simple selector: on to the next "{" or "," (left unread) or the end.
void skip_to_list_separator(css_scanner& s) {
  for (;;) {
    int t = s.css_next_selector_token(false);
    if (t == css_token::end) return;
    if (t == u'{' || t == u',') return s.unread();
  }
}

tool::value rule_symbol(const char16_t* name) { return tool::value::make_symbol(tool::wchars(name)); }

}  // namespace

style_def::~style_def() {
  // A long chain is let go link by link instead of by nested releases.
  tool::handle<style_def> next = std::move(left);
  // A count of one means this handle is the sole owner. At a link that is also held elsewhere the
  // loop stops, since the other holder still needs the rest of the chain.
  while (next && next->get_ref_count() == 1) {
    // left is taken out before the node is released, so the node's own destructor finds an empty
    // left and does not recurse.
    tool::handle<style_def> after = std::move(next->left);
    next = std::move(after);
  }
}

// Reads an optional tag or "*", then simple tests until a token that ends the compound, and
// succeeds if it read at least one part. After a refused test it skips to the next "," or "{".
bool style_def::parse_compound(style_bag* bag, css_scanner& s, bool allow_pseudo_elements) {
  // parse_negation calls back into this method for the text inside :not(), so the nesting check is
  // what bounds the recursion.
  css_nesting nesting(s);
  if (nesting.deep()) return skip_to_list_separator(s), false;
  int read = 0;
  int t = s.css_next_selector_token(true);
  if (t == u'*' || t == css_token::name) {
    if (t == u'*') {
      type_test = any_type;
    } else {
      type_name = s.shared_narrow_token_text();
      int32_t tag = intern_tag_name(type_name.to_slice(), true);
      // An id that names no tag leaves type_test as it was; type_name still keeps the word.
      if (is_real_tag(tag)) type_test = uint32_t(tag);
    }
    ++read;
    t = s.css_next_selector_token(false);
  }
  child_count = 0;
  for (;; ++read, t = s.css_next_selector_token(false)) {
    bool ok = true;
    switch (t) {
      case css_token::end:
      // The space is consumed, since parse_selector passes over spaces anyway. With nothing read,
      // as in ":not()", the compound fails.
      case css_token::space: return read > 0;
      // These tokens belong to the caller and are put back: combinators for parse_selector, ")"
      // for parse_negation.
      case u',': case u')': case u'+': case u'>': case u'~': case u'{': s.unread(); return read > 0;
      case css_token::hash_name: id = s.shared_token_text(); break;
      // A class is an attribute test with the same operator code as "~=", so ".a.b" adds two tests
      // and both count in specificity().
      case css_token::dot_name: add_attribute_test({attribute::id_class, u'~', s.shared_token_text()}); break;
      // A name in parentheses is short for an equality test on the name attribute: "input(city)"
      // adds '=' with the value "city".
      case u'(':
        ok = s.css_next_selector_token(false) == css_token::name;
        if (ok) add_attribute_test({attribute::id_name, u'=', s.shared_token_text()});
        ok = ok && s.css_next_selector_token(false) == u')';
        break;
      case u'|':
        ok = s.css_next_selector_token(false) == css_token::name;
        if (ok) add_attribute_test({12, u'=', s.shared_token_text()});
        break;
      case u'[': ok = parse_attribute_test(s); break;
      // The name is the scanner's token: both readers take it in before reading on.
      case css_token::colon_name: {
        tool::wchars name = s.token_text();
        // These two pseudo-elements may also be written with a single colon; the others are
        // recognised after "::".
        if (name == tool::wchars(u"after") || name == tool::wchars(u"before"))
          ok = allow_pseudo_elements && parse_pseudo_element(bag, s, name);
        else ok = parse_pseudo_class(bag, s, name);
        break;
      }
      case css_token::double_colon_name:
        ok = allow_pseudo_elements && parse_pseudo_element(bag, s, s.token_text());
        break;
      default: return false;
    }
    // After a failure inside :not() the inner call has already skipped; this second skip meets the
    // same unread separator and stops there.
    if (!ok) return skip_to_list_separator(s), false;
  }
}

bool style_def::parse_attribute_test(css_scanner& s) {
  if (s.css_next_attribute_name_token() != css_token::name) return false;
  attribute_test test;
  test.name = normal_name_id(attribute_id_of_cstr(css_narrow_name(s.token_text()).c_str()));
  switch (s.css_next_selector_token(true)) {
    // A bare "[name]" is added with the operator and value left at their defaults.
    case u']': add_attribute_test(test); return true;
    // Each operator is stored as one character; '#' and '%' are the _ci forms of '=' and '~'.
    case u'=': test.op = u'='; break;
    case css_token::equals_ci: test.op = u'#'; break;
    case css_token::includes: test.op = u'~'; break;
    case css_token::includes_ci: test.op = u'%'; break;
    case css_token::dash_match: test.op = u'|'; break;
    case css_token::prefix_match: test.op = u'^'; break;
    case css_token::suffix_match: test.op = u'$'; break;
    case css_token::substring_match: test.op = u'*'; break;
    default: return false;
  }
  int t = s.css_next_selector_token(true);
  if (t != css_token::name && t != css_token::string && t != css_token::integer) return false;
  test.value = s.shared_token_text();
  // The test is added before "]" is checked. That leaves nothing behind on failure, because
  // parse_selector and parse_negation drop the whole compound.
  add_attribute_test(test);
  return s.css_next_selector_token(true) == u']';
}

// Allocated at the first rare test; a compound without one holds a null pointer, so readers check
// rare first, as specificity() does.
style_def::rare_test_set& style_def::rare_tests() {
  if (!rare) rare = std::make_unique<rare_test_set>();
  return *rare;
}

// Sums over the whole chain, from this compound through left: ids in a, attribute, state and
// argument tests in b, tags in c. "ul#nav li.item[title]" gives a = 1, b = 2, c = 2.
style_def::specificity_t style_def::specificity() const {
  specificity_t r;
  for (const style_def* c = this; c; c = c->left.ptr()) {
    if (!c->id.is_empty()) ++r.a;
    r.b += uint32_t(c->attribute_tests.length()) + uint32_t(std::popcount(c->state_mask));
    if (const rare_test_set* t = c->rare.get()) r.b += !t->language.is_empty() + !t->theme.is_empty() + t->nth_set + t->nth_last_set;
    // Counts the packed mark ids, one per byte. Stopping at the first zero byte is right because
    // parse_mark_list fills from the lowest byte and refuses id 0.
    for (uint64_t marks = c->mark_set; marks & 0xFF; marks >>= 8) ++r.b;
    if (c->type_test != 0 && c->type_test != any_type) ++r.c;
  }
  return r;
}

tool::ustring style_def::selector_text() const {
  return text ? css_scanner::wide_text(rule_texts::text_at(text)) : tool::ustring();
}

void style_def::definition(tool::value& out) const {
  tool::ustring selector = selector_text();
  // A view into selector, which must outlive it; trimming moves the bounds of the view and copies
  // nothing.
  tool::wchars text = selector;
  while (!text.empty() && (text[0] == u' ' || text[0] == u'\t' || text[0] == u'\n' || text[0] == u'\r')) text.prune(1);
  while (!text.empty() && (text.last() == u' ' || text.last() == u'\t' || text.last() == u'\n' || text.last() == u'\r'))
    --text.length;
  out = tool::value::make_map();
  out.set_map_item(rule_symbol(u"type"), tool::value::make_string(u"style-rule"));
  out.set_map_item(rule_symbol(u"selector"), tool::value::make_string(text));
  tool::ustring file;
  tool::ansi_to_wide(file, source_url());
  out.set_map_item(rule_symbol(u"file"), tool::value::make_string_shared(file));
  out.set_map_item(rule_symbol(u"lineNo"), tool::value::make_int(line));
  out.set_map_item(rule_symbol(u"properties"), declarations ? declarations->properties_to_value() : tool::value::make_map());
}

// Builds the chain from left to right and returns the last compound, with left leading back to the
// earlier ones. For "ul > li a" the result is a, its left is li, and li's left is ul with
// child_count 1.
tool::handle<style_def> parse_selector(style_bag* bag, css_scanner& s) {
  const char* start = s.cursor;
  int t = s.css_next_selector_token(true);
  int line = s.line;
  if (t == css_token::end) return nullptr;
  tool::handle<style_def> current;
  // A leading ">" has no compound before it, so one that tests root_state is put there. t is still
  // ">", and the loop below then counts it on that compound as usual.
  if (t == u'>') {
    current = new style_def();
    current->state_mask = style_def::root_state;
    current->tests_state = true;
  }
  for (;; t = s.css_next_selector_token(false)) {
    switch (t) {
      // A space records nothing: a left link with neither child_count nor sibling set is the
      // descendant combinator.
      case css_token::space: continue;
      case css_token::name: case css_token::hash_name: case css_token::colon_name: case css_token::double_colon_name:
      case css_token::dot_name: case u'(': case u'*': case u'[': {
        // parse_compound reads its first token itself, so the one seen here goes back.
        s.unread();
        tool::handle<style_def> c = new style_def();
        c->left = std::move(current);
        if (!c->parse_compound(bag, s, true)) return nullptr;
        current = std::move(c);
        continue;
      }
      case u'+':
      case u'~':
      case u'>':
        if (!current) return nullptr;
        // The combinator is stored on the compound to its left, not on the one that follows.
        if (t == u'>') ++current->child_count;
        else current->sibling = t == u'+' ? style_def::adjacent_sibling : style_def::general_sibling;
        continue;
      case u',':
      // Put back for parse_selector_list, which decides on it. This break leaves the switch and
      // reaches the one that ends the loop; the other cases continue.
      case u'{': s.unread(); break;
      case css_token::end: break;
      default: s.unread(); return nullptr;
    }
    break;
  }
  if (!current) return nullptr;
  current->line = line;
  current->texts = s.selector_texts();
  // Keeps the source text up to the separator, which was unread. The cursor is clamped to the end
  // so the range stays inside the buffer.
  current->text = current->texts->keep(tool::chars::range(start, s.cursor < s.end ? s.cursor : s.end));
  return current;
}

bool parse_selector_list(style_bag* bag, css_scanner& s, style_def_list& out) {
  out.clear();
  for (;;) {
    tool::handle<style_def> selector = parse_selector(bag, s);
    // One bad selector empties the whole list. A trailing comma does the same, as "a, {" yields no
    // selector after the comma.
    if (!selector) return out.clear(), false;
    out.push(std::move(selector));
    int t = s.css_next_selector_token(true);
    // Input that ends without "{" also returns false, but out keeps the selectors read so far.
    if (t == css_token::end) return false;
    if (t == u'{') return s.unread(), true;
  }
}

}  // namespace html
