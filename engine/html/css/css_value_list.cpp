// The declaration form of the value parser: items, "a / b" pairs and comma groups, with
// constants expanded in place and the rest of a declaration skipped after an error.
#include "html/css/css_scanner.h"
#include "html/css/css_value_parser.h"
#include "html/css/css_value_tokens_to_values.h"
#include "html/css/length.h"
#include "html/css/style_bag.h"
#include "html/dom/document.h"
#include "html/style/style_values.h"
#include "tool/text/string_convert.h"
#include "tool/unicode/case_mapping.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

// More items than this in a list and a further constant is not expanded.
constexpr size_t constant_expansion_limit = 31;

bool equals_ignoring_case(tool::wchars a, const char16_t* b) {
  tool::wchars w(b);
  if (a.length != w.length) return false;
  for (size_t i = 0; i < a.length; ++i)
    if (tool::char_to_lower(a[i]) != w[i]) return false;
  return true;
}

// The five keywords of the null kind, compared exactly.
bool null_keyword(tool::wchars name, tool::value& out) {
  struct row {
    const char16_t* text;
    uint32_t units;
  };
  static constexpr row rows[] = {{u"none", tool::value::null_none},       {u"inherit", tool::value::null_inherit},
                                 {u"unset", tool::value::null_unset},     {u"initial", tool::value::null_initial},
                                 {u"auto", tool::value::null_auto}};
  for (const row& r : rows)
    if (name == tool::wchars(r.text)) return out = tool::value::make_null(r.units), true;
  return false;
}

// A name as a value; a symbol holds the shared string of its text.
tool::value word_value(tool::wchars name, const tool::ustring& shared) {
  tool::value v;
  if (null_keyword(name, v)) return v;
  if (equals_ignoring_case(name, u"currentcolor")) return make_currentcolor_value();
  v = css_token_value::color(name);
  if (!v.is_undefined()) return v;
  length l;
  l.parse(name, length::mode_pixels);
  if (!l.is_undefined()) return l.to_value();
  return tool::value::make_string_shared(shared, tool::value::string_symbol);
}

// Values without a block of their own, or immutable strings: a word's reading that every
// later reading of it may share.
bool shareable(const tool::value& v) {
  switch (v.type()) {
    case tool::value::t_null: case tool::value::t_length: case tool::value::t_color: case tool::value::t_string: return true;
    default: return false;
  }
}

// The scanner's name token as a value, read once per distinct word of the text.
tool::value name_value(css_scanner& s) {
  tool::wchars name = s.token_text();
  if (name.empty()) return word_value(name, tool::ustring());
  bool added;
  auto& known = s.name_values().find_or_add(name, added);
  if (!known.value.is_undefined()) return known.value;
  tool::value v = word_value(name, known.text);
  if (added && shareable(v)) known.value = v;
  return v;
}

// After an error: on to ";" (consumed) or "}" (left unread) or the end.
bool skip_rest(css_scanner& s) {
  for (;;) {
    int t = s.css_next_token();
    if (t == css_token::end || t == u';') return false;
    if (t == u'}') return s.unread(), false;
  }
}

// At a ",": whether a name and ":" follow, the start of the next @const definition. The
// scanner is left where it was.
bool next_definition_follows(css_scanner& s) {
  css_scanner::position at = s.tell();
  bool follows = s.css_next_token() == css_token::name && s.css_next_name_token() == u':';
  s.seek(at);
  return follows;
}

}  // namespace

tool::value css_constant(document* d, style_bag* lookup, tool::wchars name) {
  style_bag* bag = lookup ? lookup : d ? &d->get_style_bag() : nullptr;
  if (!bag) return tool::value();
  tool::string narrow;
  tool::wide_to_ansi(narrow, name);
  return bag->find_constant(narrow.to_slice());
}

bool css_parse_value_item(document* d, const tool::string& base_url, css_scanner& s, value_list& list,
                          bool& important, style_bag* lookup) {
  int t = s.css_next_token();
  tool::value v;
  switch (t) {
    case css_token::end:
    case u';':
    case u',':
    case u'}': s.unread(); return true;
    case css_token::name: v = name_value(s); break;
    case css_token::at_keyword: {
      if (list.length() > constant_expansion_limit) return true;
      tool::value c = css_constant(d, lookup, s.token_text());
      if (c.is_array()) list.append(c.array_items());
      else if (!c.is_undefined()) list.push(c);
      return true;
    }
    case css_token::string: v = tool::value::make_string_shared(s.shared_token_text()); break;
    case css_token::integer: v = css_token_value::integer(s.token_text(), true); break;
    case css_token::real: v = css_token_value::real(s.token_text()); break;
    case css_token::time: v = css_token_value::time(s.token_text()); break;
    case css_token::resolution: v = css_token_value::resolution(s.token_text()); break;
    case css_token::url:
    case css_token::path:
    case css_token::icon:
    case css_token::selector:
    case css_token::library: v = css_token_value::function_text(t, s.token_text(), base_url); break;
    case css_token::dimension:
    case css_token::color:
      v = t == css_token::color ? css_token_value::color(s.token_text()) : css_token_value::dimension(s.token_text());
      if (v.is_undefined()) return skip_rest(s);
      break;
    case css_token::calc: {
      tool::ustring expression(s.token_text());
      return css_parse_calc(lookup, base_url, s, expression, list);
    }
    case css_token::function:
      if (!css_parse_function_call(d, base_url, s, v)) return skip_rest(s);
      break;
    case css_token::important: important = true; return true;
    default: return skip_rest(s);
  }
  list.push(std::move(v));
  return true;
}

bool css_parse_value_list(document* d, const tool::string& base_url, css_scanner& s, value_list& out,
                          bool& important, style_bag* lookup, int list_form) {
  out.clear();
  // Items gather in out itself until a comma makes groups of them, so that the common
  // declaration without one fills the caller's list and nothing else.
  value_list items;
  value_list* group = &out;
  int commas = 0;
  auto begin_groups = [&] {
    if (group == &items) return;
    items = std::move(out);
    out.clear();
    group = &items;
  };
  if (list_form == list_form_groups) begin_groups(), commas = 1;
  for (bool more = true; more;) {
    int t = s.css_next_token();
    switch (t) {
      case css_token::end: more = false; break;
      case u',':
        if (list_form == list_form_definitions) {
          css_scanner::position comma{s.token_start, s.line};
          if (next_definition_follows(s)) {
            s.seek(comma);
            more = false;
            break;
          }
        }
        begin_groups();
        out.push(tool::value::make_array_of(*group, tool::value::list_plain));
        group->clear();
        ++commas;
        break;
      case u'/': {
        if (group->is_empty()) {
          more = false;
          break;
        }
        value_list pair;
        pair.push(group->pop());
        bool pair_important = false;
        if (!css_parse_value_item(d, base_url, s, pair, pair_important, lookup) || pair_important)
          return out.clear(), false;
        group->push(tool::value::make_array_of(pair, tool::value::list_slash));
        break;
      }
      case u';':
      case u'}':
        s.unread();
        more = false;
        break;
      default:
        s.unread();
        if (!css_parse_value_item(d, base_url, s, *group, important, lookup)) return out.clear(), false;
        break;
    }
  }
  if (commas) out.push(tool::value::make_array_of(*group, tool::value::list_space));
  return css_value_within_bounds(out);
}

}  // namespace html
