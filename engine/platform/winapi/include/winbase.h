// Small kernel helpers.
#pragma once

#include "windef.h"

// a * b / c rounded half away from zero; -1 when c is 0 or the result overflows.
int MulDiv(int number, int numerator, int denominator);

// Case-insensitive comparison of ANSI (UTF-8) text in the user's locale: <0, 0 or >0.
int lstrcmpiA(LPCSTR string1, LPCSTR string2);

// Local memory: blocks the system hands out (CommandLineToArgvW's array) are freed here.
typedef HANDLE HLOCAL;
// NULL on success.
HLOCAL LocalFree(HLOCAL memory);
