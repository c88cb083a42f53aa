// Calls that only a window's own thread may make, made on another: a debug build stops at once with one line
// naming the call, so that the fault shows where it is made; a release build refuses and nothing changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "control_panel.h"
#include "platform/core/controls/control_paint.h"

namespace {

struct TForeignCall {
  const char* id;
  const char* call;                           // as the line names it
  std::function<bool(const Panel&)> refused;  // made on the test's thread; true when the call refused
};

void PrintTo(const TForeignCall& c, std::ostream* out) { *out << c.id; }

class ForeignThreadTest : public PanelTest, public testing::WithParamInterface<TForeignCall> {};

TEST_P(ForeignThreadTest, StopsADebugBuildAndIsRefusedInARelease) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const TForeignCall& c = GetParam();
  [[maybe_unused]] bool refused = false;  // read only where the call returns (a release build)
  EXPECT_DEBUG_DEATH(refused = c.refused(panel),
                     "^" + std::string(c.call) + ": called on a thread that is not the window's own\n$");
#ifdef NDEBUG
  EXPECT_TRUE(refused);
  EXPECT_TRUE(IsWindow(panel.main));
  EXPECT_EQ(FocusedWindow(), panel.reset);
#endif
}

const TForeignCall ForeignCalls[] = {
    {"DestroyWindow", "DestroyWindow", [](const Panel& p) { return DestroyWindow(p.main) == FALSE; }},
    {"SetFocus", "SetFocus", [](const Panel& p) { return SetFocus(p.go) == nullptr; }},
    {"CreateControl", "CreateWindowExA of a control",
     [](const Panel& p) {
       return CreateWindowExA(0, "BUTTON", "x", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, p.main, nullptr, nullptr,
                              nullptr) == nullptr;
     }},
    {"DrawControl", "DrawControl",
     [](const Panel& p) {
       DrawControl(p.go);
       return true;
     }},
};

INSTANTIATE_TEST_SUITE_P(Calls, ForeignThreadTest, testing::ValuesIn(ForeignCalls),
                         [](const testing::TestParamInfo<TForeignCall>& info) { return std::string(info.param.id); });

}  // namespace
