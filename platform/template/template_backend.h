// The backend to copy for a new platform: every entry of the backend table, what it must do and what the core
// relies on, filled in with the least that works (windows kept in memory, no screen). A program hands it to
// UseBackend as any other; a test runs the toy on it, so that it stays true to the table.
#pragma once

#include "platform/core/backend.h"

const core::Backend& TemplateBackend();
