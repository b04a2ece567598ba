// The script class "Audio": a sound loaded whole by the static "load" (a local file mapped, any
// other URL through the view's requests), played once through the default output device with
// "play", "pause", "resume" and "stop", its "progress" and "volume" read and set.
#pragma once

#include "quickjs.h"

namespace qjs {

// Registers the class in a document context: its prototype, and the constructor "Audio"
// (length 2, making nothing) with "load", defined on the global object configurable only.
void register_audio_class(JSContext* ctx);

}  // namespace qjs
