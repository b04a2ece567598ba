// The imaging factory's format converter.
#pragma once

#include "wincodec.h"

namespace wic {

// A new, uninitialised converter holding one reference.
IWICFormatConverter* create_format_converter();

}  // namespace wic
