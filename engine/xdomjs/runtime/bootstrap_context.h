// The script context of a standalone script: no document, no view; scripts are read through
// the host's resource loader first, then from local files.
#pragma once

#include <functional>

#include "xdomjs/runtime/context.h"

namespace qjs {

// From URL text to the bytes the host has for it; empty when it has none.
using resource_loader = std::function<tool::bytes(tool::chars url)>;

class bootstrap_context : public context {
public:
  explicit bootstrap_context(resource_loader loader);

  bool is_standalone() const override { return true; }
  // Evaluates the script at the URL as a module; false when there are no bytes for it.
  bool load_script_file(tool::chars url) override;
  // Module files come the same way as the script, there being no view to load them.
  tool::string load_module_file(tool::chars url) override;

private:
  bool read_script(tool::chars url, tool::string& out) const;

  resource_loader loader_;
};

// Runs a standalone script and answers the process's exit code: 1 when it failed without running
// the message loop, else standalone_exit_code.
int32_t run_standalone_script(tool::chars url, const resource_loader& loader);

}  // namespace qjs
