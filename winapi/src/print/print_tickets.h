// The virtual printer's print tickets: the XML text of a page set-up (paper, orientation and
// resolution), in namespaces of the layer's own.
#pragma once

#include <string>

#include "print/devmode.h"

namespace winapi::print {

std::string ticket_of(const page_setup& setup);

}  // namespace winapi::print
