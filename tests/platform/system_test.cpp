// System colours and metrics, the program's icon and cursor, the class table.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "loop_thread.h"
#include "platform/core/resources.h"
#include "platform/headless/headless.h"
#include "platform/module_resources.h"

using core::Surface;

namespace {

// Calls the platform layer the way a program would and compares the answers for system colours,
// screen size, icons, cursors and window classes. Colours come from a table that pairs a system
// index with the value expected. The icon and class tests work on state that outlasts a call: a
// name is registered first and looked up or removed later, so their steps depend on their order.
struct ColourCase {
  int index;
  // In COLORREF order, 0x00BBGGRR, so 0x800000 for the highlight is dark blue, not dark red.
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
  // The same two metrics are read again after the change, so a size remembered from the first call
  // would fail.
  headless::SetScreenSize(1920, 1080);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
}

// A picture that tells its size: every pixel holds it.
std::vector<std::uint32_t> SizePainter(int size) {
  return std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size, static_cast<std::uint32_t>(size));
}
// Its zeros differ from what SizePainter gives, so the pixel check would notice if the second
// registration replaced the first.
std::vector<std::uint32_t> OtherPainter(int size) { return std::vector<std::uint32_t>(size, 0); }

TEST(IconResources, LoadTheProgramsPictureInEveryWindowSize) {
  ASSERT_TRUE(AddIconResource("TESTICON", SizePainter));
  EXPECT_FALSE(AddIconResource("TESTICON", OtherPainter));  // the first one stays
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), "TESTICON");
  ASSERT_NE(icon, nullptr);
  std::vector<int> sizes;
  for (const Surface& image : icon->images) {
    sizes.push_back(image.width);
    EXPECT_EQ(image.height, image.width);
    EXPECT_EQ(std::set<std::uint32_t>(image.px.begin(), image.px.end()),
              std::set<std::uint32_t>{static_cast<std::uint32_t>(image.width)});
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 128}));
  EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), "TESTICON"), icon);  // one handle, like a shared icon
  EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), "OTHER"), nullptr);
  // A pointer value this small is a numeric resource id in Win32, not the address of a name, so
  // the lookup must not read it as a string.
  EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), reinterpret_cast<const char*>(1)), nullptr);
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
  // Nothing here destroys this window before its class is removed, and the removal is still
  // expected to succeed.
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
  // Without WS_CHILD a missing parent is no reason to refuse, so the null must come from the
  // unknown class name.
  EXPECT_EQ(CreateWindowExA(0, "NOSUCHCLASS", "x", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
            nullptr);
}

}  // namespace
