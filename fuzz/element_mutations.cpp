// Fuzzes sequences of tree edits through the Element members over a small tree and the nodes a
// script made (elements, a text, a fragment, a template's content): each pair of bytes picks a
// member and its receiver and arguments from the nodes in reach. Every call either works or
// throws; the document and every made node's subtree stay trees.
#include <cstddef>
#include <cstdint>
#include <string>

#include "quickjs.h"
#include "script_page.h"
#include "../tests/support/tree_soundness.h"
#include "xdomjs/runtime/node_wrappers.h"

namespace {

const char* const base_markup =
    "<div id=r><p id=a>1<b>2</b></p><ul><li>x</li><li>y</li></ul><template id=tpl><i>t</i></template>text<table><tr><td>c</td><td>d</td></tr></table></div>";

// The nodes in reach, the body's first: the tree in order, then the made ones.
const char* const prelude =
    "var made = [];"
    "function reach() {"
    "  const out = [document.body];"
    "  (function walk(n) { for (let c = n.firstChild; c; c = c.nextSibling) { out.push(c); walk(c); } })(document.body);"
    "  return out.concat(made);"
    "}";

const char* const calls[] = {
    "x.appendChild(y)", "x.insertBefore(y, z)", "x.insertAfter(y, z)", "x.removeChild(y)", "x.replaceChild(y, z)",
    "x.replaceChildren(y, z)", "x.replaceWith(y)", "x.swapWith(y)", "x.unwrapElement()", "x.wrapNodes(y, z, w)",
    "x.clear()", "x.content(y)", "x.content([y, z])", "x.append(y, 1)", "x.prepend([y, z, w])", "x.innerText = 'q'",
    "x.ownerElement = y", "x.remove()", "x.detach()", "x.innerHTML = '<s>n</s>'",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz_script_page page(std::string("<html><body>") + base_markup + "</body></html>");
  static const bool ready = (page.run(prelude), true);
  (void)ready;
  page.run(std::string("document.body.innerHTML = '") + base_markup +
           "'; made = [Element.create('span'), Element.create('em'), document.createTextNode('t'),"
           " document.createDocumentFragment(), document.getElementById('tpl').content];"
           "made[3].appendChild(Element.create('kbd')); made[0].appendChild(Element.create('u'));");
  std::string script;
  for (size_t at = 0; at + 1 < size && at < 64; at += 2) {
    uint8_t call = data[at], picks = data[at + 1];
    auto pick = [&](int shift) { return std::to_string((picks >> shift) & 7) + " + " + std::to_string(call >> 5); };
    script += "{ const n = reach(), x = n[(" + pick(0) + ") % n.length], y = n[(" + pick(3) + ") % n.length], z = n[(" +
              pick(5) + ") % n.length], w = n[(" + pick(2) + ") % n.length]; try { " + calls[call % std::size(calls)] +
              " } catch (e) {} }\n";
  }
  page.run(script);
  check_tree_soundness(page.view->get_document());
  JSContext* ctx = page.ctx;
  JSValue global = JS_GetGlobalObject(ctx);
  JSValue made = JS_GetPropertyStr(ctx, global, "made");
  for (uint32_t i = 0; i < 5; ++i) {
    JSValue item = JS_GetPropertyUint32(ctx, made, i);
    if (html::node* n = qjs::node_of(ctx, item)) check_tree_soundness(n);
    JS_FreeValue(ctx, item);
  }
  JS_FreeValue(ctx, made);
  JS_FreeValue(ctx, global);
  JS_RunGC(JS_GetRuntime(ctx));
  return 0;
}
