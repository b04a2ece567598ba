// The JSX compiler's hooks. A named reference is looked up in the HTML entity table, then in the
// entities of the context's document (and its frame chain); the text lives in a buffer of the
// thread, which the compiler copies before it asks again.
#include "xdomjs/runtime/jsx_hooks.h"

#include "html/dom/document.h"
#include "tool/unicode/html_entities.h"
#include "tool/unicode/utf16.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

thread_local tool::ustring entity_text;

const uint16_t* resolve_entity(JSContext* ctx, const char* name, size_t* len) {
  tool::chars text(name);
  entity_text.clear();
  // The table answers '?' for names too short to be entities: those are not references.
  char32_t cp = text.length >= 2 ? tool::parse_html_entity(text) : 0;
  if (cp) {
    char16_t units[2];
    entity_text.append(tool::wchars(units, size_t(tool::utf16_encode(cp, units))));
  } else {
    html::document* d = xcontext(ctx).get_document();
    if (!d || !d->resolve_entity(text, entity_text)) return nullptr;
  }
  *len = entity_text.length();
  return reinterpret_cast<const uint16_t*>(entity_text.c_str());
}

void report_hook_error(JSContext* ctx, JSValueConst error) { xcontext(ctx).report_exception(error); }

}  // namespace

void install_jsx_hooks(JSRuntime* rt) { JS_SetJSXHooks(rt, resolve_entity, report_hook_error); }

}  // namespace qjs
