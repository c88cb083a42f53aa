// The desktop's scale for programs unaware of it, from the X resources' Xft.dpi.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_x11_desktop.h"

namespace {

struct ScaleCase {
  // Null stands for a desktop that has no resource text at all, distinct from an empty one.
  const char* resources;
  int scale;
};

TEST(DesktopScale, IsXftDpiOver96RoundedToAWholeFactor) {
  // 143.9 / 96 is just under 1.5 and gives 1, while 144 / 96 is exactly 1.5 and gives 2. Missing,
  // unreadable, zero or negative values fall back to 1, and huge ones stop at MaxScale.
  const ScaleCase cases[] = {
      {nullptr, 1},
      {"", 1},
      {"Xft.antialias:\t1\n", 1},
      {"Xft.dpi:\t96\n", 1},
      {"Xft.dpi: 120", 1},
      {"Xft.dpi: 143.9", 1},
      {"Xft.dpi: 144", 2},  // 150 % rounds up
      {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2},
      {"Xft.dpi: 288", 3},
      {"*dpi: 192", 2},
      {"Xft.dpi: 48", 1},
      {"Xft.dpi: 0", 1},
      {"Xft.dpi: -192", 1},
      {"Xft.dpi: many", 1},
      {"Xft.dpi: nan", 1},
      {"Xft.dpi: 1e9", sdl_x11_desktop::MaxScale},
  };
  for (const ScaleCase& c : cases) {
    // The cases share this one line, so the resource text is what tells a failing one apart.
    EXPECT_EQ(sdl_x11_desktop::ScaleFromResources(c.resources), c.scale) << (c.resources ? c.resources : "none");
  }
}

}  // namespace
