// Test control of the substitute layer: the reported version, the debug-output sink, recorded
// shell requests, hidden exports of the virtual modules, the user's default locale and the
// screen's resolution, the clock, and failures of the graphics interfaces and their fonts.
// Linking this library also stops shell requests from starting real programs.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "imm.h"
#include "windef.h"
#include "wingdi.h"
#include "winuser.h"

struct IDWriteFontFace;
struct IRawElementProviderSimple;
struct IDataObject;

namespace winapi_testing {

// The version VerifyVersionInfoW reports; reset_version returns to 10.0 build 19045.
void set_version(DWORD major, DWORD minor, DWORD build, WORD service_pack_major = 0);
void reset_version();

// Everything written with OutputDebugString since the last clear.
std::u16string debug_output();
void clear_debug_output();

struct shell_request {
  std::u16string verb, file, parameters, directory;
  int show = 0;
};
std::vector<shell_request> shell_requests();
void clear_shell_requests();

// Makes a function of a virtual module ("kernel32.dll", "LocaleNameToLCID") missing, and
// brings it back.
void hide_export(const std::string& library, const std::string& function);
void unhide_export(const std::string& library, const std::string& function);

// Replaces the user's (and the system's) default locale; 0 returns to the environment's.
void set_user_default_lcid(LCID lcid);

// The pixels per inch the screen's device context reports (96 by default; 0 is allowed, as a
// device that reports nothing).
void set_screen_dpi(int x, int y);

// The monotonic clock (tick counts, the performance counter and everything timed by them):
// stopped by use_manual_clock(true), then moved only by advance_clock; false returns to the
// real clock without running backwards.
void use_manual_clock(bool on);
void advance_clock(DWORD milliseconds);
// The wall clock (GetSystemTime, GetSystemTimeAsFileTime, GetLocalTime and the zone rules in
// force now): set to a UTC moment, it runs on with the monotonic clock, so under the manual
// clock it moves only by advance_clock; reset_wall_clock returns to the real time.
void set_wall_clock(const SYSTEMTIME& utc);  // fields outside their ranges change nothing
void reset_wall_clock();
// Puts a time zone named by its identifier ("Europe/Berlin") in force for every local-time
// query; "" returns to the environment's. False for a name the zone data does not know.
bool set_time_zone(const std::string& zone);
// Whether every playing media stream has presented what the clock has reached and waits for a
// later time (what a headless snapshot waits for).
bool media_caught_up();

// ---- The window manager ----

// A window's pixels: 32-bit premultiplied BGRA words (0xAARRGGBB), rows top-down.
struct window_pixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
// The window's backing image (client-sized), alone or with its visible children composed in
// as the display shows it.
window_pixels backing_image(HWND hwnd);
window_pixels composed_image(HWND hwnd);

// Presents a client-sized frame (rows of `width` words) into the window's backing image the
// way a window render target does; `area` (client coordinates) limits the copy.
bool present_frame(HWND hwnd, const std::vector<uint32_t>& frame, int width, int height, const RECT* area = nullptr);

// Where GetCursorPos says the cursor is (the centre of the primary monitor at first).
void set_cursor_pos(POINT p);

// Adds a monitor (its area and work area, in virtual-screen coordinates, and the resolution
// GetDpiForMonitor reports, 0 allowed); reset_monitors goes back to the one primary 1920 x 1080
// monitor at 96. A top-level window moved onto a monitor of another resolution gets
// WM_DPICHANGED.
HMONITOR add_monitor(RECT area, RECT work, UINT dpi = 96);
void reset_monitors();
// The primary monitor's work area (SPI_GETWORKAREA); empty ones are allowed.
void set_primary_work_area(RECT work);
// What the screen shows over the monitor's area, as BitBlt from GetDC(NULL) reads it: the
// visible top-level windows composed by z-order, layered ones blended by their alpha. Empty for
// a handle that is no monitor.
window_pixels screen_image(HMONITOR monitor);
// What the desktop window manager was told of a window: its attributes, the frame extended
// into its client area (left, right, top, bottom) and the accent state of its composition
// attribute with the number of times it was set.
struct dwm_window {
  DWORD nc_rendering = 0, dark_mode = 0, corners = 0, backdrop = 0;
  int margins[4]{};
  DWORD accent = 0;
  int accent_calls = 0;
};
dwm_window dwm_window_state(HWND hwnd);

// The screen's size in millimetres that GetDeviceCaps(HORZSIZE, VERTSIZE) reports (0 allowed);
// negative returns to the size of the primary monitor at the screen's resolution.
void set_screen_millimetres(int width, int height);

// Message boxes shown since the last clear, and the answers the next ones give (IDOK when
// none is scripted).
struct message_box {
  HWND owner;
  std::u16string text, caption;
  UINT type;
};
std::vector<message_box> message_boxes();
void clear_message_boxes();
void script_message_box_answer(int answer);
// File and folder dialogs shown since the last clear (kind "open", "save", "folder" for the
// item dialog picking a folder, "browse" for the older folder browser), and the answers the
// next ones give: the paths chosen, none for a cancel. Without a scripted answer a dialog is
// cancelled at once unless a display shows the desktop's chooser.
struct file_dialog {
  HWND owner;
  std::string kind;
  DWORD flags;
  std::u16string title;
  std::vector<std::pair<std::u16string, std::u16string>> filters;  // description, patterns
  std::u16string folder, file_name, extension;
};
std::vector<file_dialog> file_dialogs();
void clear_file_dialogs();
void script_file_dialog_answer(std::vector<std::u16string> paths);
// MessageBeep calls since the last clear: how many asked for the sound of that type (every
// type counts, 0xFFFFFFFF the simple beep included).
int beep_count(UINT type);
void clear_beeps();

// The display ("null" or "sdl"); switch only while no window exists. The native windows that
// the display shows.
bool select_display(const char* name);
const char* display_name();
int native_window_count();
// What the window's native window shows: the menu bar above the client area, a layered
// window's picture; pixels outside a layered window's shape are 0, all others opaque. Empty
// without a native window.
window_pixels native_window_pixels(HWND hwnd);
// Tells the display that another program destroyed the window's native window, as an X error
// would.
void lose_native_window(HWND hwnd);

// WinINet: further roots its TLS trusts (PEM text; empty removes them), the answer
// InternetErrorDlg gives (ERROR_CANCELLED until set), and the dialogs it was asked for.
void set_internet_test_root_certificates(const std::string& pem);
void set_internet_error_dialog_answer(DWORD answer);
struct internet_error_dialog {
  HWND window;
  DWORD error;
  DWORD flags;
};
std::vector<internet_error_dialog> internet_error_dialogs();
void clear_internet_error_dialogs();

// The process's command line as GetCommandLineW answers it.
void set_command_line(const std::u16string& line);
// The next count calls of TlsSetValue fail (ERROR_NOT_ENOUGH_MEMORY); 0 stops that.
void fail_tls_set_value(unsigned count);
// ---- Input ----
// Input as the devices produce it, stamped with the clock's tick count (tests move the manual
// clock between events, to time double clicks). Mouse input goes to the thread of the window
// holding the capture or under the cursor, keys and text to the thread of the foreground
// window; that thread's message retrieval turns each event into its message (sending
// WM_NCHITTEST, WM_MOUSEACTIVATE and WM_SETCURSOR on the way). The cursor position and
// GetAsyncKeyState change at once, GetKeyState as the messages are retrieved.
void mouse_move(POINT screen);
// A physical button (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2) goes down or
// up at a point; the mouse moves there first when it is elsewhere.
void mouse_button(UINT button, bool down, POINT screen);
// Down and up at a point.
void click(POINT screen, UINT button = VK_LBUTTON);
// A contact of a touch screen (PT_TOUCH) or touchpad (PT_TOUCHPAD): it goes down at a point,
// moves, and goes up; its window (the one under it at the down) gets the pointer messages, and
// the mouse made of a touch screen's primary contact when it leaves them to DefWindowProc.
enum class contact { down, moves, up };
void touch(UINT32 id, POINT screen, contact what, POINTER_INPUT_TYPE type = PT_TOUCH);
// The wheel at a point: WHEEL_DELTA per notch, positive away from the user (or to the right).
void mouse_wheel(int delta, bool horizontal, POINT screen);
// A key by its virtual key (VK_LSHIFT ... VK_RMENU tell the sides), its scan code (0xE0 prefix
// for extended keys) or both; the one given as 0 comes from the US layout. Pressing a key that
// is down repeats it.
void key(UINT virtual_key, bool down, UINT scan_code = 0);
// Down and up.
void press_key(UINT virtual_key);
// Characters typed without keys: VK_PACKET key messages, which TranslateMessage turns into
// WM_CHAR.
void type_text(const std::u16string& text);
// ---- Input methods ----
// The user switches the keyboard of the foreground window's thread (GetKeyboardLayout): the US
// layout 0x04090409 runs no input method, the Japanese 0xE0010411, Chinese 0xE0200804 and
// Korean 0xE0010412 ones do. The foreground window gets WM_INPUTLANGCHANGE.
void set_keyboard_layout(HKL layout);
struct ime_composition {
  std::u16string text;
  std::vector<BYTE> attributes;  // ATTR_* per character; empty: none reported
  LONG cursor = 0;
  // The flags of WM_IME_COMPOSITION; 0 gives GCS_COMPSTR | GCS_CURSORPOS, with GCS_COMPATTR
  // when attributes are given.
  LPARAM flags = 0;
  // An input method that misbehaves: every ImmGetCompositionStringW answers forced_answer when
  // it is not 0, and the string queries answer one byte more than the text holds.
  LONG forced_answer = 0;
  bool odd_length = false;
};
// The input method of the keyboard composes for the focus window of the foreground thread, as
// keys do: a composition starts when none is open (WM_IME_STARTCOMPOSITION), then changes to
// this one (WM_IME_COMPOSITION). A window without an input context gets none of it.
void ime_compose(const ime_composition& c);
// The user accepts the text: WM_IME_COMPOSITION with GCS_RESULTSTR, then
// WM_IME_ENDCOMPOSITION. A window without an input context gets the text as typed characters.
void ime_commit(const std::u16string& result);
// The composition ends without a result.
void ime_cancel();
// The system activates (or deactivates) the window's input method: WM_IME_SETCONTEXT with
// ISC_SHOWUIALL, sent.
void ime_set_context(HWND hwnd, bool active);
// The window's input context as the input method sees it.
struct ime_window_state {
  bool associated = false;
  bool composing = false;
  // Every candidate form the window set, in order.
  std::vector<CANDIDATEFORM> candidate_calls;
  // Compositions the window completed or cancelled (ImmNotifyIME).
  unsigned completions = 0;
  // The lParam of the last WM_IME_SETCONTEXT that reached DefWindowProcW.
  LPARAM shown_ui = 0;
};
ime_window_state ime_state(HWND hwnd);
// The keyboards present (SetupDiGetClassDevsW of the keyboard class) by their device instance
// identifiers; reset gives the one PC keyboard the machine starts with.
void set_keyboard_devices(const std::vector<std::u16string>& instance_ids);
void reset_keyboard_devices();
// ---- Accessibility ----
// NotifyWinEvent's events since the last clear, in order.
struct win_event_record {
  DWORD event;
  HWND hwnd;
  LONG object_id;
  LONG child_id;
};
std::vector<win_event_record> win_events();
void clear_win_events();
// Whether a UI Automation client listens (UiaClientsAreListening); none at first.
void set_uia_clients_listening(bool on);
// The accessibility bridge serves the windows on the bus the environment names (the test
// programs forbid it until this call); false when it could not start.
bool start_accessibility_bridge();
// UiaRaiseAutomationEvent's events since the last clear, each with its provider's name.
struct uia_event_record {
  int id;
  std::u16string name;
};
std::vector<uia_event_record> uia_events();
void clear_uia_events();
// The window's root provider, as a client gets it by WM_GETOBJECT with UiaRootObjectId (sent
// from the calling thread); null when the window answers none.
IRawElementProviderSimple* uia_root_provider(HWND hwnd);
// The extra information (GetMessageExtraInfo) of the input that follows; 0 at first.
void set_input_extra_info(LPARAM extra);
// Swaps the left and right mouse buttons (GetSystemMetrics(SM_SWAPBUTTON)).
void swap_mouse_buttons(bool swapped);
// The AnimateWindow calls so far, in order (the windows reach their end state at once).
struct window_animation {
  HWND hwnd;
  DWORD time, flags;
};
std::vector<window_animation> window_animations();
void clear_window_animations();

// Another application takes the foreground (false) or gives it back (true): the thread that had
// it gets WM_ACTIVATEAPP and the activation messages.
void switch_application(bool ours);
// Every key and button up and nothing toggled (for the calling thread's key state too), no swap
// and no extra information, and our application in front.
void reset_input();
// With the sdl display: events as SDL reports them for the window's native window (SDL scan
// codes are USB keyboard usages, buttons SDL's numbers, wheel movement in notches, points in
// the native window, whose top is the menu bar's when the window has one); false when the
// window has no native window.
bool push_native_key(HWND hwnd, int sdl_scancode, bool down);
bool push_native_pointer(HWND hwnd, POINT at, int sdl_button = 0, bool down = false);
bool push_native_wheel(HWND hwnd, int across, int up);
// The native window takes the keyboard focus, as a window manager or SDL gives it.
bool push_native_focus(HWND hwnd);
// An input method's editing text (its cursor and selection in characters; empty ends the
// composition) and its committed text, as SDL reports them.
bool push_native_editing(HWND hwnd, const std::string& utf8, int start, int length);
bool push_native_text(HWND hwnd, const std::string& utf8);
// A finger of a touch screen on the native window (its number, a point in the native window),
// with the mouse events SDL adds to a finger.
bool push_native_finger(HWND hwnd, int finger, POINT at, contact what);
// With the sdl display: the desktop clipboard's text, and another program setting it.
std::string desktop_clipboard_text();
void set_desktop_clipboard_text(const std::string& text);
// Another program drops files (UTF-8 paths) and text on the native window, as SDL reports a
// drop; it reaches the drop target under the cursor.
bool push_native_drop(HWND hwnd, const std::vector<std::string>& files, const std::string& text);

// DWORD values of the registry under HKEY_CURRENT_USER ("Software\Microsoft\Windows\DWM",
// "AccentColor"); reset_registry returns to the starting contents.
void set_registry_dword(const std::u16string& key, const std::u16string& name, DWORD value);
void delete_registry_value(const std::u16string& key, const std::u16string& name);
// A REG_SZ value under HKEY_LOCAL_MACHINE (an empty name is the key's default value).
void set_machine_registry_text(const std::u16string& key, const std::u16string& name, const std::u16string& text);
void reset_registry();
// Direct2D, DirectWrite and Direct3D. Each of these creations fails while it is switched on:
// D2D1CreateFactory, DWriteCreateFactory, GetSystemFontCollection, D3D11CreateDevice of the
// software device (the hardware one always fails), the colour-glyph factory (IDWriteFactory4
// is refused, so applications made meanwhile draw plain glyph runs), and the binding of the
// shaping library, HarfBuzz, as when it is missing (text analyzers and shaping fonts are then
// refused; it holds only in a process that has not bound the library yet), and GDI+ start-up
// (GdiplusStartup answers GenericError).
enum class graphics_creation {
  direct2d_factory,
  directwrite_factory,
  system_font_collection,
  software_direct3d,
  color_glyph_factory,
  shaping_library,
  gdiplus_startup
};
void fail_graphics_creation(graphics_creation which, bool fail);
// The next EndDraw (or the next `count`) of any render target answers this failure
// (D2DERR_RECREATE_TARGET, E_FAIL); S_OK stops it.
void fail_next_end_draw(HRESULT error);
void fail_end_draws(HRESULT error, unsigned count);
// While on, the device contexts render targets hand out for GDI read back blank (all zero), as
// a device whose GDI surface shows nothing of what was drawn.
void blank_gdi_readback(bool on);
// The file a DirectWrite face was read from; empty for a face read from a loader's bytes.
std::string font_file_path(IDWriteFontFace* face);
// The file the face of a GDI font was read from; empty for a memory font or a handle that is
// no font.
std::string font_file_path(HFONT font);
// The words the calling thread's text analyzers shaped (rather than took from the thread's
// store of shaped words) since it started; forgetting empties that store.
unsigned shaped_word_count();
void forget_shaped_words();
// Whether text of ASCII letters, digits and spaces alone finds its line breaks without ICU's
// iterator (the default).
void set_space_breaks(bool on);
// The spell checker's dictionaries forget the words they were asked about, so the next check
// asks Hunspell again.
void forget_spelling_words();
// The fontconfig configuration the test programs read their fonts from.
std::string font_configuration_file();
// What the system's fontconfig configuration (not the tests' own) makes of a family name: the
// families it substitutes, in order, then the file of the font it matches. `own_loader`: the
// configuration as the system collection loads it; otherwise as fontconfig's loader does.
std::vector<std::string> system_configuration_match(const char* family, bool own_loader);
// The system collection reads the system's configuration (as programs do, with the facts kept
// between runs) instead of the tests' own; only before the collection is first made.
void use_system_font_configuration();
// How many times this process has loaded the fonts' configuration.
unsigned font_configuration_loads();

// What the window frames mapped ahead on the layer's worker, and not yet taken by a frame, hold
// in bytes (every window's), and what of that has its pages present; and unmapping them all, for
// a count that starts from none.
size_t frame_bytes_mapped_ahead();
size_t frame_bytes_present_ahead();
// Maps count frames of the bytes ahead on this thread, as the worker does for a window that has
// not drawn, asking wanted between pieces of each: once it answers false, the frame being made
// goes and no more are made.
void map_frames_ahead(size_t bytes, int count, const std::function<bool()>& wanted);
void forget_frames_mapped_ahead();
// What the frames and bitmaps of a quarter megabyte or more in use (window images, render
// targets' buffers, sections) hold, in bytes.
size_t frame_bytes_held();

// The non-client metrics SystemParametersInfoW answers at every resolution from now on; null
// returns to the layer's own (the sans family of the fonts' configuration, 9 points).
void set_nonclient_metrics(const NONCLIENTMETRICSW* metrics);

// Direct2D reports a hardware device while on: render targets of the default and hardware
// types then say they draw on hardware (IsSupported), and the hardware type can be made.
// Off (the start), windows draw in software only.
void report_hardware_direct2d(bool on);

// WinINet calls (HttpSendRequest, InternetReadFile) of the process that wait on the network
// right now: a test that must act while a call is blocked waits for this.
int internet_calls_waiting();

// The user opens the window's menu bar and chooses the item with the command identifier (in
// any sub-menu): the menu-loop messages, then WM_COMMAND. False, with nothing sent, when the
// window has no menu bar or no enabled string item of that identifier.
bool choose_menu_item(HWND hwnd, UINT id);

// ---- The notification area and flashing (hot keys are pressed with `key`) ----
struct tray_icon {
  HWND hwnd;
  UINT id;
  UINT callback_message;
  HICON icon;
  std::u16string tip;
};
std::vector<tray_icon> tray_icons();
// The user clicks the icon: the cursor moves onto it and its callback message is posted with
// the mouse message (WM_LBUTTONUP, WM_RBUTTONDBLCLK ...); false for no such icon.
bool click_tray_icon(HWND hwnd, UINT id, UINT mouse_message);
// The taskbar starts again: every icon is gone and "TaskbarCreated" is posted to the top-level
// windows.
void restart_taskbar();
// Virtual desktops: the user makes desktop `index` current (notifying the registered
// receivers), moves a window to a desktop, or the shell's service goes away (true) and comes
// back; windows start on desktop 0. The receivers registered now.
void switch_virtual_desktop(int index);
void move_window_to_virtual_desktop(HWND hwnd, int index);
void remove_virtual_desktop_service(bool removed);
int virtual_desktop_receiver_count();
// System settings: an answer GetSystemMetrics gives for the index from now on; the value of a
// BOOL parameter of SystemParametersInfoW (SPI_GETSCREENREADER, the animations) or the flags of
// SPI_GETHIGHCONTRAST; IsCompositionActive. reset_system_settings returns to the layer's own
// answers.
void set_system_metric(int index, int value);
void set_system_parameter(UINT action, DWORD value);
void set_composition_active(bool on);
void reset_system_settings();
// The FlashWindowEx requests since the last clear.
std::vector<FLASHWINFO> flash_requests();
void clear_flash_requests();
// ---- Drag and drop from other programs ----
// A block another program offers in a format.
struct offered_format {
  UINT format = 0;
  std::vector<uint8_t> bytes;
};
// Another program drags the blocks along the screen points and, with drop, releases them at
// the last one (else takes them away): the drop targets under the points hear enter, over,
// leave and drop on their own threads, with the key state (MK_ bits) and the effects allowed.
// The effects the targets answered, one per point and then the drop's.
std::vector<DWORD> drag_from_outside(const std::vector<offered_format>& data, const std::vector<POINT>& path,
                                     DWORD allowed, DWORD key_state, bool drop);
// The data object such a program drags (a reference for the caller).
::IDataObject* offered_data(const std::vector<offered_format>& data);

// The steps the reader of headless input scripts (VELKO_INPUT) makes of the text, a line each
// in the script's own words with keys by their virtual key ("key 9") and compositions with
// their count of code points ("compose 2 ab"), or its error.
std::string read_input_script(const std::string& text);

// ---- Named pipes ----
// The socket that the pipe name ("\\.\pipe\NAME") maps to, its private folder made first;
// empty when it maps to none.
std::string named_pipe_socket(const std::string& pipe_name);
// Both ends of a named pipe take every peer to run as that user (-1: each peer's own), so that
// the check of the peer's user is seen to refuse another user's program.
void report_pipe_peer_uid(long long uid);
// The private folders (of pipes and temporary files) are all taken to be owned by that user (-1:
// each folder's own), so that a folder of another user is seen to be refused.
void report_private_folder_owner(long long uid);

// ---- The virtual printer ----
// Printers replacing the installed ones (by default one "PDF": A4 at 300 dots per inch, a
// quarter inch of margin), the default named (else the first); paper in tenths of a
// millimetre, offsets of the printable area in device pixels.
struct test_printer {
  std::u16string name, comment, location, share_name;
  int dpi_x = 300, dpi_y = 300;
  int paper_width = 2100, paper_length = 2970;
  short paper_code = 9;
  int offset_x = 75, offset_y = 75;
};
void set_printers(const std::vector<test_printer>& printers, std::u16string default_name);
// Back to the one "PDF" printer, no print dialogs recorded or answered, no faults.
void reset_printers();
// The next print dialog's answer: a printer's name, or empty for a cancel; unanswered, a
// dialog chooses the default printer.
void script_print_dialog_answer(std::u16string printer_name);
struct print_dialog {
  HWND owner = nullptr;
  DWORD flags = 0;
};
std::vector<print_dialog> print_dialogs();
// The next call of the name ("StartDocW", "StartPage", "EndPage", or "write" for a write of
// the job's file) fails once.
void fail_print_call(std::string call);

// The next WriteFile of a file handle writes half its bytes and reports that short count.
void fail_next_file_write_short();
// The next FlushFileBuffers fails with ERROR_IO_DEVICE.
void fail_next_file_flush();

}  // namespace winapi_testing
