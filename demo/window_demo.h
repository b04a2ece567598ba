// The window part of the demonstration: the page rendered at 1024x768, then its box tree at
// 800x600 printed; 0 when the window's image was written.
#pragma once

int run_window_demo(const char* page_path, const char* png_path);
