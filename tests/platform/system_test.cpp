// System colours and metrics, the program's icon and cursor, the class table.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "loop_thread.h"
#include "platform/core/resources.h"
#include "platform/headless/headless.h"

namespace {

struct ColourCase {
  int index;
  DWORD colour;
};

TEST(SystemColours, AreTheClassicScheme) {
  const ColourCase cases[] = {
      {COLOR_WINDOWTEXT, 0x000000}, {COLOR_BTNFACE, 0xC0C0C0},    {COLOR_BTNSHADOW, 0x808080},
      {COLOR_BTNHIGHLIGHT, 0xFFFFFF}, {COLOR_3DDKSHADOW, 0x000000}, {COLOR_GRAYTEXT, 0x808080},
      {COLOR_WINDOW, 0xFFFFFF},     {COLOR_HIGHLIGHT, 0x800000},  {COLOR_HIGHLIGHTTEXT, 0xFFFFFF},
      {COLOR_BTNTEXT, 0x000000},
  };
  for (const ColourCase& c : cases) EXPECT_EQ(GetSysColor(c.index), c.colour) << "index " << c.index;
}

TEST(SystemMetrics, ScreenSizeComesFromTheBackend) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  headless::SetScreenSize(1920, 1080);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
}

TEST(MainIcon, IsFiveYellowTilesOnBlackInSixteenColours) {
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), "MAINICON");
  ASSERT_NE(icon, nullptr);
  const Surface& s = icon->image;
  ASSERT_EQ(s.width, 16);
  ASSERT_EQ(s.height, 16);
  std::set<std::uint32_t> colours(s.px.begin(), s.px.end());
  EXPECT_EQ(colours, (std::set<std::uint32_t>{0x000000, 0x00FFFF}));
  // Cells 1..5 of the 3 x 2 board hold a tile, cell 6 is the gap.
  const POINT cellMiddles[6] = {{2, 4}, {7, 4}, {12, 4}, {2, 9}, {7, 9}, {12, 9}};
  for (int cell = 0; cell < 6; ++cell) {
    const std::uint32_t expected = cell < 5 ? 0x00FFFF : 0x000000;
    EXPECT_EQ(s.At(cellMiddles[cell].x, cellMiddles[cell].y), expected) << "cell " << cell + 1;
  }
  EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), "OTHER"), nullptr);
}

TEST(Cursor, ArrowIsThere) {
  EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, "NOCURSOR"), nullptr);
}

LRESULT PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

TEST(ClassTable, RegistersOnceAndUnregisters) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = "MyWKlass";
  EXPECT_NE(RegisterClassA(&wc), 0);
  wc.lpszClassName = "mywklass";  // names ignore letter case
  EXPECT_EQ(RegisterClassA(&wc), 0);
  HWND w = MakeMainWindow("MyWKlass");
  EXPECT_NE(w, nullptr);
  EXPECT_TRUE(UnregisterClassA("MyWKlass", GetModuleHandleA(nullptr)));
  EXPECT_FALSE(UnregisterClassA("MyWKlass", GetModuleHandleA(nullptr)));
  EXPECT_EQ(MakeMainWindow("MyWKlass"), nullptr);
  EXPECT_FALSE(UnregisterClassA("BUTTON", nullptr));  // the layer's own classes stay
}

TEST(ClassTable, ControlsNeedALiveParentOnItsThread) {
  EXPECT_EQ(CreateWindowExA(0, "BUTTON", "x", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(CreateWindowExA(0, "NOSUCHCLASS", "x", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
            nullptr);
}

}  // namespace
