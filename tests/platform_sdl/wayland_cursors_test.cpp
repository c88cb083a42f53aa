// Cursor themes read a cursor at a time (platform/sdl/sdl_wayland_cursors.cpp), on themes of the test's own
// made with libXcursor in a folder that XCURSOR_PATH names: which picture a name, a theme and a size give, and
// which picture of an animation shows when. No display is needed until a picture's buffer is asked for.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wayland-cursor.h>
// Xlib's header, under Xcursor's, defines macros (None, Bool) that GoogleTest's names would meet: it comes last.
#include <X11/Xcursor/Xcursor.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Frame {
  int size;
  int hotX, hotY;
  unsigned delay;
};

// Writes THEME/cursors/NAME with one picture per frame, each of its size.
void WriteCursor(const fs::path& theme, const char* name, const std::vector<Frame>& frames) {
  fs::create_directories(theme / "cursors");
  XcursorImages* images = XcursorImagesCreate(static_cast<int>(frames.size()));
  for (const Frame& f : frames) {
    XcursorImage* image = XcursorImageCreate(f.size, f.size);
    image->size = static_cast<XcursorDim>(f.size);
    image->xhot = static_cast<XcursorDim>(f.hotX);
    image->yhot = static_cast<XcursorDim>(f.hotY);
    image->delay = f.delay;
    for (int i = 0; i < f.size * f.size; ++i) image->pixels[i] = 0xff000000u | static_cast<unsigned>(f.size);
    images->images[images->nimage++] = image;
  }
  ASSERT_TRUE(XcursorFilenameSaveImages((theme / "cursors" / name).c_str(), images));
  XcursorImagesDestroy(images);
}

class WaylandCursors : public testing::Test {
 protected:
  // One folder of themes for the whole run: libXcursor reads XCURSOR_PATH once.
  static void SetUpTestSuite() {
    root = fs::temp_directory_path() / ("vexlora-cursors-" + std::to_string(getpid()));
    WriteCursor(root / "base", "left_ptr", {{24, 3, 4, 0}, {48, 6, 8, 0}});
    WriteCursor(root / "base", "watch", {{24, 12, 12, 10}, {24, 12, 12, 20}, {24, 12, 12, 30}});
    WriteCursor(root / "top", "xterm", {{24, 11, 12, 0}});
    std::ofstream(root / "top" / "index.theme") << "[Icon Theme]\nInherits=base\n";
    WriteCursor(root / "default", "hand2", {{24, 7, 1, 0}});
    setenv("XCURSOR_PATH", root.c_str(), 1);
  }
  static void TearDownTestSuite() { fs::remove_all(root); }
  static inline fs::path root;
};

TEST_F(WaylandCursors, ANameGivesThePictureOfItsThemeOrWhatThatInheritsInTheNearestSize) {
  struct Case {
    const char* theme;
    int size;
    const char* name;
    unsigned width, hotX, hotY;
  };
  const Case cases[] = {
      {"base", 24, "left_ptr", 24, 3, 4},
      {"base", 48, "left_ptr", 48, 6, 8},
      {"base", 40, "left_ptr", 48, 6, 8},
      {"top", 24, "xterm", 24, 11, 12},
      {"top", 24, "left_ptr", 24, 3, 4},   // inherited
      {"top", 24, "hand2", 24, 7, 1},      // from the default theme, as a last resort
      {nullptr, 24, "hand2", 24, 7, 1},    // no theme named: the default one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.theme ? c.theme : "(default)") + " " + c.name + " " + std::to_string(c.size));
    wl_cursor_theme* theme = wl_cursor_theme_load(c.theme, c.size, nullptr);
    ASSERT_NE(theme, nullptr);
    wl_cursor* cursor = wl_cursor_theme_get_cursor(theme, c.name);
    ASSERT_NE(cursor, nullptr);
    EXPECT_STREQ(cursor->name, c.name);
    ASSERT_EQ(cursor->image_count, 1u);
    EXPECT_EQ(cursor->images[0]->width, c.width);
    EXPECT_EQ(cursor->images[0]->height, c.width);
    EXPECT_EQ(cursor->images[0]->hotspot_x, c.hotX);
    EXPECT_EQ(cursor->images[0]->hotspot_y, c.hotY);
    EXPECT_EQ(wl_cursor_theme_get_cursor(theme, c.name), cursor) << "read once, kept";
    wl_cursor_theme_destroy(theme);
  }
}

TEST_F(WaylandCursors, AnAnimationShowsEachPictureForItsDelayAndStartsOver) {
  wl_cursor_theme* theme = wl_cursor_theme_load("base", 24, nullptr);
  wl_cursor* watch = wl_cursor_theme_get_cursor(theme, "watch");
  ASSERT_NE(watch, nullptr);
  ASSERT_EQ(watch->image_count, 3u);
  struct Case {
    uint32_t time;
    int frame;
    uint32_t left;
  };
  const Case cases[] = {{0, 0, 10},  {9, 0, 1},   {10, 1, 20}, {29, 1, 1},
                        {30, 2, 30}, {59, 2, 1},  {60, 0, 10}, {135, 1, 15}};
  for (const Case& c : cases) {
    uint32_t left = 99;
    EXPECT_EQ(wl_cursor_frame_and_duration(watch, c.time, &left), c.frame) << c.time;
    EXPECT_EQ(left, c.left) << c.time;
    EXPECT_EQ(wl_cursor_frame(watch, c.time), c.frame) << c.time;
  }
  // One picture, or pictures without delays, do not move.
  wl_cursor* still = wl_cursor_theme_get_cursor(theme, "left_ptr");
  uint32_t left = 99;
  EXPECT_EQ(wl_cursor_frame_and_duration(still, 1234, &left), 0);
  EXPECT_EQ(left, 0u);
  wl_cursor_theme_destroy(theme);
}

}  // namespace
