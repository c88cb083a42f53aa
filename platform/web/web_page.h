// The page's functions that the browser backend calls (platform/web/web_page.js, linked with --js-library).
// Each runs on the browser's thread, synchronously: the calling thread waits until it has returned, so the
// strings and pictures it is given need only live for the call. Window numbers are the backend's own.
#pragma once

#include <cstdint>

extern "C" {

// 1 when the page has a desk to show windows on.
int vexlora_page_open();
void vexlora_page_screen_size(int* width, int* height);
// A window showing a client area of width x height; ownerId 0 for a top-level window of its own, else the
// number of the window whose dialog it is. icon, when not null, is iconW x iconH 0x00BBGGRR pixels.
void vexlora_page_create_window(int id, const char* title, int x, int y, int width, int height, int ownerId,
                                const std::uint32_t* icon, int iconW, int iconH);
void vexlora_page_destroy_window(int id);
void vexlora_page_set_title(int id, const char* title);
// Shows width x height 0x00BBGGRR pixels in the window's canvas; the page copies them at once.
void vexlora_page_present(int id, const std::uint32_t* pixels, int width, int height);

// The notes for assistive technology (platform/core/accessibility.h), for the page's mirrors of the controls:
// window and parent are the layer's windows as numbers (0 for none), change and role the numbers of
// core::AccessChange and core::AccessRole, texts UTF-8; what the change does not use is 0 or empty.
void vexlora_page_note(int change, int window, int parent, int role, const char* text, const char* description,
                       int x, int y, int width, int height, int on, int caret, int anchor, int part);
// The desk's window `id` shows the layer's top-level window `window`, whose notes came by that number.
void vexlora_page_note_window(int id, int window);

}  // extern "C"
