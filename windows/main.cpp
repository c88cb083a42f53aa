// The vexlora program on Windows: the system's window manager and GDI are the window layer, so there is no
// backend to choose. A GUI-subsystem program (no console); the C runtime calls main as on any other system.
#include "app/startup.h"

int main() { return VexloraMain(); }
