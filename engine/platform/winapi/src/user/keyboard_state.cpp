// The keyboard state of an idle US keyboard: no key is down or toggled and no input method
// runs, until the input phase brings keys.
#include <cstring>

#include "imm.h"
#include "winuser.h"

SHORT GetKeyState(int) { return 0; }
SHORT GetAsyncKeyState(int) { return 0; }

BOOL GetKeyboardState(BYTE* state) {
  if (!state) return FALSE;
  std::memset(state, 0, 256);
  return TRUE;
}

// English (United States), device and language 0x0409.
HKL GetKeyboardLayout(DWORD) { return reinterpret_cast<HKL>(uintptr_t(0x04090409)); }

BOOL ImmIsIME(HKL) { return FALSE; }
