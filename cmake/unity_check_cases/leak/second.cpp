// Alone, the call converts to the global overload; after first.cpp it takes metric's instead.
#include "rounding.h"

double second_result() { return rounded(2); }
