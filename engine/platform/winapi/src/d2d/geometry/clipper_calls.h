// Clipper's members that combining geometries calls, bound by the first combination: Clipper is
// a C++ library, and loading it at start would bring the shared C++ runtime, whose relocation
// costs a start more than the runner's own work. Its functions are bound by their C++ symbol
// names, each taking the object first as members do.
#pragma once

#include <polyclipping/clipper.hpp>

namespace winapi::d2d {

struct clipper_calls {
  void (*construct)(ClipperLib::Clipper*, int options);
  void (*destroy)(ClipperLib::Clipper*);
  bool (*add_paths)(ClipperLib::ClipperBase*, const ClipperLib::Paths&, ClipperLib::PolyType, bool closed);
  bool (*execute)(ClipperLib::Clipper*, ClipperLib::ClipType, ClipperLib::Paths& solution, ClipperLib::PolyFillType subject,
                  ClipperLib::PolyFillType clip);
};

// Binds Clipper once; null when it cannot be loaded, and geometries do not combine then.
const clipper_calls* clipper_bound();

}  // namespace winapi::d2d
