// The Process menu and Clipping on real image windows: what the resized
// slot keeps, what a failed resize leaves, and the clip's new window.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/tests/framework_fixture.h"
#include "image/image_slots_win.h"
#include "image/slot_table.h"
#include "qorlib.h"
#include "tools/tests/tool_commands.h"

namespace {

using ProcessingTools = ToolCommandTest;

TEST_F(ProcessingTools, DoubleSizeUnderColorOnColorRepeatsEachSourcePixel) {
  const HWND window = MakePicture(1, 32, 0, 0, 2, 2, [](int x, int y) { return (x + y) % 2 ? 0x00FF8000u : 0x000080FFu; });
  ASSERT_TRUE(window);
  ASSERT_EQ(FromWorker<int>([] { return GetImageStretchMode(1); }), COLORONCOLOR);
  ASSERT_TRUE(CarryOut(window, CommandSize200));
  const Shape s = ShapeOf(1);
  ASSERT_EQ(s.width, 4);
  ASSERT_EQ(s.height, 4);
  EXPECT_NE(s.window, window) << "the resize made a new window";
  const std::vector<uint32_t> p = SlotPixels(1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(p[y * 4 + x] & 0xFFFFFF, ((x / 2 + y / 2) % 2 ? 0x00FF8000u : 0x000080FFu)) << x << "," << y;
  EXPECT_EQ(CurrentSlot(), 1) << "the rescaled slot is current";
}

TEST_F(ProcessingTools, DoubleSizeOfAnEightBitImageKeepsItsIndicesAndTable) {
  const std::vector<uint32_t> table = Tinted();
  const HWND window = MakePicture(1, 8, 0, 0, 120, 90, [](int x, int y) { return static_cast<uint32_t>((x + y) & 0xFF); },
                                  false, table);
  ASSERT_TRUE(window);
  ASSERT_TRUE(CarryOut(window, CommandSize200));
  const Shape s = ShapeOf(1);
  ASSERT_EQ(s.width, 240);
  ASSERT_EQ(s.height, 180);
  EXPECT_EQ(s.bits, 8);
  EXPECT_EQ(PaletteOf(1), table);
  const std::vector<uint32_t> p = SlotPixels(1);
  int wrong = 0;
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 240; ++x) wrong += p[y * 240 + x] != static_cast<uint32_t>((x / 2 + y / 2) & 0xFF);
  EXPECT_EQ(wrong, 0);
}

uint32_t Diagonals(int x, int y) { return static_cast<uint32_t>((x + 3 * y) & 0xFF); }

// Reads the screen back: alone, so that no other test's window lies over it.
using ProcessingScreenSerial = ToolCommandTest;

TEST_F(ProcessingScreenSerial, TurningAnEightBitImageKeepsItsTableAndShowsTheTurnInTheNewWindow) {
  const std::vector<uint32_t> table = Tinted();
  const HWND window = MakePicture(2, 8, 60, 60, 160, 120, Diagonals, false, table);
  ASSERT_TRUE(window);
  ASSERT_TRUE(MakePicture(0, 32, 400, 60, 120, 90, Diagonals));  // current before the command
  ASSERT_TRUE(CarryOut(window, CommandRotateRight));
  const Shape s = ShapeOf(2);
  ASSERT_EQ(s.width, 120);
  ASSERT_EQ(s.height, 160);
  ASSERT_EQ(s.bits, 8);
  ASSERT_EQ(s.zoom, 100);
  EXPECT_EQ(PaletteOf(2), table);
  EXPECT_EQ(CurrentSlot(), 2) << "the turned slot is current";
  std::vector<uint32_t> expected(size_t{120} * 160);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 120; ++x) expected[y * 120 + x] = Diagonals(y, 119 - x);
  EXPECT_EQ(SlotPixels(2), expected);

  for (uint32_t& v : expected) v = table[v];
  std::vector<uint32_t> shown;
  EXPECT_TRUE(WaitFor([&] { return (shown = ScreenPixels(s.window, 120, 160)) == expected; }, 5000))
      << "the new window shows the turned picture";
}

TEST_F(ProcessingTools, ASizeOrTurnThatCannotBeShownLeavesImageWindowAndPixels) {
  // Images 2 pixels across fit only the free limits: within the screen's, no
  // zoom makes them as wide as the least window without making them too
  // high. Half or double of 2 x 600, or 600 x 2 turned, cannot be shown.
  const struct { int w, h, id; } cases[] = {
      {2, 600, CommandSize50}, {2, 600, CommandSize200}, {600, 2, CommandRotateRight}, {600, 2, CommandRotateLeft}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " command " << c.id);
    const HWND window =
        MakePicture(0, 32, 0, 0, c.w, c.h, [](int x, int y) { return static_cast<uint32_t>(y << 12 | x); }, true);
    ASSERT_TRUE(window);
    const std::vector<uint32_t> before = SlotPixels(0);
    ASSERT_TRUE(CarryOut(window, c.id));
    const Shape s = ShapeOf(0);
    EXPECT_EQ(s.window, window);
    EXPECT_EQ(s.width, c.w);
    EXPECT_EQ(s.height, c.h);
    EXPECT_EQ(SlotPixels(0), before);
    FromWorker<int>([] { return QOR_DestroyImage(0); });
  }
}

// Reserves the process's address space in blocks of at least `least` bytes,
// as far as it goes, so that no larger block can be had until it ends.
class AddressSpaceHog {
 public:
  explicit AddressSpaceHog(SIZE_T least) {
    blocks_.reserve(4096);
    for (SIZE_T size = SIZE_T{1} << 30; size >= least; size /= 2)
      while (blocks_.size() < blocks_.capacity())
        if (void* p = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS)) blocks_.push_back(p);
        else break;
  }
  ~AddressSpaceHog() {
    for (void* p : blocks_) VirtualFree(p, 0, MEM_RELEASE);
  }
  // Gives the last (smallest) block back.
  void ReleaseOne() {
    VirtualFree(blocks_.back(), 0, MEM_RELEASE);
    blocks_.pop_back();
  }

 private:
  std::vector<void*> blocks_;
};

TEST_F(ProcessingTools, WithoutMemoryForItsCopyASizeOrTurnLeavesThePicture) {
  // 3000 x 2500 at 32 bits is 30 MB. With the address space taken in blocks
  // of 8 MB but one, the half-size image (7.5 MB) could be made, its copy of
  // the picture and the turn's packed copy could not.
  const HWND window = MakePicture(0, 32, 0, 0, 3000, 2500, [](int x, int y) { return static_cast<uint32_t>(x ^ y << 12); });
  ASSERT_TRUE(window);
  const std::vector<uint32_t> before = SlotPixels(0);
  {
    AddressSpaceHog hog(SIZE_T{8} << 20);
    hog.ReleaseOne();
    for (int id : {CommandSize50, CommandRotateRight}) {
      SCOPED_TRACE(id);
      ASSERT_TRUE(CarryOut(window, id));
      const Shape s = ShapeOf(0);
      EXPECT_EQ(s.window, window);
      EXPECT_EQ(s.width, 3000);
      EXPECT_EQ(s.height, 2500);
    }
  }
  EXPECT_EQ(SlotPixels(0), before);
}

TEST_F(ProcessingTools, ClippingAnEightBitImageMakesItsTableAndPixelsIntoTheLowestFreeSlot) {
  const std::vector<uint32_t> table = Tinted();
  ASSERT_TRUE(MakePicture(0, 32, 400, 0, 200, 150, [](int, int) { return 0u; }));  // slot 0 is taken
  const HWND source =
      MakePicture(5, 8, 0, 200, 200, 150, [](int x, int y) { return static_cast<uint32_t>((x * 5 + y) & 0xFF); }, false,
                table);
  ASSERT_TRUE(source);
  const std::vector<uint32_t> before = SlotPixels(5);
  // The second click above and left of the first: the corners come sorted.
  ASSERT_NO_FATAL_FAILURE(ChooseAndClick(source, CommandClipping, {{150, 100}, {20, 30}}));

  const Shape clip = ShapeOf(1);
  ASSERT_TRUE(clip.window) << "the clip goes to slot 1";
  EXPECT_EQ(FromWorker<std::string>([] { return std::string(ImageSlots[1].title); }), "(20,30)-(150,100)");
  EXPECT_EQ(clip.width, 131);
  EXPECT_EQ(clip.height, 71);
  EXPECT_EQ(clip.bits, 8);
  EXPECT_EQ(PaletteOf(1), table);
  std::vector<uint32_t> expected;
  for (int y = 30; y <= 100; ++y)
    for (int x = 20; x <= 150; ++x) expected.push_back(before[y * 200 + x]);
  EXPECT_EQ(SlotPixels(1), expected);
  EXPECT_EQ(SlotPixels(5), before) << "the rubber band is gone from the source";
  EXPECT_EQ(CurrentSlot(), 1) << "the clip is current";
}

TEST_F(ProcessingTools, InvertAndTheFlipsLeaveTheCurrentImageAlone) {
  const HWND window = MakePicture(3, 32, 0, 0, 120, 90, [](int x, int y) { return static_cast<uint32_t>(x << 8 | y); });
  ASSERT_TRUE(window);
  ASSERT_TRUE(MakePicture(4, 32, 200, 0, 120, 90, Diagonals));  // current before the commands
  const std::vector<uint32_t> before = SlotPixels(3);
  ASSERT_TRUE(CarryOut(window, CommandInvert));
  EXPECT_EQ(SlotPixels(3)[5 * 120 + 7], (7u << 8 | 5u) ^ 0x00FFFFFFu);
  ASSERT_TRUE(CarryOut(window, CommandFlipHorizontal));
  EXPECT_EQ(SlotPixels(3)[5 * 120 + 112], (7u << 8 | 5u) ^ 0x00FFFFFFu);
  ASSERT_TRUE(CarryOut(window, CommandFlipVertical));
  EXPECT_EQ(SlotPixels(3)[84 * 120 + 112], (7u << 8 | 5u) ^ 0x00FFFFFFu);
  EXPECT_EQ(CurrentSlot(), 4);
}

}  // namespace
