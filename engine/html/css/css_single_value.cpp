// The single-value forms of the value parser (variables, mixin arguments, attribute
// declarations, @supports tests), and the bound on what a parsed value may stand for.
#include "html/css/css_scanner.h"
#include "html/css/css_value_parser.h"
#include "html/css/css_value_tokens_to_values.h"
#include "tool/value/value_list.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

// What one declaration's value may stand for: items reached through arrays and calls, and
// how deep they nest. Constants share their values, so a chain of them can stand for far
// more than its text shows.
constexpr size_t max_value_items = 65536;
constexpr size_t max_value_depth = 256;

// The forms differ in where a value stops: an argument also ends before ",", while an attribute
// ends right after a constant or a call and may not run to the end of the text.
enum class single_form { variable, attribute, argument };

// Tokens are skipped to ";" or the end (false), or to "}" (left unread, false).
bool fail_skipping(css_scanner& s) {
  for (;;) {
    int t = s.css_next_token();
    if (t == css_token::end || t == u';') return false;
    // The "}" stays for the reader of the enclosing block, which would otherwise miss its end. The
    // result is false on each path, so callers can return it directly.
    if (t == u'}') return s.unread(), false;
  }
}

bool parse_single(document* d, const tool::string& base_url, css_scanner& s, tool::value& out, style_bag* lookup,
                  single_form form) {
  bool attribute = form == single_form::attribute;
  for (;;) {
    int t = s.css_next_token();
    // This points into the scanner's reused token buffer, so a case must use it before another
    // token is read.
    tool::wchars text = s.token_text();
    tool::value v;
    switch (t) {
      case css_token::end: return !attribute;
      case u';': return true;
      case u')':
      // The closer belongs to the caller, whereas a ";" is consumed with the value.
      case u'}': s.unread(); return true;
      case u',':
        if (form != single_form::argument) return fail_skipping(s);
        s.unread();
        return true;
      case css_token::name:
        // A bare name is tried as "none", then as a colour, and only then becomes a symbol.
        if (text == tool::wchars(u"none")) v = tool::value::make_null(tool::value::null_none);
        else if (v = css_token_value::color(text); v.is_undefined()) v = tool::value::make_symbol(text);
        break;
      case css_token::at_keyword:
        // The constant's value is assigned to out directly, and the continue below passes by the
        // append that ends the loop.
        out = css_constant(d, lookup, text);
        if (attribute) return true;
        continue;
      case css_token::integer: v = css_token_value::integer(text, false); break;
      case css_token::dimension:
        v = css_token_value::dimension(text);
        if (v.is_undefined()) return fail_skipping(s);
        break;
      case css_token::real: v = css_token_value::real(text); break;
      case css_token::time: v = css_token_value::time(text); break;
      case css_token::angle:
        if (attribute) return fail_skipping(s);
        v = css_token_value::angle(text);
        break;
      case css_token::resolution: v = css_token_value::resolution(text); break;
      case css_token::url:
      case css_token::path:
      case css_token::icon: v = css_token_value::function_text(t, text, base_url); break;
      case css_token::color:
        v = css_token_value::color(text);
        // Text that is no known colour is kept as a string, so the declaration does not fail here.
        if (v.is_undefined()) v = tool::value::make_string(text);
        break;
      case css_token::string:
      case css_token::selector: v = tool::value::make_string(text); break;
      case css_token::function:
        // The call reads its own arguments from the scanner, so the cursor has moved on when it
        // returns.
        if (!css_parse_function_call(d, base_url, s, v)) return fail_skipping(s);
        if (attribute) return out = std::move(v), true;
        break;
      default: return fail_skipping(s);
    }
    tool::append_to_list(out, v);
  }
}

}  // namespace

bool css_parse_single_value(document* d, const tool::string& base_url, css_scanner& s, tool::value& out,
                            style_bag* lookup) {
  // The bounds are tested only after a successful parse. When the result is false, out may already
  // hold values read before the failure, so callers must go by the result.
  return parse_single(d, base_url, s, out, lookup, single_form::variable) && css_value_within_bounds({&out, 1});
}

bool css_parse_mixin_argument(document* d, const tool::string& base_url, css_scanner& s, tool::value& out,
                              style_bag* lookup) {
  return parse_single(d, base_url, s, out, lookup, single_form::argument) && css_value_within_bounds({&out, 1});
}

bool css_parse_attribute_value(const tool::string& base_url, css_scanner& s, tool::value& out, style_bag* lookup) {
  return parse_single(nullptr, base_url, s, out, lookup, single_form::attribute) &&
         css_value_within_bounds({&out, 1});
}

bool css_value_within_bounds(tool::slice<tool::value> items) {
  bool flat = true;
  // Plain values hold nothing further, so counting them is enough and the walk below is spared.
  for (const tool::value& v : items) flat = flat && !v.is_array() && !v.is_function() && !v.is_map();
  if (flat) return items.length <= max_value_items;
  struct level {
    const tool::value* v;
    size_t depth;
  };
  // An explicit stack replaces recursion, so a deeply nested value cannot exhaust the call stack.
  // It holds pointers into the items, which must stay unchanged during the walk.
  tool::array<level> pending;
  for (const tool::value& v : items) pending.push(level{&v, 1});
  size_t seen = 0;
  while (!pending.is_empty()) {
    level l = pending.pop();
    // Containers count as well as their contents, and a shared value counts each time it is
    // reached. If each constant lists the previous one twice, 15 steps up from a plain value make
    // 65535 items, which pass, and 16 make 131071, which fail. Top items have depth 1, so depth
    // 256 passes and 257 fails.
    if (++seen > max_value_items || l.depth > max_value_depth) return false;
    if (l.v->is_array()) {
      for (const tool::value& item : l.v->array_items()) pending.push(level{&item, l.depth + 1});
    } else if (l.v->is_function() || l.v->is_map()) {
      if (const tool::function_value* f = l.v->get_function())
        for (const auto& item : f->items.items()) pending.push(level{&item.val, l.depth + 1});
    }
  }
  return true;
}

}  // namespace html
