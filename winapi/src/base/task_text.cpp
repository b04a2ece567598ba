// Copying text into task memory.
#include "base/task_text.h"

#include <algorithm>

#include "ole.h"

namespace winapi {

LPWSTR task_text(std::u16string_view text) {
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(WCHAR)));
  if (!copy) return nullptr;
  std::copy(text.begin(), text.end(), copy);
  copy[text.size()] = 0;
  return copy;
}

}  // namespace winapi
