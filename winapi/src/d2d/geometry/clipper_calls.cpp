// Clipper's members bound by their C++ symbol names, each taking the object first as members
// do; the object lives in storage of its own size and is made and unmade by the library's own
// constructor and destructor.
#include "d2d/geometry/clipper_calls.h"

#include <mutex>

#include "loader/lazy_library.h"

namespace winapi::d2d {
namespace {

struct clipper_members {
  void (*construct)(ClipperLib::Clipper*, int options);
  void (*destroy)(ClipperLib::Clipper*);
  bool (*add_paths)(ClipperLib::ClipperBase*, const ClipperLib::Paths&, ClipperLib::PolyType, bool closed);
  bool (*execute)(ClipperLib::Clipper*, ClipperLib::ClipType, ClipperLib::Paths& solution, ClipperLib::PolyFillType subject,
                  ClipperLib::PolyFillType clip);
};

const clipper_members* clipper_bound() {
  static std::once_flag once;
  static clipper_members members;
  static bool loaded = false;
  std::call_once(once, [] {
    const winapi::loader::lazy_symbol symbols[] = {
        {"_ZN10ClipperLib7ClipperC1Ei", reinterpret_cast<void**>(&members.construct)},
        {"_ZN10ClipperLib7ClipperD1Ev", reinterpret_cast<void**>(&members.destroy)},
        {"_ZN10ClipperLib11ClipperBase8AddPathsERKSt6vectorIS1_INS_8IntPointESaIS2_EESaIS4_EENS_8PolyTypeEb",
         reinterpret_cast<void**>(&members.add_paths)},
        {"_ZN10ClipperLib7Clipper7ExecuteENS_8ClipTypeERSt6vectorIS2_INS_8IntPointESaIS3_EESaIS5_EENS_12PolyFillTypeES9_",
         reinterpret_cast<void**>(&members.execute)},
    };
    loaded = winapi::loader::bind_library(VELKO_CLIPPER_LIBRARY, symbols, std::size(symbols));
  });
  return loaded ? &members : nullptr;
}

}  // namespace

// The checker of dynamic types would name Clipper's type information, which lives in the
// library that is not linked.
__attribute__((no_sanitize("vptr"))) bool clipper_execute(const ClipperLib::Paths& subject, const ClipperLib::Paths& clip,
                                                          ClipperLib::ClipType type, ClipperLib::PolyFillType subject_fill,
                                                          ClipperLib::PolyFillType clip_fill, ClipperLib::Paths& solution) {
  const clipper_members* calls = clipper_bound();
  if (!calls) return false;
  alignas(ClipperLib::Clipper) unsigned char storage[sizeof(ClipperLib::Clipper)];
  auto* clipper = reinterpret_cast<ClipperLib::Clipper*>(storage);
  try {
    calls->construct(clipper, 0);
  } catch (...) {
    return false;
  }
  bool done = false;
  try {
    ClipperLib::ClipperBase* inputs = clipper;
    calls->add_paths(inputs, subject, ClipperLib::ptSubject, true);
    calls->add_paths(inputs, clip, ClipperLib::ptClip, true);
    done = calls->execute(clipper, type, solution, subject_fill, clip_fill);
  } catch (...) {
  }
  calls->destroy(clipper);
  return done;
}

}  // namespace winapi::d2d
