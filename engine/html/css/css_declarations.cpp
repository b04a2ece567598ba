// Declaration blocks: properties, variables ("--name" or "var(name)"), attribute declarations
// ("attr(name)") and mixin applications ("@name(arguments)"), each with its recovery.
#include "html/css/css_parser.h"
#include "html/css/css_value_parser.h"
#include "html/css/mixin.h"
#include "html/css/style_bag.h"
#include "html/style/style_prop_list.h"

namespace html {

namespace {

// After a name that is not followed by ":": the rest of the block is dropped. False.
bool drop_block(css_parser& p, int token_in_place_of_colon) {
  // A "}" read where the colon belongs has already closed the block, so nothing is left to skip.
  if (token_in_place_of_colon == u'}') return false;
  // The count is the number of braces still open. For "name {" the scanner has passed the block's
  // own "{" and this second one, so both must be closed: 2. After other tokens it is 1.
  skip_block(p, token_in_place_of_colon == u'{' ? 2 : 1);
  return false;
}

// A negative index means the name is absent. A value equal to the stored one leaves the map
// unwritten.
void set_if_changed(tool::dictionary<tool::string, tool::value>& map, const tool::string& name, const tool::value& v) {
  int64_t i = map.get_index(name);
  if (i < 0 || !(map.value_at(i) == v)) map.set(name, v);
}

// Copies the mixin's declarations into the list at the point of use. Property names are turned
// into ids here, at each application, because a mixin keeps them as text.
void apply_mixin(css_parser& p, style_prop_list* list) {
  tool::handle<mixin> m = p.lookup ? p.lookup->find_mixin(p.scanner.token_text()) : nullptr;
  if (!m) {
    tool::ustring name(p.scanner.token_text());
    return p.report(debug_severity::warning, p.scanner.line, "unknown mixin '%S' at (%s(%d))\n", name.c_str());
  }
  parameter_table bound(32);
  int count = read_mixin_arguments(p, *m, bound);
  for (const mixin::declaration& d : m->declarations) {
    int32_t id = p.property_ids.id_of(d.property.c_str());
    // With no arguments bound there is nothing to substitute, so the mixin's own value list is
    // passed on without a copy.
    if (!count) {
      list->set_property_values(uint32_t(id), d.values, style_prop_list::normal);
      continue;
    }
    value_list values;
    for (const tool::value& v : d.values) values.push(substitute_parameters(v, bound));
    list->set_property_values(uint32_t(id), values, style_prop_list::normal);
  }
}

}  // namespace

namespace {

// After an argument that cannot be bound: on to the ")" that closes the list.
void skip_arguments(css_parser& p) {
  // A ";" or "}" means the ")" is missing. It is put back so that the declaration loop still sees
  // the end of the statement or block.
  for (;;) {
    int t = p.scanner.css_next_token();
    if (t == u')' || t == css_token::end) return;
    if (t == u';' || t == u'}') return p.scanner.unread();
  }
}

}  // namespace

// Binds arguments to parameters by position and returns how many were bound. For parameters a and
// b, "(1, 2)" binds a to 1 and b to 2 and returns 2, while "(1)" returns 1 and leaves b out of the
// table.
int read_mixin_arguments(css_parser& p, const mixin& m, tool::hash_table<tool::ustring, tool::value>& bound) {
  if (p.scanner.css_next_name_token() != u'(') return 0;
  int count = 0;
  for (;;) {
    int t = p.scanner.css_next_token();
    // Commas are passed over without counting, so "(,5)" still binds 5 to the first parameter.
    if (t == u',') continue;
    if (t == u')' || t == css_token::end) return count;
    p.scanner.unread();
    // Checked before the value is read, so the index below stays within the parameters. Arguments
    // bound so far remain in use.
    if (size_t(count) >= m.parameters.length()) {
      p.report(debug_severity::warning, p.scanner.line, "too many mixin parameters at (%s(%d))\n");
      skip_arguments(p);
      return count;
    }
    tool::value v;
    if (!css_parse_mixin_argument(p.doc, p.source_url, p.scanner, v, p.lookup)) {
      p.report(debug_severity::warning, p.scanner.line, "unrecognized mixin parameter syntax at (%s(%d))\n");
      skip_arguments(p);
      return count;
    }
    bound(m.parameters[size_t(count++)]) = v;
  }
}

namespace {

// The declarations of the block, each declaration's values read into the one list.
bool read_declarations(css_parser& p, style_prop_list* list, value_list& values) {
  // True only when the closing "}" was read here. False means that the text ended or that a
  // missing colon made the rest of the block be dropped.
  for (;;) {
    int t = p.scanner.css_next_name_token();
    switch (t) {
      case u';': continue;
      case u'}': return true;
      case css_token::end: return false;
      case css_token::name: {
        // Taken before the next token is read, since token_text() follows the scanner and the
        // messages below need the name.
        css_narrow_name name(p.scanner.token_text());
        int colon = p.scanner.css_next_name_token();
        if (colon != u':') {
          p.report(debug_severity::error, p.scanner.line, "bad property declaration syntax of '%s' at (%s(%d))\n",
                   name.c_str());
          return drop_block(p, colon);
        }
        bool important = false;
        // A value that cannot be read costs only its own declaration: the list is left alone and
        // the loop goes on, whereas a missing colon gives up the block.
        if (!css_parse_value_list(p.doc, p.source_url, p.scanner, values, important, p.lookup, list_form_plain)) {
          p.report(debug_severity::warning, p.scanner.line, "unrecognized property syntax of '%s' at (%s(%d))\n",
                   name.c_str());
          continue;
        }
        list->set_property_values(uint32_t(p.property_ids.id_of(name.c_str())), values,
                                  important ? style_prop_list::important_part : style_prop_list::normal);
        continue;
      }
      case css_token::variable:
      case css_token::attribute: {
        bool variable = t == css_token::variable;
        tool::string name = css_narrow(p.scanner.token_text());
        int colon = p.scanner.css_next_name_token();
        if (colon != u':') {
          p.report(debug_severity::error, p.scanner.line,
                   variable ? "bad variable declaration syntax of '%s' at (%s(%d))\n"
                            : "bad attribute declaration syntax of '%s' at (%s(%d))\n",
                   name.c_str());
          return drop_block(p, colon);
        }
        tool::value v;
        bool ok = variable ? css_parse_single_value(p.doc, p.source_url, p.scanner, v, p.lookup)
                           : css_parse_attribute_value(p.source_url, p.scanner, v, p.lookup);
        if (!ok) {
          p.report(debug_severity::warning, p.scanner.line, "unrecognized property syntax of '%s' at (%s(%d))\n",
                   name.c_str());
          continue;
        }
        if (variable) set_if_changed(list->vars, name, v);
        else list->vars2.set(name, v);
        continue;
      }
      case css_token::at_keyword: apply_mixin(p, list); continue;
      default:
        p.report(debug_severity::warning, p.scanner.line, "unrecognized property name syntax at (%s(%d))\n");
        // The skip may itself run into the block's "}". That token is then consumed, so the block
        // has to end here.
        if (skip_declaration(p) == u'}') return true;
        continue;
    }
  }
}

}  // namespace

bool parse_declarations(css_parser& p, style_prop_list* list) {
  // The list's room is kept in the parser from block to block; taken while a block is read,
  // so that a reading nested in it would make its own.
  value_list values = std::move(p.value_room);
  bool ended = read_declarations(p, list, values);
  // Emptied before it goes back to the parser, so that the next block starts without this one's
  // values.
  values.clear();
  p.value_room = std::move(values);
  return ended;
}

}  // namespace html
