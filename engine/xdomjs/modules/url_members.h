// The URL prototype's property list (url_members.cpp), for the class registration.
#pragma once

#include <span>

#include "quickjs.h"

namespace qjs {

std::span<const JSCFunctionListEntry> url_members();

}  // namespace qjs
