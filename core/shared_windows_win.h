// Reading SharedWindows (core/runtime_state.h): the worker's windows as it
// published them. Either thread.
#pragma once

#include <windows.h>

#include <atomic>

#include "core/runtime_state.h"

// The published handle, or null for none. It may belong to a window closed
// just after: calls made with it then fail harmlessly.
inline HWND PublishedWindow(const std::atomic<void*>& published) {
  return static_cast<HWND>(published.load(std::memory_order_acquire));
}
