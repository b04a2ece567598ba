// The Element member "xcall": a method of the element's controls called by name, with the
// further arguments as values.
#include <vector>

#include "html/behaviors/ctl.h"
#include "html/view/view.h"
#include "xdomjs/element_members.h"
#include "xdomjs/om_error.h"
#include "xdomjs/value_conversion.h"

namespace qjs::element_member {

JSValue xcall(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  std::vector<tool::value> args;
  for (int i = 1; i < argc; ++i) args.push_back(js_to_value(ctx, argv[i]));
  tool::string name = argc > 0 ? js_to_string(ctx, argv[0]) : tool::string();
  html::element* e = element_this(ctx, self);
  html::method_params call;
  call.call_kind = html::method_params::by_name;
  call.name = name;
  call.arguments = tool::slice<tool::value>(args.data(), args.size());
  if (!e->call_behavior_method(e->get_document_view(), call))
    throw om::type_error(std::string("unknown name '") + name.c_str() + "'");
  return value_to_js(ctx, std::move(call.result));
}

}  // namespace qjs::element_member
