// Putting a process-wide record back to its start values.
#pragma once

#include <memory>

// Makes `record` afresh from its member initialisers. A record of atomics
// cannot be assigned as a whole, and a hand-kept list of its fields would
// miss the next one added. Only for records that no other thread uses
// meanwhile (a framework started again, before its threads run).
template <typename Record>
void MakeAfresh(Record& record) {
  std::destroy_at(&record);
  std::construct_at(&record);
}
