// Test control of the substitute layer: the reported version, the debug-output sink, recorded
// shell requests, hidden exports of the virtual modules, the user's default locale and the
// screen's resolution, the clock, and failures of the graphics interfaces and their fonts.
// Linking this library also stops shell requests from starting real programs.
#pragma once

#include <string>
#include <vector>

#include "windef.h"

struct IDWriteFontFace;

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

// Direct2D, DirectWrite and Direct3D. Each of these creations fails while it is switched on:
// D2D1CreateFactory, DWriteCreateFactory, GetSystemFontCollection, and D3D11CreateDevice of
// the software device (the hardware one always fails).
enum class graphics_creation { direct2d_factory, directwrite_factory, system_font_collection, software_direct3d };
void fail_graphics_creation(graphics_creation which, bool fail);
// The next EndDraw of any render target answers this failure (D2DERR_RECREATE_TARGET, E_FAIL).
void fail_next_end_draw(HRESULT error);
// The file a DirectWrite face was read from; empty for a face read from a loader's bytes.
std::string font_file_path(IDWriteFontFace* face);
// The fontconfig configuration the test programs read their fonts from.
std::string font_configuration_file();

}  // namespace winapi_testing
