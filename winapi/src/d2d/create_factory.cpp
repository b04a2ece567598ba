// D2D1CreateFactory, the export of "d2d1.dll": a factory answering ID2D1Factory, 1 and 2.
#include <atomic>

#include "d2d/factory.h"

namespace winapi::d2d {
namespace {

// Implements the exported factory constructor: arguments are checked, a switch shared by the whole
// process can force E_FAIL, and otherwise a new factory is asked for the requested interface.
std::atomic<bool> creation_fails{false};

}  // namespace

void fail_factory_creation(bool on) { creation_fails = on; }

}  // namespace winapi::d2d

HRESULT WINAPI D2D1CreateFactory(D2D1_FACTORY_TYPE type, REFIID interface_id, const D2D1_FACTORY_OPTIONS* options,
                                 void** factory) {
  if (!factory) return E_INVALIDARG;
  *factory = nullptr;
  if (type != D2D1_FACTORY_TYPE_SINGLE_THREADED && type != D2D1_FACTORY_TYPE_MULTI_THREADED) return E_INVALIDARG;
  if (options && (options->debugLevel < D2D1_DEBUG_LEVEL_NONE || options->debugLevel > D2D1_DEBUG_LEVEL_INFORMATION))
    return E_INVALIDARG;
  if (winapi::d2d::creation_fails) return E_FAIL;
  ID2D1Factory2* made = winapi::d2d::create_factory();
  HRESULT hr = made->QueryInterface(interface_id, factory);
  // Drops the creation reference, leaving the caller's from QueryInterface as the one handed out;
  // if the query failed, nothing is handed out.
  made->Release();
  return hr;
}
