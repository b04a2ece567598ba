// The window part of the demonstration: the page at 1024x768, taking input on a real display
// or playing a scripted hover, click, Tab, wheel, rest (a tooltip) and right click (a context
// menu) headless, with the window's image written to <stem>.png and after each scripted step to
// <stem>-<n>-<step>.png (the screen's for the popups); then its box tree at 800x600 printed. 0
// when every image was written.
#pragma once

int run_window_demo(const char* page_path, const char* png_stem);
