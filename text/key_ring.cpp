/*
 * Passes characters between two threads without a lock: Put and Take each work from a snapshot of
 * both indices and publish the new pair by compare-exchange, retrying from the fresh state if it
 * changed. Equal indices mean full and read -1 means empty, so all 256 slots can be used.
 */
#include "text/key_ring.h"

bool TypedKeyRing::Put(char16_t c) {
  uint32_t state = state_.load(std::memory_order_acquire);
  for (;;) {
    const Indices i = Unpack(state);
    if (i.write == i.read) return false;  // full
    // The slot is not in the ring, so only this thread touches it.
    characters_[i.write] = c;
    // The first character of an empty ring also sets read, to the slot just filled.
    const Indices next{i.read == -1 ? i.write : i.read, (i.write + 1) % Size};
    if (state_.compare_exchange_weak(state, Pack(next), std::memory_order_acq_rel,
                                     std::memory_order_acquire))
      return true;
  }
}

char16_t TypedKeyRing::Take() {
  uint32_t state = state_.load(std::memory_order_acquire);
  for (;;) {
    const Indices i = Unpack(state);
    if (i.read == -1) return 0;
    // Read before the exchange: once the new state is published, Put may reuse this slot.
    const char16_t c = characters_[i.read];
    const int after = (i.read + 1) % Size;
    // Catching up with write empties the ring: read 255 and write 0 give after 0, hence -1.
    const Indices next{after == i.write ? -1 : after, i.write};
    if (state_.compare_exchange_weak(state, Pack(next), std::memory_order_acq_rel,
                                     std::memory_order_acquire))
      return c;
  }
}

void TypedKeyRing::Clear() { state_.store(Pack({-1, 0})); }
