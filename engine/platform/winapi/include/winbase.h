// Small kernel helpers.
#pragma once

#include "windef.h"

// a * b / c rounded half away from zero; -1 when c is 0 or the result overflows.
int MulDiv(int number, int numerator, int denominator);
