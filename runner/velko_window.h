// The runner's window as the program makes it: a main window with a caption, a resizable
// frame and a system menu, whose script object is the "velko" namespace.
#pragma once

#include "runner/window.h"

namespace trovex {

class velko final : public window {
public:
  explicit velko(bool debug);
  om::passport* asset_class_def() override;
};

}  // namespace trovex
