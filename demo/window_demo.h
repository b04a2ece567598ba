// The window part of the demonstration; 0 when the window's image was written.
#pragma once

int run_window_demo(const char* png_path);
