// The @image-map statement: a named picture cut into a grid of cells with named areas. Its
// sources, grid and items are read here and handed to the document, which builds the map and
// rejects a definition whose areas leave the grid.
#include "html/css/css_parser.h"
#include "html/css/css_value_parser.h"
#include "html/css/sheet_fetch.h"
#include "html/dom/document.h"

namespace html {

namespace {

bool image_map_rule_is_url(const tool::value& v) { return v.is_string() && v.units() == tool::value::string_url; }

bool image_map_rule_is_int(const tool::value& v) { return v.type() == tool::value::t_int && v.units() == 0; }

// One "src" item: a url() value, or a url() value and an integer in either order.
bool image_map_rule_source(const css_parser& p, const tool::value& item, image_map_source_def& out) {
  tool::slice<tool::value> group = item.is_array() ? item.array_items() : tool::slice<tool::value>(&item, 1);
  const tool::value* url = nullptr;
  const tool::value* resolution = nullptr;
  if (group.length == 1 && image_map_rule_is_url(group[0])) {
    url = &group[0];
  } else if (group.length == 2) {
    bool first_url = image_map_rule_is_url(group[0]), second_url = image_map_rule_is_url(group[1]);
    if (first_url && second_url) {
      // Of two urls the second is taken.
      url = &group[1];
    } else if (second_url && image_map_rule_is_int(group[0])) {
      url = &group[1];
      resolution = &group[0];
    } else if (first_url && image_map_rule_is_int(group[1])) {
      url = &group[0];
      resolution = &group[1];
    }
  }
  if (!url) return false;
  out.url = css_resolve_url(p.source_url, css_narrow(url->get_chars()));
  out.resolution = resolution ? resolution->get_int32() : 0;
  return true;
}

}  // namespace

void parse_image_map_rule(css_parser& p) {
  int line = p.scanner.line;
  auto fail = [&] {
    p.report(debug_severity::error, line, "in @image-map statement at (%s(%d))\n");
    skip_declaration(p);
  };
  if (p.scanner.css_next_name_token() != css_token::name) return fail();
  tool::ustring name(p.scanner.token_text());
  if (p.scanner.css_next_name_token() != u'{') return fail();
  // Inside the braces the rest of the statement is passed over, so that it is not read as rules.
  auto fail_in_block = [&] {
    p.report(debug_severity::error, line, "in @image-map statement at (%s(%d))\n");
    skip_block(p, 1);
  };
  tool::array<image_map_source_def> sources;
  value_list items;
  int32_t columns = 0, rows = 0;
  for (tool::ustring property;;) {
    block_declaration d = next_block_declaration(p, property);
    if (d == block_declaration::ended) break;
    if (d == block_declaration::malformed) return fail_in_block();
    bool listed = property == u"items" || property == u"src";
    value_list values;
    bool important = false;
    if (!css_parse_value_list(p.doc, p.source_url, p.scanner, values, important, nullptr,
                              listed ? list_form_groups : list_form_plain))
      continue;
    if (property == u"items") {
      items = std::move(values);
    } else if (property == u"cells") {
      if (values.length() != 2 || !image_map_rule_is_int(values[0]) || !image_map_rule_is_int(values[1])) return fail_in_block();
      columns = values[0].get_int32();
      rows = values[1].get_int32();
    } else if (property == u"src") {
      for (const tool::value& item : values) {
        image_map_source_def source;
        if (!image_map_rule_source(p, item, source)) return fail_in_block();
        sources.push(source);
      }
    }
  }
  if (name.is_empty() || sources.is_empty()) {
    p.report(debug_severity::error, line, "in @image-map statement, declaration is not complete at (%s(%d))\n");
    return;
  }
  if (p.doc && !p.doc->define_image_map(name.to_slice(), sources.to_slice(), columns, rows, items.to_slice()))
    p.report(debug_severity::warning, line, "in @image-map statement, failed to parse items at (%s(%d))\n");
}

}  // namespace html
