// The clipboard on Wayland: the seat's selection, through wl_data_device.
#pragma once

#include <string>

namespace wayland_clipboard {

// Listens to the seat's selection (after the connection and the input are open).
void Open();
void Close();
// The selection's text; false when there is none. Ours is answered at once; another client's is read from
// it, for at most a second.
bool GetText(std::string* text);
// Makes `text` the selection (the compositor takes it only from a client that has the keyboard).
void SetText(const std::string& text);

}  // namespace wayland_clipboard
