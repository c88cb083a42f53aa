// Connects the simulation worker to the drawing and the main window.
#pragma once

// Fills WorkerHooks; call before the worker starts.
void InstallWorkerHooks();
