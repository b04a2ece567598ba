// The request table: the 28 entries by which a host reads a resource request the engine
// handed it and answers it (trovex_request.h). They work on the request itself, on the
// calling thread; completing posts the completion to the view's thread.
#pragma once

#include "api/trovex_api.h"

namespace engine_api {

// The table, made once; the same pointer for every caller.
const trovex_request_api* request_function_table();

}  // namespace engine_api
