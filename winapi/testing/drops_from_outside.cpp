// The testing API of drags that other programs bring to the process's windows.
#include "ole/offered_data.h"
#include "winapi_testing.h"

namespace winapi_testing {

IDataObject* offered_data(const std::vector<offered_format>& data) {
  std::vector<winapi::ole::offered_format> formats;
  for (const offered_format& f : data) formats.push_back({f.format, f.bytes});
  return winapi::ole::make_offered_data(std::move(formats));
}

std::vector<DWORD> drag_from_outside(const std::vector<offered_format>& data, const std::vector<POINT>& path,
                                     DWORD allowed, DWORD key_state, bool drop) {
  IDataObject* object = offered_data(data);
  std::vector<DWORD> effects = winapi::ole::drag_from_outside(object, path, allowed, key_state, drop);
  object->Release();
  return effects;
}

}  // namespace winapi_testing
