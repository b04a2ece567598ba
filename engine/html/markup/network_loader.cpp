// The choice of a view's network loader (engine option 18). The loaders themselves live with
// the network clients; until they are built in, no choice yields a loader.
#include "html/markup/inet_client.h"

namespace html {

tool::handle<inet_client> make_network_loader(uint64_t) { return nullptr; }

}  // namespace html
