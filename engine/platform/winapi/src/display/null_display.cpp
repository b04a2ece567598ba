// The null display: windows exist only as their backing images, which tests read through the
// testing API; nothing is shown, so any thread may own windows.
#include "display/displays.h"

namespace winapi::display {
namespace {

class null_display_impl final : public display {
 public:
  const char* name() const override { return "null"; }
};

}  // namespace

display& null_display() {
  static null_display_impl instance;
  return instance;
}

}  // namespace winapi::display
