// Function calls with positional and named arguments, single-token values, and calc()
// expressions compiled by the CSS script compiler.
#include "html/css/css_scanner.h"
#include "html/css/css_value_parser.h"
#include "html/css/css_value_tokens_to_values.h"
#include "html/css/length.h"
#include "html/css/style_bag.h"
#include "html/style/style_values.h"
#include "html/view/debug_printf.h"
#include "tool/eval/compiler.h"
#include "tool/eval/conduit.h"
#include "tool/eval/errors.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

// Reads the arguments of a call by mutual recursion: css_parse_function_call splits at commas,
// css_parse_function_argument gathers the items of one argument, and css_parse_value_token reads
// one token, going back to the call reader for a nested function. A token that belongs to another
// stage is handed back with unread and met again there. Items collapse by count: none gives
// undefined, one stands for itself, more make a space list. css_parse_calc stands apart and
// compiles raw text into one functor value.
tool::value items_value(value_list& items) {
  if (items.is_empty()) return tool::value();
  if (items.length() == 1) return items[0];
  return tool::value::make_array_of(items, tool::value::list_space);
}

}  // namespace

bool css_parse_calc(style_bag* lookup, const tool::string& base_url, css_scanner& s, tool::wchars expression,
                    value_list& list) {
  tool::handle<tool::eval::conduit> program = new tool::eval::conduit(base_url.to_slice());
  tool::eval::compiler c(*program, base_url.to_slice(), s.line - 1, lookup);  // its lines count from 0
  c.compile_statements(expression);
  if (const tool::eval::parse_error* e = c.error()) {
    // On an error the list stays as it was; the caller gets only false, and the message goes to
    // the log.
    debug_printf(debug_source::css_script, debug_severity::error, "%s at (%s(%d)\n", e->message.c_str(),
                 s.source_url.c_str(), e->line);
    return false;
  }
  list.push(tool::value::make_functor(program.ptr()));
  return true;
}

bool css_parse_function_call(document* d, const tool::string& base_url, css_scanner& s, tool::value& out) {
  // Calls and arguments both count as nesting, so text such as f(f(f( is refused at a bound
  // instead of using up the stack.
  css_nesting nesting(s);
  if (nesting.deep()) return false;
  auto* call = new tool::function_value();
  // result takes the new call at once, so the early returns below do not leak it.
  tool::value result = tool::value::make_function(call);
  call->name = s.shared_token_text();
  for (;;) {
    int t = s.css_next_token();
    if (t == u')') break;
    // Commas are only skipped: f(a,,b) gets two arguments, with no empty one between them.
    if (t == u',') continue;
    if (t == css_token::end) return false;
    s.unread();
    tool::value name, argument;
    if (!css_parse_function_argument(d, base_url, s, name, argument)) return false;
    if (name.is_undefined()) call->items.push_value(std::move(argument));
    else call->items.set(std::move(name), std::move(argument));
  }
  out = std::move(result);
  return true;
}

bool css_parse_function_argument(document* d, const tool::string& base_url, css_scanner& s, tool::value& name,
                                 tool::value& out) {
  css_nesting nesting(s);
  if (nesting.deep()) return false;
  value_list items;
  for (;;) {
    int t = s.css_next_token();
    if (t == u')' || t == u',' || t == css_token::end) {
      s.unread();
      break;
    }
    if (t == css_token::name) {
      // Copied because the look-ahead for ":" overwrites the scanner's token text.
      tool::ustring word(s.token_text());
      if (s.css_next_name_token() == u':') {
        name = tool::value::make_symbol(word);
        tool::value v;
        // An undefined constant directly after the name fails the argument here, while among the
        // other items it is merely dropped.
        if (!css_parse_value_token(d, base_url, s, v)) return false;
        items.push(std::move(v));
        continue;
      }
      s.unread();
      items.push(word_to_value(word));
    } else if (t == css_token::at_keyword) {
      tool::value c = css_constant(d, nullptr, s.token_text());
      if (!c.is_undefined()) items.push(std::move(c));
    } else if (t == u'/') {
      // The slash takes the items gathered so far as its left side and the whole rest of the
      // argument as its right, so a / b / c becomes (a, (b, c)). The recursive call leaves the
      // closing "," or ")" unread, just as the loop does.
      tool::value before = items_value(items), rest, ignored;
      if (!css_parse_function_argument(d, base_url, s, ignored, rest)) return false;
      tool::value pair[] = {before, rest};
      out = tool::value::make_array_of(tool::slice<tool::value>(pair, 2), tool::value::list_slash);
      return true;
    } else {
      s.unread();
      tool::value v;
      if (!css_parse_value_token(d, base_url, s, v)) return false;
      items.push(std::move(v));
    }
  }
  out = items_value(items);
  return true;
}

bool css_parse_value_token(document* d, const tool::string& base_url, css_scanner& s, tool::value& out) {
  int t = s.css_next_token();
  tool::wchars text = s.token_text();
  switch (t) {
    case css_token::name: {
      if (text == tool::wchars(u"true") || text == tool::wchars(u"false"))
        return out = tool::value::make_bool(text[0] == u't'), true;
      if (text == tool::wchars(u"null")) return out = tool::value::make_null(), true;
      // Colour is tried before dimension, and a word that is neither becomes a string.
      out = css_token_value::color(text);
      if (!out.is_undefined()) return true;
      out = css_token_value::dimension(text);
      if (out.is_undefined()) out = tool::value::make_string(text);
      return true;
    }
    case css_token::at_keyword: out = css_constant(d, nullptr, text); return !out.is_undefined();
    case css_token::string: out = tool::value::make_string_shared(s.shared_token_text()); return true;
    case css_token::integer: out = css_token_value::integer(text, false); return true;
    case css_token::real: out = css_token_value::real(text); return true;
    case css_token::time: out = css_token_value::time(text); return true;
    case css_token::angle: out = css_token_value::angle(text); return true;
    case css_token::resolution: out = css_token_value::resolution(text); return true;
    case css_token::url:
    case css_token::path:
    case css_token::icon:
    case css_token::selector:
    case css_token::library: out = css_token_value::function_text(t, text, base_url); return true;
    // The scanner accepts any count from three to eight hex digits; text the conversion cannot
    // read comes back undefined and fails the token.
    case css_token::color: out = css_token_value::color(text); return !out.is_undefined();
    case css_token::dimension: out = css_token_value::dimension(text); return !out.is_undefined();
    // text points into the scanner's reused buffer, which the call reader refills, so it must not
    // be used after this call.
    case css_token::function: return css_parse_function_call(d, base_url, s, out);
    // A calc token lands here too, so a calc() argument makes the enclosing call fail;
    // css_parse_value_item is where it gets compiled.
    default: return false;
  }
}

}  // namespace html
