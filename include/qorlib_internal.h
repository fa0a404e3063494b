// qorlib_internal.h - the records behind qorlib.h's inline pixel operations.
//
// NOT part of the interface. qorlib.h includes this file only so that its
// inline selection and pixel operations can be defined where the compiler
// sees them. A user program (the lenticular composer is one) must not include
// it nor name anything it declares: the framework defines these records, keeps
// them in step with the image slots, and may change them in any version.
#pragma once

#include <cstdint>

extern long CurrentImage;  // declared for user programs in qorlib.h
extern long PenX, PenY;

namespace qor_internal {

// Each slot has a view that the inline operations read; the slot code keeps
// it in step with the slot, and a free slot's view is 0 x 0. No pixel store
// may look to the compiler as if it could change a view, the selection or the
// pen, so that loops keep them in registers: hence unsigned long sizes, long
// slot and pen, a 64-bit history and 8-bit pixels stored as PixelIndex
// (a plain byte may alias anything).
enum class PixelIndex : uint8_t {};
struct PixelView {
  uint32_t* bits32;  // 32-bit images, else null
  uint8_t* bits8;    // 8-bit images, else null
  unsigned long width;
  unsigned long height;
  unsigned long stride8;  // bytes per row of an 8-bit image
};
struct SlotView {
  unsigned long inUse;  // 1 while the slot holds an image
  PixelView pixels;
};
extern SlotView SlotViews[256];
// The 8 slots that were current before the current one, one byte each,
// newest in the low byte: a selection shifts the word by one byte.
extern uint64_t SelectionHistory;

inline const PixelView& CurrentView() { return SlotViews[CurrentImage].pixels; }

// QOR_SetPixel without the pen. Both pixel operations read the view's fields
// before the bounds test, on every path, so that they stay in registers.
inline void StorePixel(int x, int y, int colour) {
  const PixelView& v = CurrentView();
  uint32_t* const bits32 = v.bits32;
  const unsigned long width = v.width, height = v.height;
  if (static_cast<uint32_t>(x) >= width || static_cast<uint32_t>(y) >= height) return;
  if (bits32)
    bits32[static_cast<uint32_t>(y) * width + static_cast<uint32_t>(x)] = static_cast<uint32_t>(colour);
  else
    reinterpret_cast<PixelIndex*>(v.bits8)[static_cast<uint32_t>(y) * v.stride8 + static_cast<uint32_t>(x)] =
        static_cast<PixelIndex>(static_cast<uint8_t>(colour));
}

}  // namespace qor_internal
