// The imaging factory's stream over memory.
#pragma once

#include "wincodec.h"

namespace wic {

// A new, uninitialised stream holding one reference.
IWICStream* create_memory_stream();

}  // namespace wic
