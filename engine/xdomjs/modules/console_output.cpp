// Where console lines go: the context's view (whose sink may take them first), else the view
// current on the thread, else the process's debug channel.
#include "html/view/current_view.h"
#include "tool/debug_output.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

void output_without_view(int source, int severity, tool::wchars text) {
  if (html::view* v = html::current_view())
    v->debug_output(source, severity, text);
  else
    tool::debug_output_text(unsigned(source), unsigned(severity), text);
}

}  // namespace

bool xcontext::console_output(int severity, js_args args) {
  tool::ustring text;
  if (!args.empty() && JS_IsString(args[0])) {
    format_console_text(text, js_to_wstring(ctx_, args[0]).to_slice(), args.subspan(1));
  } else {
    for (size_t i = 0; i < args.size(); ++i) {
      if (i) text.append(u' ');
      text.append(js_to_wstring(ctx_, args[i]));
    }
  }
  text.append(u'\n');
  if (html::view* v = get_view())
    v->debug_output(source_script, severity, text.to_slice());
  else
    output_without_view(source_script, severity, text.to_slice());
  return true;
}

void xcontext::output_direct(int source, int severity, tool::wchars text) {
  if (html::view* v = get_view())
    v->debug_output_direct(source, severity, text);
  else
    output_without_view(source, severity, text);
}

}  // namespace qjs
