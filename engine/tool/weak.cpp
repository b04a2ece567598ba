// The contended path of a weak proxy's hold: another thread holds it for a moment.
#include "tool/weak.h"

#include <thread>

namespace tool::weak {

void proxy::yield_to_holder() { std::this_thread::yield(); }

}  // namespace tool::weak
