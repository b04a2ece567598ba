// Shell file information: the system image lists and the index of a file's icon in them.
// Icons come from the installed icon themes by the file's MIME type (shared-mime-info), with a
// built-in generic document as the fallback.
#pragma once

#include "windef.h"
#include "winuser.h"

typedef struct _SHFILEINFOW {
  HICON hIcon;
  int iIcon;
  DWORD dwAttributes;
  WCHAR szDisplayName[MAX_PATH];
  WCHAR szTypeName[80];
} SHFILEINFOW;

#define SHGFI_LARGEICON 0x000000000
#define SHGFI_SMALLICON 0x000000001
#define SHGFI_USEFILEATTRIBUTES 0x000000010
#define SHGFI_SYSICONINDEX 0x000004000

// Only the system icon index is answered (SHGFI_SYSICONINDEX, with SHGFI_SMALLICON and
// SHGFI_USEFILEATTRIBUTES): the result is the system image list (small or large), 0 on failure.
// Without SHGFI_USEFILEATTRIBUTES the file must exist.
DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD attributes, SHFILEINFOW* info, UINT info_size, UINT flags);

#define SHIL_LARGE 0
#define SHIL_SMALL 1
#define SHIL_EXTRALARGE 2
#define SHIL_SYSSMALL 3
#define SHIL_JUMBO 4

// The system image list of a size code, as IID_IImageList; exported by shell32 as ordinal 727.
HRESULT SHGetImageList(int image_list, REFIID interface_id, void** object);

// Splits a command line by the documented rules: white space separates arguments outside
// quotes; 2n backslashes before a quote give n backslashes and the quote opens or closes a
// quoted part; 2n+1 give n and a literal quote; backslashes before anything else stay; in a
// quoted part "" gives a literal quote and ends the part. The program name (the first
// argument) runs to the first blank, or is the quoted text, with no escapes. An empty line
// gives the program's own path. One block, freed with LocalFree.
LPWSTR* CommandLineToArgvW(LPCWSTR command_line, int* count);

// The notification area: one icon per window and identifier, kept in-process (testing reads
// them, clicks them and restarts the taskbar, which drops every icon and broadcasts the
// registered "TaskbarCreated" message to the top-level windows).
typedef struct _NOTIFYICONDATAW {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  WCHAR szTip[128];
  DWORD dwState;
  DWORD dwStateMask;
  WCHAR szInfo[256];
  UINT uTimeout;
  WCHAR szInfoTitle[64];
  DWORD dwInfoFlags;
  GUID guidItem;
  HICON hBalloonIcon;
} NOTIFYICONDATAW;

typedef struct _NOTIFYICONIDENTIFIER {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  GUID guidItem;
} NOTIFYICONIDENTIFIER;

#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002
#define NIF_MESSAGE 0x00000001
#define NIF_ICON 0x00000002
#define NIF_TIP 0x00000004

// NIM_ADD fails for an icon that exists, NIM_MODIFY and NIM_DELETE for one that does not.
BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data);
// The icon's place in the notification area (screen coordinates); E_FAIL for no such icon.
HRESULT Shell_NotifyIconGetRect(const NOTIFYICONIDENTIFIER* identifier, RECT* icon_location);

// Lists of dropped files: a DROPFILES header in global memory, the names from pFiles on, each
// ended by a zero, the list by an empty name.
DECLARE_HANDLE(HDROP);
typedef struct _DROPFILES {
  DWORD pFiles;
  POINT pt;
  BOOL fNC;
  BOOL fWide;
} DROPFILES, *LPDROPFILES;
// 0xFFFFFFFF counts the names; with no buffer, the length of name `file`; otherwise copies at
// most size - 1 characters and a zero, answering how many were copied. The list is read
// within its block only: a name that runs to the end of the block without its zero ends the
// list.
UINT DragQueryFileW(HDROP drop, UINT file, LPWSTR buffer, UINT size);
