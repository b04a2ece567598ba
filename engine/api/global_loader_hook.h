// The application-wide resource hook: a function of the host that may answer any URL with its
// bytes. Views ask it after their own sources and before the network; code that loads without
// a window asks it too.
#pragma once

#include <cstdint>
#include <functional>

#include "tool/containers/array.h"
#include "tool/text/slice.h"

namespace engine_api {

// Fills out with the bytes of the URL; leaving out empty lets the other sources answer.
using loader_hook = std::function<void(tool::chars url, tool::array<uint8_t>& out)>;

// Installs the hook in place of the previous one; an empty function removes it.
void set_global_loader_hook(loader_hook hook);
// Asks the installed hook (out is emptied first); false when none is installed.
bool call_global_loader_hook(tool::chars url, tool::array<uint8_t>& out);

// The start-up registration that keeps the hook (empty until the host sets one).
void build_global_loader_hook();
void release_global_loader_hook();

}  // namespace engine_api
