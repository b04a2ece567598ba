// The name of an atom of the calling thread's script runtime, handed to a host receiver.
#include "api/value_entries.h"
#include "xdomjs/runtime/runtime.h"

namespace engine_api {

int32_t atom_name_to_callback(uint64_t atom, trovex_narrow_receiver receiver, void* tag) {
  if (atom == 0 || atom > UINT32_MAX) return 0;
  tool::string name = qjs::runtime::current().atom_name(uint32_t(atom));
  if (receiver) receiver(name.c_str(), uint32_t(name.length()), tag);
  return 1;
}

}  // namespace engine_api
