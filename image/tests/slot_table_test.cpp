// The slot table without windows: attaching buffers, and the selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "image/slot_table.h"
#include "image/tests/selection_history.h"
#include "qorlib.h"

namespace {

// TearDown frees all the slots, so an image that one test attaches cannot make a later test's
// attach fail with 1.
class SlotTable : public ::testing::Test {
 protected:
  void SetUp() override { ResetImageSlotTable(); }
  void TearDown() override {
    for (int i = 0; i < ImageSlotCount; ++i) QOR_DetachImageBuffer(i);
  }
  // 64 words are exactly an 8 x 8 image at 32 bits, the largest that is attached to it
  // successfully here.
  std::vector<uint32_t> buffer = std::vector<uint32_t>(64);
};

// Newest first, so the front is the slot that the next restore goes to.
std::vector<int> History() {
  std::vector<int> h;
  for (int i = 0; i < 8; ++i) h.push_back(SelectionHistoryEntry(i));
  return h;
}

TEST_F(SlotTable, AttachRefusesWhatCreationRefuses) {
  // At 4 bytes a pixel, 30000 x 30000 needs 3.6e9 bytes, above the 2^30 limit. 65536 x 65536 needs
  // 2^34, which would wrap to 0 in 32 bits and seem to fit.
  const struct { int slot, bits, width, height; bool pixels; int result; } cases[] = {
      {-1, 32, 4, 4, true, 4},    {256, 32, 4, 4, true, 4},
      {0, 16, 4, 4, true, 3},     {0, 32, 4, 4, false, 3},
      {0, 32, 30000, 30000, true, 3},  // beyond a 32-bit process
      {0, 32, 65536, 65536, true, 3},  // beyond 32-bit arithmetic
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QOR_AttachImageBuffer(c.slot, c.bits, c.width, c.height, c.pixels ? buffer.data() : nullptr), c.result)
        << c.slot << " " << c.bits << " " << c.width;
    EXPECT_FALSE(IsImage(0));
  }
  ASSERT_EQ(QOR_AttachImageBuffer(0, 32, 0, -5, buffer.data()), 0);
  EXPECT_EQ(ImageSlots[0].width, 1);
  EXPECT_EQ(ImageSlots[0].height, 1);
  // 8 bits and 2 x 2 are valid in themselves, so the 1 can only come from the slot being in use.
  EXPECT_EQ(QOR_AttachImageBuffer(0, 8, 2, 2, buffer.data()), 1);
  EXPECT_EQ(ImageSlots[0].bits, 32) << "a used slot stays as it was";
}

TEST_F(SlotTable, AttachSelectsAndPixelsReachTheBuffer) {
  ASSERT_EQ(QOR_AttachImageBuffer(7, 32, 8, 8, buffer.data()), 0);
  EXPECT_EQ(CurrentImage, 7);
  QOR_SetPixel(3, 2, 0x123456);
  EXPECT_EQ(buffer[2 * 8 + 3], 0x123456u);
  EXPECT_EQ(ImageBits[7], buffer.data());
  EXPECT_EQ(static_cast<void*>(ImageBits8[7]), static_cast<void*>(buffer.data()));
  // Detaching leaves CurrentImage at 7, so the pixel calls below address a slot that holds no
  // image.
  QOR_DetachImageBuffer(7);
  QOR_SetPixel(3, 2, 0x654321);  // the current slot is free: touches nothing
  EXPECT_EQ(buffer[2 * 8 + 3], 0x123456u);
  EXPECT_EQ(QOR_GetPixel(3, 2), 0);
}

TEST_F(SlotTable, SelectionHistoryPushesAndPops) {
  std::vector<uint32_t> b(1);
  for (int s : {0, 3, 5}) ASSERT_EQ(QOR_AttachImageBuffer(s, 32, 1, 1, b.data()), 0);
  // Attaching selected 0, 3, then 5; start from a known history.
  ASSERT_EQ(QOR_SelectImage(0), 0);
  ASSERT_EQ(QOR_SelectImage(3), 0);
  ASSERT_EQ(QOR_SelectImage(5), 0);
  // Had the refused call pushed 5, the first restore below would give 5 instead of 3.
  EXPECT_EQ(QOR_SelectImage(9), 1) << "a free slot changes nothing";
  EXPECT_EQ(CurrentImage, 5);
  ASSERT_EQ(RestoreImageSelection(), 0);
  EXPECT_EQ(CurrentImage, 3);
  ASSERT_EQ(RestoreImageSelection(), 0);
  EXPECT_EQ(CurrentImage, 0);
}

TEST_F(SlotTable, RestoreKeepsTheOldestEntryTwice) {
  std::vector<uint32_t> b(1);
  // Each attach pushes the slot selected before it. The ninth push drops the entry from before the
  // loop, so the history is known whatever was selected at the start.
  for (int s = 1; s <= 9; ++s) ASSERT_EQ(QOR_AttachImageBuffer(s, 32, 1, 1, b.data()), 0);
  EXPECT_EQ(History(), (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1}));
  ASSERT_EQ(RestoreImageSelection(), 0);
  EXPECT_EQ(CurrentImage, 8);
  // The 8 is popped and the rest move up one place; the last place keeps its 1, which now appears
  // twice.
  EXPECT_EQ(History(), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 1}));
}

TEST_F(SlotTable, RestoreOfAFreedSlotChangesNothing) {
  std::vector<uint32_t> b(1);
  ASSERT_EQ(QOR_AttachImageBuffer(2, 32, 1, 1, b.data()), 0);
  ASSERT_EQ(QOR_AttachImageBuffer(4, 32, 1, 1, b.data()), 0);
  // Slot 2 is the newest entry, pushed when 4 was attached, so the restore meets a free slot and
  // must not pop it.
  QOR_DetachImageBuffer(2);
  const std::vector<int> history = History();
  EXPECT_EQ(RestoreImageSelection(), 1);
  EXPECT_EQ(CurrentImage, 4);
  EXPECT_EQ(History(), history);
}

// The history against the plain shifting model it must behave as, over long
// runs of selections and restores that wrap the ring many times, with free
// slots among them.
TEST_F(SlotTable, HistoryBehavesAsAShiftedArray) {
  std::vector<uint32_t> b(1);
  for (int s : {0, 1, 2, 5, 9}) ASSERT_EQ(QOR_AttachImageBuffer(s, 32, 1, 1, b.data()), 0);
  int model[8];
  // The attaches above have already pushed entries, so the model starts from the real history.
  for (int i = 0; i < 8; ++i) model[i] = SelectionHistoryEntry(i);
  int current = CurrentImage;
  // A fixed seed makes each run take the same steps, so a reported step can be reproduced.
  unsigned seed = 12345;
  for (int step = 0; step < 2000; ++step) {
    seed = seed * 1103515245u + 12345u;
    const int slot = static_cast<int>((seed >> 16) % 11);  // 3, 4, 6.. are free
    if ((seed >> 8) % 3 == 0) {
      const bool ok = IsImage(model[0]);
      ASSERT_EQ(RestoreImageSelection(), ok ? 0 : 1) << step;
      if (ok) {
        current = model[0];
        // model[7] is not overwritten, which repeats the oldest entry.
        std::copy(model + 1, model + 8, model);
      }
    } else {
      const bool ok = IsImage(slot);
      ASSERT_EQ(QOR_SelectImage(slot), ok ? 0 : 1) << step;
      if (ok) {
        // The ranges overlap with the target one place higher, so the copy must run from the back;
        // the oldest entry drops out.
        std::copy_backward(model, model + 7, model + 8);
        model[0] = current;
        current = slot;
      }
    }
    ASSERT_EQ(CurrentImage, current) << step;
    ASSERT_EQ(History(), std::vector<int>(model, model + 8)) << step;
  }
}

}  // namespace
