// Fuzzes markup set into a live document through the Element members: the input is cut at
// zero bytes into pieces, each a choice of element and member (the innerHTML, outerHTML and
// innerText setters, insertAdjacentHTML at the four places and one unknown, the content,
// append and prepend parses) and the markup it sets; the markup is read back through innerHTML
// and outerHTML after each. The document stays a tree throughout.
#include <cstddef>
#include <cstdint>
#include <string>

#include "quickjs.h"
#include "script_page.h"
#include "../tests/support/tree_soundness.h"

namespace {

const char* const base_markup = "<div id=r><p id=a>1<b>2</b></p><ul><li>x</li></ul><template><i>t</i></template>text</div>";

const char* const setters[] = {
    "t.innerHTML = m", "t.outerHTML = m", "t.innerText = m", "t.insertAdjacentHTML('beforebegin', m)",
    "t.insertAdjacentHTML('AFTERBEGIN', m)", "t.insertAdjacentHTML('beforeend', m)", "t.insertAdjacentHTML('afterend', m)",
    "t.insertAdjacentHTML('elsewhere', m)", "t.content(m)", "t.append(m, 0)", "t.prepend(m)",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz_script_page page(std::string("<html><body>") + base_markup + "</body></html>");
  page.run(std::string("document.body.innerHTML = '") + base_markup + "'");
  size_t from = 0;
  for (int piece = 0; piece < 8 && from < size; ++piece) {
    size_t end = from;
    while (end < size && data[end] != 0) ++end;
    uint8_t choice = data[from];
    JSValue global = JS_GetGlobalObject(page.ctx);
    const char* markup = reinterpret_cast<const char*>(data + from + 1);
    JS_SetPropertyStr(page.ctx, global, "m", JS_NewStringLen(page.ctx, markup, end > from ? end - from - 1 : 0));
    JS_FreeValue(page.ctx, global);
    page.run("var all = document.body.querySelectorAll('*'), t = all[" + std::to_string(choice >> 4) + " % all.length] || document.body;" +
             "try { " + setters[(choice & 15) % std::size(setters)] + "; t.innerHTML; t.outerHTML; document.body.innerHTML } catch (e) {}");
    check_tree_soundness(page.view->get_document());
    from = end + 1;
  }
  JS_RunGC(JS_GetRuntime(page.ctx));
  return 0;
}
