// A namespace whose overload matches an int exactly.
#pragma once

namespace metric {
inline int rounded(int value) { return value; }
}  // namespace metric
