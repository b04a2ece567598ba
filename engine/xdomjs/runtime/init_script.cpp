// The initialisation script's text under a lock: hosts set it on their threads while views
// read it on theirs.
#include "xdomjs/runtime/init_script.h"

#include "tool/lock.h"
#include "tool/startup.h"

namespace qjs {
namespace {

struct init_script_store {
  tool::mutex lock;
  tool::string text;
};

constinit tool::startup::slot<init_script_store> store;

}  // namespace

void build_init_script() { store.build(); }

void release_init_script() { store.release(); }

tool::string init_script() {
  if (!store.is_built()) return tool::string();
  tool::auto_lock guard(store.get().lock);
  return store.get().text;
}

void set_init_script(const char* text) {
  if (!store.is_built()) return;
  tool::string copy(text ? text : "");
  tool::auto_lock guard(store.get().lock);
  store.get().text = copy;
}

}  // namespace qjs
