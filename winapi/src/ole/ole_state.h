// Whether OLE is initialised on the calling thread (OleInitialize not yet matched).
#pragma once

namespace winapi {

bool ole_initialized();

}  // namespace winapi
