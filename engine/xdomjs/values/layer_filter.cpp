// Filter text is parsed as a whole declaration value (space-separated calls); every call the
// element filters know becomes an effect, others are skipped when the chain is built.
#include "xdomjs/values/layer_filter.h"

#include <algorithm>

#include "html/css/css_scanner.h"
#include "html/css/css_value_parser.h"
#include "html/dom/document.h"
#include "html/paint/filter_graph.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// More filter values than any chain needs are not read: an array's length is the script's.
constexpr int64_t max_filter_items = 256;

// Reads a script's filter value once into a list of CSS values and keeps that list until a layer
// asks for its effects. make_layer_filter does the reading, sending strings through the CSS parser
// and converting other items directly. build() runs later, so it looks up the view and element
// again through their handles and answers false if either is gone.
class script_layer_filter : public gool::layer_filter {
public:
  script_layer_filter(html::view* v, html::element* e, html::value_list list) : view_(v), element_(e), list_(std::move(list)) {}
  bool build(gool::filter_graph_builder& builder) const override {
    html::view* v = view_.ptr();
    html::element* e = element_.ptr();
    if (!v || !e) return false;
    return html::build_filter_graph(v, e, list_.to_slice(), builder, true);
  }

private:
  tool::weak_handle<html::view> view_;
  html::element_handle element_;
  html::value_list list_;
};

// Parses into a local list first, so text that fails to parse or breaks the bounds check adds
// nothing to out and leaves the values of earlier array items in place.
void add_filter_text(JSContext* ctx, html::element* e, JSValueConst text, html::value_list& out) {
  tool::ustring css = js_to_wstring(ctx, text);
  html::document* d = e->get_owner_document();
  tool::string url = d ? d->get_base_url().compose() : tool::string();
  html::css_scanner scanner(css.to_slice(), url, 1);
  html::value_list items;
  bool important = false;
  if (!html::css_parse_value_list(d, url, scanner, items, important, nullptr, html::list_form_plain)) return;
  if (!html::css_value_within_bounds(items.to_slice())) return;
  for (const tool::value& item : items) out.push(item);
}

void add_filter_item(JSContext* ctx, html::element* e, JSValueConst item, html::value_list& out) {
  if (JS_IsString(item))
    add_filter_text(ctx, e, item, out);
  else
    out.push(js_to_value(ctx, item));
}

}  // namespace

tool::handle<gool::layer_filter> make_layer_filter(JSContext* ctx, xgraphics& xg, JSValueConst filter) {
  // Graphics bound to no element or view fall back to the context's document and view; nullptr is
  // answered only if one is still missing.
  html::element* e = xg.element.ptr();
  if (!e) e = xcontext(ctx).get_document();
  html::view* v = xg.view.ptr();
  if (!v) v = xcontext(ctx).get_view();
  if (!e || !v) return nullptr;
  html::value_list list;
  if (JS_IsArray(ctx, filter) > 0) {
    int64_t n = 0;
    if (JS_GetLength64(ctx, filter, &n) < 0) throw exec_exception();
    // The cap also keeps the index within uint32_t: an array of 300 items is read from 0 to 255.
    for (int64_t i = 0; i < std::min<int64_t>(n, max_filter_items); ++i) {
      // Reading an item can run a script getter that throws; the adopted reference is released on
      // that path too.
      hvalue item = hvalue::adopt(JS_GetPropertyUint32(ctx, filter, uint32_t(i)));
      if (JS_IsException(item.get())) throw exec_exception();
      add_filter_item(ctx, e, item.get(), list);
    }
  } else if (JS_IsString(filter) || JS_IsFunction(ctx, filter)) {
    add_filter_item(ctx, e, filter, list);
  }
  // Null, undefined or a number gets here with an empty list and still yields a filter object, not
  // nullptr.
  return new script_layer_filter(v, e, std::move(list));
}

}  // namespace qjs
