// FormatMessageW from the system's message table: the English texts that Windows gives for
// the error codes this layer sets (its System Error Codes), one line each, which the system
// ends with CR LF. Inserts ("%1") stay as written under FORMAT_MESSAGE_IGNORE_INSERTS; a text
// holding one cannot be formatted without arguments, which the layer takes none of.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/last_error.h"
#include "kernel/local_memory.h"
#include "resourceapi.h"
#include "winbase.h"
#include "winerror.h"

namespace {

// Turns an error code into its text by a lookup in a constant table, then delivers it either into
// the caller's buffer or into a block it allocates. FormatMessageW checks the flags, the language,
// the code and the inserts in that order, and the first check that fails decides the last error.
// Nothing is written to the caller's memory until all checks, the size check included, have
// passed. The table is constant and no other state is kept, so calls do not affect each other.
struct system_message {
  DWORD code;
  const char16_t* text;
};

// Texts are stored without their line ending, which FormatMessageW adds when asked. Lookup goes
// from the top, so order matters only if a code is listed twice, when the first entry wins. A
// percent sign in a text makes it fail unless the caller ignores inserts.
constexpr system_message system_messages[] = {
    {ERROR_SUCCESS, u"The operation completed successfully."},
    {ERROR_FILE_NOT_FOUND, u"The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, u"The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, u"The system cannot open the file."},
    {ERROR_ACCESS_DENIED, u"Access is denied."},
    {ERROR_INVALID_HANDLE, u"The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, u"Not enough memory resources are available to process this command."},
    {ERROR_BAD_FORMAT, u"An attempt was made to load a program with an incorrect format."},
    {ERROR_NOT_SAME_DEVICE, u"The system cannot move the file to a different disk drive."},
    {ERROR_NO_MORE_FILES, u"There are no more files."},
    {ERROR_WRITE_PROTECT, u"The media is write protected."},
    {ERROR_GEN_FAILURE, u"A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION, u"The process cannot access the file because it is being used by another process."},
    {ERROR_HANDLE_EOF, u"Reached the end of the file."},
    {ERROR_NOT_SUPPORTED, u"The request is not supported."},
    {ERROR_INVALID_PARAMETER, u"The parameter is incorrect."},
    {ERROR_BROKEN_PIPE, u"The pipe has been ended."},
    {ERROR_BUFFER_OVERFLOW, u"The file name is too long."},
    {ERROR_DISK_FULL, u"There is not enough space on the disk."},
    {ERROR_INSUFFICIENT_BUFFER, u"The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, u"The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_MOD_NOT_FOUND, u"The specified module could not be found."},
    {ERROR_PROC_NOT_FOUND, u"The specified procedure could not be found."},
    {ERROR_NEGATIVE_SEEK, u"An attempt was made to move the file pointer before the beginning of the file."},
    {ERROR_DIR_NOT_EMPTY, u"The directory is not empty."},
    {ERROR_BAD_ARGUMENTS, u"One or more arguments are not correct."},
    {ERROR_BUSY, u"The requested resource is in use."},
    {ERROR_ALREADY_EXISTS, u"Cannot create a file when that file already exists."},
    {ERROR_BAD_EXE_FORMAT, u"%1 is not a valid Win32 application."},
    {ERROR_ENVVAR_NOT_FOUND, u"The system could not find the environment option that was entered."},
    {ERROR_FILENAME_EXCED_RANGE, u"The filename or extension is too long."},
    {ERROR_MORE_DATA, u"More data is available."},
    {ERROR_NO_MORE_ITEMS, u"No more data is available."},
    {ERROR_TOO_MANY_POSTS, u"Too many posts were made to a semaphore."},
    {ERROR_MR_MID_NOT_FOUND, u"The system cannot find message text for message number 0x%1 in the message file for %2."},
    {ERROR_INVALID_ADDRESS, u"Attempt to access invalid address."},
    {ERROR_OPERATION_ABORTED, u"The I/O operation has been aborted because of either a thread exit or an application request."},
    {ERROR_INVALID_FLAGS, u"Invalid flags."},
    {ERROR_FILE_INVALID, u"The volume for a file has been externally altered so that the opened file is no longer valid."},
    {ERROR_NO_UNICODE_TRANSLATION, u"No mapping for the Unicode character exists in the target multi-byte code page."},
    {ERROR_IO_DEVICE, u"The request could not be performed because of an I/O device error."},
    {ERROR_MAPPED_ALIGNMENT, u"The base address or the file offset specified does not have the proper alignment."},
    {ERROR_OLD_WIN_VERSION, u"The specified program requires a newer version of Windows."},
    {ERROR_NO_ASSOCIATION, u"No application is associated with the specified file for this operation."},
    {ERROR_CANCELLED, u"The operation was canceled by the user."},
    {ERROR_INVALID_WINDOW_HANDLE, u"Invalid window handle."},
    {ERROR_INVALID_MENU_HANDLE, u"Invalid menu handle."},
    {ERROR_INVALID_CURSOR_HANDLE, u"Invalid cursor handle."},
    {ERROR_INVALID_HOOK_HANDLE, u"Invalid hook handle."},
    {ERROR_TLW_WITH_WSCHILD, u"Cannot create a top-level child window."},
    {ERROR_CANNOT_FIND_WND_CLASS, u"Cannot find window class."},
    {ERROR_WINDOW_OF_OTHER_THREAD, u"Invalid window; it belongs to other thread."},
    {ERROR_HOTKEY_ALREADY_REGISTERED, u"Hot key is already registered."},
    {ERROR_CLASS_ALREADY_EXISTS, u"Class already exists."},
    {ERROR_CLASS_DOES_NOT_EXIST, u"Class does not exist."},
    {ERROR_CLASS_HAS_WINDOWS, u"Class still has open windows."},
    {ERROR_INVALID_INDEX, u"Invalid index."},
    {ERROR_CLIPBOARD_NOT_OPEN, u"Thread does not have a clipboard open."},
    {ERROR_HOTKEY_NOT_REGISTERED, u"Hot key is not registered."},
    {ERROR_INVALID_HOOK_FILTER, u"Invalid hook procedure type."},
    {ERROR_INVALID_FILTER_PROC, u"Invalid hook procedure."},
    {ERROR_GLOBAL_ONLY_HOOK, u"This hook procedure can only be set globally."},
    {ERROR_INVALID_THREAD_ID, u"Invalid thread identifier."},
    {ERROR_NO_SCROLLBARS, u"The window does not have scroll bars."},
    {ERROR_TIMEOUT, u"This operation returned because the timeout period expired."},
    {ERROR_INVALID_MONITOR_HANDLE, u"Invalid monitor handle."},
    {ERROR_INVALID_USER_BUFFER, u"The supplied user buffer is not valid for the requested operation."},
    {ERROR_RESOURCE_DATA_NOT_FOUND, u"The specified image file did not contain a resource section."},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, u"The specified resource type cannot be found in the image file."},
    {ERROR_RESOURCE_NAME_NOT_FOUND, u"The specified resource name cannot be found in the image file."},
    {ERROR_CANT_RESOLVE_FILENAME, u"The name of the file cannot be resolved by the system."},
    {ERROR_RESOURCE_LANG_NOT_FOUND, u"The specified resource language ID cannot be found in the image file."},
};

// The result points at a string literal, so it stays valid for the life of the program and must
// not be freed. Null means that the code has no entry; ERROR_SUCCESS does have one.
const char16_t* system_message_text(DWORD code) {
  for (const system_message& m : system_messages)
    if (m.code == code) return m.text;
  return nullptr;
}

// The table is English: the neutral language (the user's default) and English ones find it.
bool language_has_texts(DWORD language) {
  // The primary language is the low ten bits of the identifier, so the sublanguage plays no part:
  // 0x0409 and 0x0809 both reduce to 9, English, while 0x0407 reduces to 7 and is refused. An
  // identifier of 0 is neutral and passes.
  WORD primary = PRIMARYLANGID(language);
  return primary == LANG_NEUTRAL || primary == LANG_ENGLISH;
}

// Any percent sign counts as an insert, with no look at what follows it.
bool has_insert(const std::u16string& text) { return text.find(u'%') != std::u16string::npos; }

}  // namespace

// The returned length leaves out the terminator, and 0 means failure. The unnamed source and
// argument parameters are not used.
DWORD FormatMessageW(DWORD flags, LPCVOID, DWORD message_id, DWORD language_id, LPWSTR buffer, DWORD size, va_list*) {
  // The system table is the one source here, so a call must ask for it and must not also offer a
  // string of its own. The buffer is needed in both modes, since with
  // FORMAT_MESSAGE_ALLOCATE_BUFFER it is where the new pointer goes.
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || (flags & FORMAT_MESSAGE_FROM_STRING) || !buffer)
    return winapi::fail(ERROR_INVALID_PARAMETER, DWORD(0));
  if (!language_has_texts(language_id)) return winapi::fail(ERROR_RESOURCE_LANG_NOT_FOUND, DWORD(0));
  const char16_t* found = system_message_text(message_id);
  if (!found) return winapi::fail(ERROR_MR_MID_NOT_FOUND, DWORD(0));
  std::u16string text(found);
  // With FORMAT_MESSAGE_IGNORE_INSERTS, ERROR_BAD_EXE_FORMAT comes out with its "%1" in place;
  // without the flag the same call fails.
  if (has_insert(text) && !(flags & FORMAT_MESSAGE_IGNORE_INSERTS)) return winapi::fail(ERROR_INVALID_PARAMETER, DWORD(0));
  // Width 0 keeps the message's line break; any other width the layer treats as the mask,
  // which leaves line breaks out.
  if ((flags & FORMAT_MESSAGE_MAX_WIDTH_MASK) == 0) text += u"\r\n";
  // Counted in characters after the line break is added, plus one for the terminator. "Access is
  // denied." has 17 characters, 19 with CR LF, so 20 are needed; under a nonzero width 18 are
  // enough.
  size_t needed = text.size() + 1;
  WCHAR* out = buffer;
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    // Here size is a minimum for the allocation, not a limit: with 20 characters needed, a size of
    // 64 allocates 64 and a size of 0 allocates 20. The block comes from local_allocate, so the
    // caller owns it and gives it back with LocalFree.
    out = static_cast<WCHAR*>(winapi::local_allocate(std::max<size_t>(needed, size) * sizeof(WCHAR)));
    // Leaving here keeps the caller's pointer untouched. Past this point, buffer is treated as the
    // address of a WCHAR pointer, not as text.
    if (!out) return winapi::fail(ERROR_NOT_ENOUGH_MEMORY, DWORD(0));
    *reinterpret_cast<WCHAR**>(buffer) = out;
  } else if (size < needed) {
    // The text is never cut short: a size of 19 for a need of 20 fails with the buffer unchanged.
    return winapi::fail(ERROR_INSUFFICIENT_BUFFER, DWORD(0));
  }
  std::copy(text.begin(), text.end(), out);
  // The copy brings no terminator with it; needed reserved this last place.
  out[text.size()] = u'\0';
  return DWORD(text.size());
}
