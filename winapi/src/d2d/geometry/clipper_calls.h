// Clipper, opened by the first geometry combination: Clipper is a C++ library, and loading it
// at start would bring the shared C++ runtime, whose relocation costs a start more than the
// runner's own work.
#pragma once

#include <polyclipping/clipper.hpp>

namespace winapi::d2d {

// One Clipper operation of the subject and clip paths into the solution; false when Clipper
// cannot be loaded or the operation fails.
bool clipper_execute(const ClipperLib::Paths& subject, const ClipperLib::Paths& clip, ClipperLib::ClipType type,
                     ClipperLib::PolyFillType subject_fill, ClipperLib::PolyFillType clip_fill,
                     ClipperLib::Paths& solution);

}  // namespace winapi::d2d
