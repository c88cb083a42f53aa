// The field as a screen reader presents it: a picture whose description gives the tiles' layout.
#pragma once

#include <string>

#include "platform/win32.h"

// The layout in reading order, a row at a time: "4 gap 1 / 2 5 3". A cell names the tile that lies on it
// (rounded to the nearest cell, as the goal test rounds), "gap" where none does, and every tile there when a
// stopped run left more than one on it ("2 and 5"). Reads the tiles under the state lock.
std::string FieldLayoutText();

// Tells assistive technology what the field of `window` shows now: the layout once the tiles have settled
// (start-up, Reset, Stop, the goal), or that they are moving.
void DescribeField(HWND window);
void DescribeMovingField(HWND window);
