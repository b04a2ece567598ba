// SVG presentation attributes as style: "fill", "stroke", "opacity", "transform" and the like
// become declarations of the same-named properties, their text read as that property's CSS
// value (only up to the first ";", so an attribute never declares anything else; a transform's
// numbers separated as SVG separates them); USE takes them from the element it references as well.
#include <string>

#include "html/css/attribute_value_cache.h"
#include "html/css/css_scanner.h"
#include "html/css/css_value_parser.h"
#include "html/css/style_bag.h"
#include "html/dom/attribute_styles.h"
#include "html/dom/document.h"
#include "html/dom/document_context.h"
#include "html/dom/element.h"
#include "html/style/keyword_tables.h"
#include "html/style/style_prop_list.h"

namespace html {

namespace {

using namespace attribute_styles;

// Reads attribute texts as CSS values, remembering them in the document's cache.
class svg_value_reader {
public:
  explicit svg_value_reader(context* ctx) : doc_(ctx ? ctx->get_document() : nullptr) {}

  void add(uint32_t property, tool::wchars text, tool::handle<style_prop_list>& out) {
    const value_list* values = doc_ ? cached(property, text) : nullptr;
    value_list parsed;
    if (!values) values = &(parsed = parse(text));
    if (!values->is_empty())
      element::attribute_style_list(out).set_property_values(property, values->to_slice(), style_prop_list::normal);
  }

private:
  const value_list* cached(uint32_t property, tool::wchars text) {
    if (!attribute_value_cache::keeps(text)) return nullptr;
    attribute_value_cache& cache = doc_->get_style_bag().attribute_values();
    if (!base_known_) cache.use_base(base());
    if (const value_list* known = cache.find(property, text)) return known;
    return cache.remember(property, text, parse(text));
  }

  const tool::string& base() {
    if (!base_known_ && doc_) base_ = doc_->get_base_url().compose();
    base_known_ = true;
    return base_;
  }

  value_list parse(tool::wchars text) {
    css_scanner scanner(text, base(), 1);
    value_list values;
    bool important = false;
    if (!css_parse_value_list(doc_, base(), scanner, values, important, nullptr, list_form_plain)) values.clear();
    return values;
  }

  document* doc_;
  tool::string base_;
  bool base_known_ = false;
};

// SVG separates a transform's numbers by white space, a comma or both ("rotate(-90 667,285)");
// with commas alone between them they read as the CSS function's arguments.
std::u16string svg_transform_arguments(tool::wchars text) {
  std::u16string out;
  int depth = 0;
  bool separated = false;
  for (char16_t c : text) {
    bool separator = c == u',' || c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
    if (depth > 0 && separator) {
      separated = true;
      continue;
    }
    if (depth > 0 && separated && c != u')' && out.back() != u'(') out.push_back(u',');
    separated = false;
    if (c == u'(') ++depth;
    else if (c == u')' && depth > 0) --depth;
    out.push_back(c);
  }
  return out;
}

// "alignment-baseline" and "dominant-baseline" as a "vertical-align" keyword.
int32_t svg_baseline_keyword(tool::wchars text) {
  if (text == tool::wchars(u"auto")) return 0;
  if (text == tool::wchars(u"middle") || text == tool::wchars(u"central")) return 2;
  if (text == tool::wchars(u"hanging") || text == tool::wchars(u"text-top")) return 7;
  if (text == tool::wchars(u"text-bottom")) return 8;
  return 6;  // baseline
}

}  // namespace

void element::apply_svg_presentation_attributes(view*, context* ctx, element*, const attribute_list& a,
                                                tool::handle<style_prop_list>& out) {
  const ids& id = ids::get();
  svg_value_reader reader(ctx);
  for (size_t i = a.size(); i-- > 0;) {
    const attribute_item& item = a.items[i];
    if (item.name == id.a_alignment_baseline || item.name == id.a_dominant_baseline) {
      int32_t n = svg_baseline_keyword(item.value.to_slice());
      add_declaration(out, id.vertical_align, keyword_to_value(vertical_align_keywords(), n));
      continue;
    }
    for (const svg_attribute& s : id.svg) {
      if (item.name != s.attribute) continue;
      if (s.property == id.transform) {
        std::u16string text = svg_transform_arguments(item.value.to_slice());
        reader.add(s.property, tool::wchars(text.data(), text.size()), out);
      } else {
        reader.add(s.property, item.value.to_slice(), out);
      }
    }
  }
}

namespace attribute_styles {

void apply_use_attributes(element& e, view* v, context* ctx, tool::handle<style_prop_list>& out) {
  tool::ustring href;
  element* target = nullptr;
  document* d = e.get_owner_document();
  if (d && e.attributes.try_get(ids::get().a_xlink_href, href) && href.to_slice().starts_with(tool::wchars(u"#")))
    target = d->find_by_id(href.to_slice().sub(1));
  if (!target) return;
  attribute_list merged = e.attributes;
  for (const attribute_item& item : target->attributes.items) merged.set(item.name, item.value);
  element::apply_svg_presentation_attributes(v, ctx, &e, merged, out);
}

}  // namespace attribute_styles

}  // namespace html
