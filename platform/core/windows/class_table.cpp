// Window classes: RegisterClassA / UnregisterClassA and the layer's built-in control classes.
#include <cctype>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/windows/class_table.h"

#include "platform/core/controls/button_control.h"
#include "platform/core/controls/edit_control.h"
#include "platform/core/controls/message_box.h"

namespace core {

namespace {

// Keeps one process-wide list of window classes, seeded with the built-in ones the first time it
// is touched. Lookup, registration, removal and reset each hold tableLock for their whole scan or
// change. Lookup copies the entry out, so what a caller got stays usable after the class is
// removed.
struct ClassEntry {
  std::string name;
  WindowClassInfo info;
  bool builtIn;
};

std::mutex tableLock;

std::vector<ClassEntry> BuiltInClasses() {
  std::vector<ClassEntry> table;
  table.push_back({"BUTTON", {ButtonProc, WindowKind::Button, PaintButton, nullptr, nullptr}, true});
  table.push_back({"EDIT", {EditProc, WindowKind::Edit, PaintEdit, nullptr, nullptr}, true});
  // A class background may be a system colour index plus 1 in place of a real brush, which keeps
  // null free to mean no background.
  const auto buttonFace = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
  table.push_back({MessageBoxClassName, {MessageBoxProc, WindowKind::Custom, nullptr, nullptr, buttonFace}, true});
  return table;
}

// Call with tableLock held: the reference is to the shared vector itself, which registration,
// removal and reset change in place.
std::vector<ClassEntry>& Table() {
  static std::vector<ClassEntry> table = BuiltInClasses();
  return table;
}

// Class names compare without regard to letter case.
bool SameName(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  // Both names must end together: "EDIT" against "EDITOR" leaves the loop at i = 4 with b[4] =
  // 'O', so they differ.
  return i == a.size() && b[i] == '\0';
}

// A class name given as a small integer (an atom) is not a string the layer can read.
bool IsReadableName(const char* name) { return reinterpret_cast<std::uintptr_t>(name) > 0xFFFF; }

}  // namespace

bool FindWindowClass(const char* name, WindowClassInfo* info) {
  if (!IsReadableName(name)) return false;
  std::lock_guard<std::mutex> lock(tableLock);
  for (const ClassEntry& e : Table()) {
    if (SameName(e.name, name)) {
      *info = e.info;
      return true;
    }
  }
  return false;
}

void ResetClassTable() {
  std::lock_guard<std::mutex> lock(tableLock);
  Table() = BuiltInClasses();
}

}  // namespace core

using namespace core;

WORD RegisterClassA(const WNDCLASSA* wc) {
  if (wc == nullptr || wc->lpfnWndProc == nullptr || !IsReadableName(wc->lpszClassName)) return 0;
  std::lock_guard<std::mutex> lock(tableLock);
  auto& table = Table();
  for (const ClassEntry& e : table) {
    // Built-in entries are in the same list, so registering "Button" fails just as a second
    // registration of a program's class does.
    if (SameName(e.name, wc->lpszClassName)) return 0;
  }
  table.push_back({wc->lpszClassName, {wc->lpfnWndProc, WindowKind::Custom, nullptr, wc->hIcon, wc->hbrBackground}, false});
  // Zero means failure, so the numbers start at 0xC000. With three built-in classes, the first
  // registered one makes the size 4 and gets 0xC003.
  return static_cast<WORD>(0xC000 + table.size() - 1);
}

BOOL UnregisterClassA(const char* className, HINSTANCE /*instance*/) {
  if (!IsReadableName(className)) return FALSE;
  std::lock_guard<std::mutex> lock(tableLock);
  auto& table = Table();
  for (auto it = table.begin(); it != table.end(); ++it) {
    // Built-in classes are passed over, so removing "EDIT" returns FALSE. Names are unique, so the
    // first match is the only one, and returning at once avoids using the erased iterator.
    if (!it->builtIn && SameName(it->name, className)) {
      table.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}
