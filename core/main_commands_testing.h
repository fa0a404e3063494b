// What the main window's commands show to their tests alone.
#pragma once

// True while a main window command, or a drop, runs (waiting for the worker
// or for typed input).
bool MainCommandRunning();
