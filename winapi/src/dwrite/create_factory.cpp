// DWriteCreateFactory, the export of "dwrite.dll": the factory answers IDWriteFactory and the
// colour-glyph IDWriteFactory4.
#include <atomic>

#include "dwrite/factory.h"
#include "dwrite/harfbuzz_calls.h"
#include "dwrite/system_fonts.h"
#include "dwrite_3.h"

namespace winapi::dwrite {
namespace {

std::atomic<bool> creation_fails{false};

}  // namespace

void fail_factory_creation(bool on) { creation_fails = on; }

}  // namespace winapi::dwrite

HRESULT WINAPI DWriteCreateFactory(DWRITE_FACTORY_TYPE type, REFIID interface_id, IUnknown** factory) {
  if (!factory) return E_INVALIDARG;
  *factory = nullptr;
  if (type != DWRITE_FACTORY_TYPE_SHARED && type != DWRITE_FACTORY_TYPE_ISOLATED) return E_INVALIDARG;
  if (winapi::dwrite::creation_fails) return E_FAIL;
  // The system collection is the first thing a program asks of its factory, and shaping comes
  // only with its first text: fontconfig reads the system's fonts while HarfBuzz loads, and both
  // while the program goes on.
  winapi::dwrite::start_reading_system_fonts();
  winapi::dwrite::start_binding_harfbuzz();
  IDWriteFactory* made = winapi::dwrite::create_factory(type);
  HRESULT hr = made->QueryInterface(interface_id, reinterpret_cast<void**>(factory));
  made->Release();
  return hr;
}
