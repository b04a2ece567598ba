// Standalone scripts: the host's loader is asked first (archives, "this:" URLs); local and
// "home:" URLs are read from disk.
#include "xdomjs/runtime/bootstrap_context.h"

#include "tool/os/mapped_file.h"
#include "tool/url/url.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/standalone_application.h"

namespace qjs {
namespace {

constexpr int32_t failed_script_exit_code = 1;

}  // namespace

bootstrap_context::bootstrap_context(resource_loader loader)
    : context(nullptr, nullptr, context_kind::standalone), loader_(std::move(loader)) {}

bool bootstrap_context::read_script(tool::chars url, tool::string& out) const {
  if (loader_)
    if (tool::bytes given = loader_(url); given.length) {
      out = tool::string(tool::chars(reinterpret_cast<const char*>(given.start), given.length));
      return true;
    }
  tool::url parsed(url);
  if (parsed.scheme != "home" && !parsed.is_local()) return false;
  tool::mm_file file;
  if (!file.open(tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(url.start), url.length)).to_slice(), false)) return false;
  out = tool::string(tool::chars(reinterpret_cast<const char*>(file.data), file.size));
  return true;
}

bool bootstrap_context::load_script_file(tool::chars url) {
  tool::string text;
  if (!read_script(url, text)) return false;
  try {
    eval_or_throw(text.to_slice(), tool::string(url).c_str(), JS_EVAL_TYPE_MODULE, 1);
  } catch (const exec_exception&) {
    report_exception();
  }
  return true;
}

tool::string bootstrap_context::load_module_file(tool::chars url) {
  tool::string text;
  if (read_script(url, text)) return text;
  JS_ThrowReferenceError(engine_context(), "could not load module filename '%s'", tool::string(url).c_str());
  return {};
}

// A script that failed (its error reported: a syntax error, a module that does not link, an
// uncaught exception) ends with 1, so that a shell tells it from one that went well; one whose
// message loop ran keeps the code it quit with. Rejections still waiting when the run ends are
// reported now: the jobs that could handle them will not run.
int32_t run_standalone_script(tool::chars url, const resource_loader& loader) {
  tool::handle<bootstrap_context> c(new bootstrap_context(loader));
  uint32_t loops_before = standalone_loops_run();
  c->load_script_file(url);
  runtime::current().rejections.report_now();
  bool failed = c->errors_reported > 0;
  c->release_script_state();
  return failed && standalone_loops_run() == loops_before ? failed_script_exit_code : standalone_exit_code();
}

}  // namespace qjs
