/*
 * Scales performance counter ticks to milliseconds by a factor that must be set first.
 */
#include "core/clock_win.h"

#include <windows.h>

namespace {

double ClockScale = 1.0;  // milliseconds per counter tick

}  // namespace

void StartMillisecondClock() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  ClockScale = 1000.0 / static_cast<double>(frequency.QuadPart);
}

uint32_t MillisecondClock() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  // The 64-bit step makes readings wrap modulo 2^32; converting an out-of-range double directly is
  // undefined.
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<double>(now.QuadPart) * ClockScale));
}
