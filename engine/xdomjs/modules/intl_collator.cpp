// Intl.Collator: texts compared by the system's collation for a locale, at one of four
// sensitivities (what differences count: base letters, accents, case, everything but width and
// kana type).
#include "tool/os/locale.h"
#include "tool/resource.h"
#include "xdomjs/modules/intl.h"
#include "xdomjs/modules/locale_values.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

struct x_collator : tool::resource {
  tool::ustring locale;
  int sensitivity = 3;  // 0 base, 1 accent, 2 case, 3 variant
};

resource_class collator_class{.class_name = "Collator", .constructor_name = "Collator", .property = "Collator"};

int sensitivity_of(const tool::ustring& text) {
  if (text == tool::wchars(u"base")) return 0;
  if (text == tool::wchars(u"accent")) return 1;
  if (text == tool::wchars(u"case")) return 2;
  return 3;
}

JSValue construct_collator(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv) {
  tool::handle<x_collator> c(new x_collator);
  JSValueConst first = arg_at(argc, argv, 0);
  bool named = JS_IsString(first);
  c->locale = locale_argument(ctx, first);
  JSValueConst options = named ? arg_at(argc, argv, 1) : first;
  if (JS_IsObject(options))
    c->sensitivity = sensitivity_of(xcontext(ctx).get_wstring_prop(options, "sensitivity", u""));
  return new_resource_object(ctx, collator_class, c.ptr(), new_target);
}

JSValue compare_texts(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  auto* c = static_cast<x_collator*>(resource_of(self, collator_class));
  if (!c) throw om::type_error("Collator instance required");
  // Read in place: a sort compares each text many times. An absent text is the empty one.
  hvalue empty;
  if (argc < 2) empty = hvalue::adopt(JS_NewStringLen(ctx, "", 0));
  js_wchars a(ctx, argc > 0 ? argv[0] : empty.get()), b(ctx, argc > 1 ? argv[1] : empty.get());
  return JS_NewInt32(ctx, tool::locale_compare(c->locale, c->sensitivity, a.get(), b.get()));
}

const intl_members collator_members("Collator", "compare", 2, guarded<compare_texts>);

}  // namespace

void register_intl_collator(JSContext* ctx, JSValueConst intl) {
  register_intl_class(ctx, intl, collator_class, collator_members, guarded<construct_collator>, JS_CFUNC_constructor_or_func);
}

}  // namespace qjs
