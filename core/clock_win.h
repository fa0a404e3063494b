// The millisecond clock of the framework: the high-resolution counter scaled
// to milliseconds. Readings wrap; elapsed times are unsigned differences.
#pragma once

#include <cstdint>

// Reads the counter frequency; start-up calls it before any reading.
void StartMillisecondClock();
uint32_t MillisecondClock();
