// The hook is copied out under the global lock and called outside it, so a hook may load
// other resources, and the host may replace it while views on other threads call it.
#include "api/global_loader_hook.h"

#include "tool/global_lock.h"
#include "tool/lock.h"
#include "tool/startup.h"

namespace engine_api {
namespace {

constinit tool::startup::slot<loader_hook> installed_hook;

}  // namespace

void build_global_loader_hook() { installed_hook.build(); }
void release_global_loader_hook() { installed_hook.release(); }

void set_global_loader_hook(loader_hook hook) {
  tool::auto_lock guard(tool::global_lock());
  if (installed_hook.is_built()) installed_hook.get() = std::move(hook);
}

bool call_global_loader_hook(tool::chars url, tool::array<uint8_t>& out) {
  out.clear();
  loader_hook hook;
  {
    tool::auto_lock guard(tool::global_lock());
    if (!installed_hook.is_built() || !installed_hook.get()) return false;
    hook = installed_hook.get();
  }
  hook(url, out);
  return true;
}

}  // namespace engine_api
