// Binding Clipper on the first combination.
#include "d2d/geometry/clipper_calls.h"

#include <mutex>

#include "loader/lazy_library.h"

namespace winapi::d2d {

// The first call binds the library inside call_once, so threads arriving together wait for that
// one attempt and then read the same result. A failed attempt is kept as well: later calls answer
// null without trying again. A non-null result points at static storage and stays valid between
// calls.
const clipper_calls* clipper_bound() {
  static std::once_flag once;
  static clipper_calls calls;
  static bool loaded = false;
  std::call_once(once, [] {
    const winapi::loader::lazy_symbol symbols[] = {
        {"_ZN10ClipperLib7ClipperC1Ei", reinterpret_cast<void**>(&calls.construct)},
        {"_ZN10ClipperLib7ClipperD1Ev", reinterpret_cast<void**>(&calls.destroy)},
        {"_ZN10ClipperLib11ClipperBase8AddPathsERKSt6vectorIS1_INS_8IntPointESaIS2_EESaIS4_EENS_8PolyTypeEb",
         reinterpret_cast<void**>(&calls.add_paths)},
        {"_ZN10ClipperLib7Clipper7ExecuteENS_8ClipTypeERSt6vectorIS2_INS_8IntPointESaIS3_EESaIS5_EENS_12PolyFillTypeES9_",
         reinterpret_cast<void**>(&calls.execute)},
    };
    loaded = winapi::loader::bind_library(VELKO_CLIPPER_LIBRARY, symbols, std::size(symbols));
  });
  return loaded ? &calls : nullptr;
}

}  // namespace winapi::d2d
