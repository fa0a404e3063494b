// The ring of typed characters from the text windows to line input. Both
// ends are on the worker, which owns the text windows: the window procedure
// puts while a line input pumps, and the line input takes.
#pragma once

#include <atomic>
#include <cstdint>

class TypedKeyRing {
 public:
  static constexpr int Size = 256;

  // Stores c; false when the ring is full and c is dropped.
  bool Put(char16_t c);
  // The oldest waiting character, or 0 when none waits.
  char16_t Take();
  void Clear();

  // Where the next Put and Take go (tests read both; line input asks
  // ReadIndex whether anything waits before it sleeps).
  int WriteIndex() const { return Unpack(state_.load()).write; }
  int ReadIndex() const { return Unpack(state_.load()).read; }  // -1: empty

 private:
  struct Indices {
    int read;
    int write;
  };
  // Both indices live in one word: Put's "first character of an empty
  // ring" and Take's "last character taken" each decide on both at once,
  // so neither can overwrite the other's change.
  static uint32_t Pack(Indices i) { return static_cast<uint32_t>(i.read & 0x1FF) << 16 | static_cast<uint32_t>(i.write); }
  static Indices Unpack(uint32_t s) {
    const int read = static_cast<int>(s >> 16);
    return {read == 0x1FF ? -1 : read, static_cast<int>(s & 0xFFFF)};
  }

  char16_t characters_[Size] = {};
  std::atomic<uint32_t> state_{Pack({-1, 0})};
};
