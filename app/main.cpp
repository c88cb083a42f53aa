// The vexlora program: no command line, no settings; everything happens in VexloraMain.
#include "app/startup.h"

int main() { return VexloraMain(); }
