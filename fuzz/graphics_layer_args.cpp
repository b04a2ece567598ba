// Fuzzes "pushLayer" with every kind of argument and CSS filter text of any bytes: the input's
// first part (up to "\x00\x01") is the filter text, the rest picks calls of "pushLayer" (0 to 7
// arguments, each a number from the edges, a box name, the filter text alone or in an array, a
// path, a mask image or an object), "popLayer", "save" and "restore" on the graphics of an
// element with rounded corners, drawn on a bitmap. Every call gives its result or one of the
// members' errors, and every layer pushed is counted, so that unwinding the surface closes all.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "gool/bitmap.h"
#include "platform/windows/application.h"
#include "quickjs.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/values/graphics_class.h"
#include "xdomjs/values/graphics_object.h"

namespace {

std::string layer_argument(fuzz_bytes& in) {
  static const char* const values[] = {
      "0",      "1",        "0.5",       "0.25",          "2",           "-1",          "NaN",
      "Infinity", "-Infinity", "1e9",     "-1e9",          "30",          "t",           "[t]",
      "[t, t, 3]", "path",   "mask",      "true",          "null",        "{}",          "'border-box'",
      "'padding-box'", "'margin-box'", "'client-box'", "'content-box'", "'inner-box'", "'background-area'",
      "'Border-Box'", "'none'", "'blur(2px) invert(1)'", "[{}]", "undefined"};
  return values[in.small(int(sizeof values / sizeof *values))];
}

std::string layer_script(fuzz_bytes& in) {
  std::string s;
  for (int call = 0; call < 8 && in.more(); ++call) {
    switch (in.small(5)) {
      case 0:
      case 1: {
        s += "try { g.pushLayer(";
        int count = in.small(8);
        for (int k = 0; k < count; ++k) s += (k ? ", " : "") + layer_argument(in);
        s += "); } catch (e) { if (!(e instanceof TypeError)) throw e; }";
        break;
      }
      case 2: s += "g.popLayer();"; break;
      case 3: s += "g.save();"; break;
      default: s += "g.restore();"; break;
    }
    s += "g.fillStyle = 'red'; g.fillRect(0, 0, 20, 20);";
  }
  return s;
}

struct layer_page {
  tool::handle<fuzz_document_view> view;
  tool::handle<html::document> doc;
  html::element* box = nullptr;
};

layer_page& fuzz_layer_page() {
  static layer_page page = [] {
    static const char markup[] =
        "<html><body style='margin:0'><div style='margin:2px; padding:3px; border:2px solid blue; border-radius:5px;"
        " width:20px; height:10px'></div></body></html>";
    fuzz_document d(reinterpret_cast<const uint8_t*>(markup), sizeof markup - 1);
    layer_page p{d.view, d.doc, nullptr};
    p.doc->layout_as_root(p.view.ptr(), {64, 64});
    html::element_list all;
    d.collect(all);
    for (auto& e : all)
      if (e->tag_id() == html::tag::id_div) p.box = e.ptr();
    return p;
  }();
  return page;
}

JSContext* layer_context() {
  static JSContext* ctx = [] {
    JSRuntime* rt = qjs::runtime::current().engine;
    JS_SetMemoryLimit(rt, 256 << 20);
    JSContext* made = JS_NewContext(rt);
    qjs::register_graphics(made);
    static const char helpers[] =
        "var path = new Graphics.Path('M0 0 H20 V20 Z'), mask = new Graphics.Image(8, 8, 'rgba(0, 0, 0, 0.5)', () => {});";
    JS_FreeValue(made, JS_Eval(made, helpers, sizeof helpers - 1, "helpers", JS_EVAL_TYPE_GLOBAL));
    return made;
  }();
  return ctx;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gool::application* app = mswin::application::instance();
  if (!app) return 0;
  layer_page& page = fuzz_layer_page();
  if (!page.box) return 0;
  JSContext* ctx = layer_context();
  std::string all(reinterpret_cast<const char*>(data), size);
  size_t cut = all.find(std::string("\x00\x01", 2));
  std::string filter = all.substr(0, cut);
  std::string rest = cut == std::string::npos ? std::string() : all.substr(cut + 2);
  fuzz_bytes in{reinterpret_cast<const uint8_t*>(rest.data()), rest.size()};
  std::string source = layer_script(in);

  tool::handle<gool::bitmap> target(new gool::bitmap({48, 48}, true, true));
  tool::handle<gool::graphics> gx = app->create_bits_graphics(target.ptr(), 0xFFFFFFFF);
  if (!gx) return 0;
  tool::handle<qjs::xgraphics> xg(new qjs::xgraphics(page.view.ptr(), page.box, gx.ptr()));
  xg->reset_state(ctx, {0, 0});
  JSValue global = JS_GetGlobalObject(ctx);
  JS_SetPropertyStr(ctx, global, "g", qjs::wrap_graphics(ctx, xg.ptr()));
  JS_SetPropertyStr(ctx, global, "t", JS_NewStringLen(ctx, filter.data(), filter.size()));
  JSValue result = JS_Eval(ctx, source.c_str(), source.size(), "layers", JS_EVAL_TYPE_GLOBAL);
  // The members' TypeErrors are caught inside; anything escaping is a fault.
  if (JS_IsException(result)) abort();
  JS_FreeValue(ctx, result);
  JS_SetPropertyStr(ctx, global, "g", JS_NULL);
  JS_FreeValue(ctx, global);
  // A "restore" of the script's may have gone below the state it started in: unwind whole.
  // Every layer pushed was counted, so none is left.
  gx->pop_to_level(0);
  gx->pop_counted_layers();
  if (gx->layer_depth() != 0) abort();
  xg->release_surface();
  JS_RunGC(JS_GetRuntime(ctx));
  return 0;
}
