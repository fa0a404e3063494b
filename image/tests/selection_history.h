// The selection history read entry by entry, for tests.
#pragma once

#include "qorlib.h"

// Entry i of the history: 0 the newest, 7 the oldest.
inline int SelectionHistoryEntry(int i) {
  return static_cast<int>(qor_internal::SelectionHistory >> (8 * (i & 7)) & 0xFF);
}
