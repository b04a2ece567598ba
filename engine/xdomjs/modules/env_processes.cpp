// launch and exec. launch hands a document, folder or URL to the system shell; a remote document
// may have it open web and mail addresses only, with no parameters, as its links may. exec starts a program without
// waiting for it, with the script's arguments as its argument vector, each as it is: no quoting,
// so that an argument holding quotes or blanks arrives as one. Starting programs is the process
// feature of engine option 8, which remote documents never have: without it exec answers EACCES
// and starts nothing.
#include <crtprocess.h>

#include <cerrno>
#include <vector>

#include "html/dom/document_context.h"
#include "html/markup/url_origin.h"
#include "tool/os/os_info.h"
#include "tool/url/url.h"
#include "xdomjs/modules/env_exports.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/text_args.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs::env {

JSValue launch(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::ustring target = wide_text_arg(ctx, argc, argv, 0);
  if (target.is_empty()) return JS_FALSE;
  tool::ustring parameters;
  if (xcontext(ctx).is_remote_origin()) {
    if (!html::is_web_or_mail_address(tool::url(text_arg(ctx, argc, argv, 0).to_slice()))) return JS_FALSE;
  } else {
    parameters = wide_text_arg(ctx, argc, argv, 1);
  }
  return JS_NewBool(ctx, tool::shell_open(target.to_slice(), parameters.to_slice()));
}

JSValue exec(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  if (argc == 0) throw om::type_error("no executable name");
  if (!xcontext(ctx).is_feature_enabled(html::script_feature::processes)) return JS_NewInt32(ctx, EACCES);
  std::vector<tool::ustring> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(wide_text_arg(ctx, argc, argv, i));
  std::vector<const char16_t*> vector;
  for (const tool::ustring& a : arguments) vector.push_back(a.c_str());
  vector.push_back(nullptr);
  if (_wspawnvp(_P_NOWAIT, vector[0], vector.data()) == -1) return JS_NewInt32(ctx, errno);
  return JS_NewInt32(ctx, 0);
}

}  // namespace qjs::env
