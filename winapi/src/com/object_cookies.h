// Objects handed from a window's thread to a client as an LRESULT: the cookie holds one
// reference until the client takes the object, once.
#pragma once

#include "unknwn.h"
#include "windef.h"

namespace com {

// A positive cookie; the store adds a reference.
LRESULT keep_for_client(IUnknown* object);
// The object with the reference the store held; null for an unknown or taken cookie.
IUnknown* take_for_client(LRESULT cookie);

}  // namespace com
