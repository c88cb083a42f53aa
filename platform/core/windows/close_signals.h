// SIGINT, SIGTERM and SIGHUP as a close of the main window.
#pragma once

namespace core {

// Installs the handling once; TakeSignalCloseRequest takes a pending request (true once per signal).
void InstallCloseSignals();
bool TakeSignalCloseRequest();

}  // namespace core
