// Window classes: RegisterClassA / UnregisterClassA beside the layer's own classes.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/windows/class_table.h"

namespace core {

namespace {

// Keeps one table of window classes, the layer's own and the program's, guarded by tableLock.
// Registration refuses a name already present in any letter case, so a lookup can match at most
// one entry. Entries marked system outlast both UnregisterClassA and ResetClassTable, while the
// program's can be removed by either. FindWindowClass copies the info out, so the caller's result
// does not depend on the table after the lock is released.
struct ClassEntry {
  std::string name;
  WindowClassInfo info;
  bool system;  // one of the layer's own
};

std::mutex tableLock;

// Callers must hold tableLock for as long as they use the returned reference.
std::vector<ClassEntry>& Table() {
  static std::vector<ClassEntry> table;
  return table;
}

// Class names compare without regard to letter case.
bool SameName(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  // Both names must end together: "EDIT" matches "edit", but against "EDITOR" the loop stops at i
  // = 4 with b unfinished, so the result is false.
  return i == a.size() && b[i] == '\0';
}

// A class name given as a small integer (an atom) is not a string the layer can read.
bool IsReadableName(const char* name) { return reinterpret_cast<std::uintptr_t>(name) > 0xFFFF; }

// The caller must already hold tableLock; std::mutex is not recursive, so this function cannot
// take it again.
bool TakenLocked(const char* name) {
  const auto& table = Table();
  return std::any_of(table.begin(), table.end(), [name](const ClassEntry& e) { return SameName(e.name, name); });
}

}  // namespace

void RegisterSystemClass(const char* name, const WindowClassInfo& info) {
  std::lock_guard<std::mutex> lock(tableLock);
  if (!TakenLocked(name)) Table().push_back({name, info, true});
}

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
  auto& table = Table();
  table.erase(std::remove_if(table.begin(), table.end(), [](const ClassEntry& e) { return !e.system; }), table.end());
}

}  // namespace core

using namespace core;

WORD RegisterClassA(const WNDCLASSA* wc) {
  if (wc == nullptr || wc->lpfnWndProc == nullptr || !IsReadableName(wc->lpszClassName)) return 0;
  std::lock_guard<std::mutex> lock(tableLock);
  if (TakenLocked(wc->lpszClassName)) return 0;
  auto& table = Table();
  table.push_back({wc->lpszClassName, {wc->lpfnWndProc, nullptr, wc->hIcon, wc->hbrBackground}, false});
  // The result is 0xC000 plus the new entry's index, so the third entry in the table returns
  // 0xC002; 0 is kept for failure.
  return static_cast<WORD>(0xC000 + table.size() - 1);
}

BOOL UnregisterClassA(const char* className, HINSTANCE /*instance*/) {
  if (!IsReadableName(className)) return FALSE;
  std::lock_guard<std::mutex> lock(tableLock);
  auto& table = Table();
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (!it->system && SameName(it->name, className)) {
      // Erasing invalidates the iterator, so the loop has to end here; names are unique, so no
      // later entry could match.
      table.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}
