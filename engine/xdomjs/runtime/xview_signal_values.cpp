// Element values given as signals: the element is bound to the signal (it shows each new value
// of the signal from then on) and shows the signal's current value now.
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/signal.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xview.h"

namespace qjs {
namespace {

signal* signal_in(const tool::value& val) {
  if (val.type() != tool::value::t_resource) return nullptr;
  tool::resource* r = val.get_resource();
  return r && r->is_of_type(signal::type_tag()) ? static_cast<signal*>(r) : nullptr;
}

}  // namespace

bool xview::set_control_value(html::element* e, const tool::value& val) {
  signal* s = e ? signal_in(val) : nullptr;
  context* c = s ? context_of(e->get_owner_document()) : nullptr;
  if (!c || !c->engine_context()) return html::view::set_control_value(e, val);
  tool::handle<signal> keep(s);
  tool::handle<context> keep_context(c);
  s->add_value_element(e);
  hvalue current = s->get_value(*c);
  return html::view::set_control_value(e, js_to_value(c->engine_context(), current.get()));
}

}  // namespace qjs
