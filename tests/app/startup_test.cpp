// Start-up: the first picture, the title, the panel and its controls, the tile pictures.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/startup.h"
#include "app/window_handles.h"
#include "board/game_state.h"
#include "drawing/frame.h"
#include "drawing/tile_images.h"
#include "motion/run_control.h"
#include "platform/headless/headless.h"
#include "platform/vcl.h"
#include "tests/app/app_harness.h"
#include "tests/app/picture_check.h"

namespace apptest {
namespace {

using StartUpTest = AppTest;

TEST_F(StartUpTest, FirstPictureShowsTheFrameAndTheDealtTiles) {
  StartProgram();
  const TClientPicture picture = TakePicture();
  EXPECT_EQ(picture.width, 444);   // 450 less the two 3-pixel frame edges
  EXPECT_EQ(picture.height, 325);  // 350 less the frame edges and the 19-pixel caption
  EXPECT_EQ(CheckFrameBackground(picture), "");
  EXPECT_EQ(CheckDealtField(picture), "");
  StateGuard guard;
  EXPECT_EQ(FrameBitmap->Width(), picture.width - FrameX);
  EXPECT_EQ(FrameBitmap->Height(), picture.height);
  EXPECT_EQ(FieldRect.Left, 100);
  EXPECT_EQ(FieldRect.Top, 100);
  EXPECT_EQ(FieldRect.Right, 221);
  EXPECT_EQ(FieldRect.Bottom, 181);
}

TEST_F(StartUpTest, TitlePanelAndControlsAreAsCreated) {
  StartProgram();
  EXPECT_EQ(headless::Title(), " Vexlora");
  EXPECT_EQ(TextOf(ResetButton), "Reset");
  EXPECT_EQ(TextOf(GoButton), "Go");
  EXPECT_EQ(TextOf(VisibleCheck), "Visible");
  EXPECT_EQ(SendMessageA(VisibleCheck, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  EXPECT_TRUE(ShowMotion);
  EXPECT_EQ(SpeedText(), "0,5");
  for (HWND control : {ResetButton, GoButton, VisibleCheck, SpeedEdit}) EXPECT_TRUE(IsWindowEnabled(control));
  EXPECT_TRUE(Running);
  EXPECT_FALSE(Moving);
  // The panel shows the class background, the button face, between and below its controls.
  const std::uint32_t face = GetSysColor(COLOR_BTNFACE);
  for (POINT p : {POINT{2, 2}, POINT{90, 50}, POINT{5, 100}, POINT{47, 200}, POINT{94, 324}}) {
    EXPECT_EQ(headless::ClientPixel(p.x, p.y), face) << p.x << ", " << p.y;
  }
}

TEST_F(StartUpTest, TilePicturesHaveARedRingAYellowInsideAndTheirDigit) {
  StartProgram();
  StateGuard guard;
  for (int n = 1; n <= TileCount; ++n) {
    SCOPED_TRACE(n);
    TCanvas* c = Tiles[n].Image->Canvas;
    ASSERT_EQ(Tiles[n].Image->Width(), 40);
    ASSERT_EQ(Tiles[n].Image->Height(), 40);
    int red = 0, digit = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        const bool ring = x == 0 || y == 0 || x == 39 || y == 39;
        const std::uint32_t px = c->Pixel(x, y);
        if (ring) {
          EXPECT_EQ(px, clRed) << x << ", " << y;
          red += px == clRed;
        } else if (px != clYellow) {
          EXPECT_TRUE(x >= 14 && y >= 8) << "digit ink outside its cell at " << x << ", " << y;
          ++digit;
        }
      }
    }
    EXPECT_EQ(red, 156);
    EXPECT_GT(digit, 10) << "no digit drawn";
  }
  // The five digits differ from one another.
  for (int a = 1; a <= TileCount; ++a) {
    for (int b = a + 1; b <= TileCount; ++b) {
      bool differ = false;
      for (int i = 0; i < 1600 && !differ; ++i) {
        differ = Tiles[a].Image->Canvas->Pixel(i % 40, i / 40) != Tiles[b].Image->Canvas->Pixel(i % 40, i / 40);
      }
      EXPECT_TRUE(differ) << a << " and " << b;
    }
  }
}

TEST_F(StartUpTest, MinimumTrackSizeIsTheOnlyFieldWmGetMinMaxInfoChanges) {
  StartProgram();
  MINMAXINFO info{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
  EXPECT_EQ(SendMessageA(MainWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0);
  EXPECT_EQ(info.ptMinTrackSize.x, 350);
  EXPECT_EQ(info.ptMinTrackSize.y, 250);
  EXPECT_EQ(info.ptReserved.x, 1);
  EXPECT_EQ(info.ptMaxSize.y, 4);
  EXPECT_EQ(info.ptMaxPosition.x, 5);
  EXPECT_EQ(info.ptMaxTrackSize.y, 10);
}

// The desktop cannot show the main window: the program says so in one line and ends with 1, after the
// window's WM_DESTROY and the start-up have given back what start-up made.
TEST_F(StartUpTest, AMainWindowTheDesktopCannotShowEndsTheProgramWithOneLine) {
  headless::FailNextWindow();
  testing::internal::CaptureStderr();
  EXPECT_EQ(VexloraMain(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "vexlora: the main window could not be made\n");
  EXPECT_EQ(MainWnd, nullptr);
  EXPECT_FALSE(IsWindow(ResetButton));
  EXPECT_EQ(WorkerThread, nullptr);
  EXPECT_EQ(ControlFont, nullptr);
  EXPECT_EQ(FrameBitmap, nullptr);
  for (int n = 1; n <= TileCount; ++n) EXPECT_EQ(Tiles[n].Image, nullptr) << n;
  EXPECT_FALSE(UnregisterClassA(MainClassName, GetModuleHandleA(nullptr)));  // given back already
  EXPECT_TRUE(headless::MessageBoxes().empty());
}

// Where the window stands on a screen of each size: centred, at ((width - 450) div 2, (height - 350) div 2)
// with the division truncated toward zero, its size kept however small the screen, partly off a smaller one.
struct TScreen {
  const char* name;
  int width, height;
  int x, y;
};

void PrintTo(const TScreen& s, std::ostream* out) { *out << s.name; }

class PlacementTest : public AppTest, public ::testing::WithParamInterface<TScreen> {};

TEST_P(PlacementTest, TheWindowIsCentredAndKeepsItsSize) {
  headless::SetScreenSize(GetParam().width, GetParam().height);
  StartProgram();
  int x = 0, y = 0;
  headless::MainPosition(&x, &y);
  EXPECT_EQ(x, GetParam().x);
  EXPECT_EQ(y, GetParam().y);
  RECT client{};
  ASSERT_TRUE(GetClientRect(MainWnd, &client));
  EXPECT_EQ(client.right, 444);
  EXPECT_EQ(client.bottom, 325);
  const TClientPicture picture = TakePicture();
  EXPECT_EQ(picture.width, 444);
  EXPECT_EQ(picture.height, 325);
  EXPECT_EQ(CheckFrameBackground(picture), "");
  EXPECT_EQ(CheckDealtField(picture), "");
}

const TScreen Screens[] = {
    {"Screen1024x768", 1024, 768, 287, 209},
    {"Screen1920x1080", 1920, 1080, 735, 365},
    {"OnePixelNarrower449", 449, 400, 0, 25},
    {"TwoPixelsNarrower448", 448, 350, -1, 0},
    {"Screen320x240", 320, 240, -65, -55},
};

INSTANTIATE_TEST_SUITE_P(Screens, PlacementTest, ::testing::ValuesIn(Screens),
                         [](const ::testing::TestParamInfo<TScreen>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace apptest
