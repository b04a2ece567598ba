// The global overload that a call with an int reaches only by conversion.
#pragma once

inline double rounded(double value) { return value + 0.5; }
