// Names that the sources below see through an include or a using-directive.
#pragma once

inline int text_of(int n) { return n; }

namespace fixture {
inline int tree() { return 0; }
}  // namespace fixture
