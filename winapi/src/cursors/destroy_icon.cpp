// DestroyCursor and DestroyIcon: one handle space, so each destroys either kind.
#include "cursors/icon_handles.h"
#include "winuser.h"

BOOL DestroyCursor(HCURSOR cursor) { return winapi::remove_icon(cursor); }

BOOL DestroyIcon(HICON icon) { return winapi::remove_icon(icon); }
