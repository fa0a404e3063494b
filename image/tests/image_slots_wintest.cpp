// Image slots with their real windows and DIB sections, on the worker thread.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/tests/framework_fixture.h"
#include "image/image_slots_win.h"
#include "image/slot_table.h"
#include "qorlib.h"

namespace {

// The framework starts inside AsUserMain rather than in SetUp, so each test makes a single call
// and puts its whole scenario in one body. A failed ASSERT ends that body alone.
class ImageSlotWindows : public FrameworkTest {
 protected:
  // Runs `body` once as the user program, on the worker thread that owns
  // every image window.
  void AsUserMain(std::function<void()> body) {
    StartFramework();
    ASSERT_TRUE(RunAsUserMain(std::move(body)));
  }
};

// The buffer is larger than the 255 characters that a caption may have, so a caption over that
// limit is seen and not cut down to a passing length.
std::string Caption(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// The count travels as a pointer in the LPARAM, and returning TRUE keeps the enumeration going. A
// class name too long for the buffer is cut to 15 characters and still cannot equal the short name
// compared here.
BOOL CALLBACK CountImageWindow(HWND window, LPARAM count) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (std::wcscmp(name, L"qor_iw") == 0) ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// Image windows of the calling thread, whether or not a slot holds them.
int ImageWindowCount() {
  int count = 0;
  // Windows are listed for the calling thread, so this gives a useful count only inside a body run
  // by AsUserMain.
  EnumThreadWindows(GetCurrentThreadId(), CountImageWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}


TEST_F(ImageSlotWindows, CreationResultsAndSizes) {
  AsUserMain([] {
    ASSERT_EQ(QOR_CreateImage(3, "first", 40, 40, 20, 10, 100), 0);
    const HWND window = UsedImageWindow(3);
    ASSERT_TRUE(window);
    QOR_SetPixel(4, 5, 0x123456);
    // A used slot is refused with 1 even though the depth and size differ. Window, depth, width
    // and pixel are checked afterwards because a half-done replacement could change one of them.
    EXPECT_EQ(QOR_CreateImage8(3, "second", 80, 80, 50, 50, 100), 1);
    EXPECT_EQ(UsedImageWindow(3), window);
    EXPECT_EQ(ImageSlots[3].bits, 32);
    EXPECT_EQ(ImageSlots[3].width, 20);
    EXPECT_EQ(ImageBits[3][5 * 20 + 4], 0x123456u) << "the used slot is untouched";
    // The caption is built from the slot's zoom and not from the requested 100, since creation may
    // raise the zoom for a small image.
    EXPECT_EQ(Caption(window), "first(" + std::to_string(ImageSlots[3].zoom) + "%)");
    // 256 and -1 lie just outside the slot range on either side and give 4. The lines below give 3
    // for a depth of 16 and 2 for a shape that no zoom can fit.
    EXPECT_EQ(QOR_CreateImage(256, "x", 0, 0, 8, 8, 100), 4);
    EXPECT_EQ(QOR_CreateImage(-1, "x", 0, 0, 8, 8, 100), 4);
    EXPECT_EQ(CreateImageSlot(7, "x", 0, 0, 8, 8, 16, 1, 100), 3);
    EXPECT_EQ(QOR_CreateImage(8, "tall", 0, 0, 10, 10000, 100), 2);
    EXPECT_FALSE(IsImage(7));
    EXPECT_FALSE(IsImage(8));
    EXPECT_EQ(ImageWindowCount(), 1) << "refusals make no window";

    // Sizes below 1 are raised to 1 instead of being refused, so 0 x -5 becomes a 1 x 1 image.
    ASSERT_EQ(QOR_CreateImage(9, "dot", 60, 60, 0, -5, 100), 0);
    EXPECT_EQ(ImageSlots[9].width, 1);
    EXPECT_EQ(ImageSlots[9].height, 1);
    EXPECT_EQ(CurrentImage, 9);
    FitResult fit;
    // The expected zoom is computed with the limits of this display, because a fixed number would
    // hold for one screen size only.
    ASSERT_EQ(FitZoom(1, 1, 100, GetFitLimits(1), &fit), 0);
    EXPECT_EQ(ImageSlots[9].zoom, fit.zoom) << "raised to the least window";
    RECT client;
    GetClientRect(UsedImageWindow(9), &client);
    EXPECT_EQ(client.right, ImageSlots[9].clientWidth);
    EXPECT_EQ(client.bottom, ImageSlots[9].clientHeight);
    EXPECT_GE(client.right, GetFitLimits(1).minWidth);
  });
}

TEST_F(ImageSlotWindows, BuffersThatCannotBeMadeFailCleanly) {
  AsUserMain([] {
    // 30000 x 30000 overflows 32-bit sizes; 15000 x 15000 passes that test
    // but no 32-bit process gets a DIB section that large, so it fails after
    // its window exists.
    for (int side : {30000, 15000}) {
      // At 4 bytes a pixel, 30000 x 30000 needs 3,600,000,000 bytes, over the signed 32-bit limit
      // of 2,147,483,647. 15000 x 15000 needs 900,000,000, which is under it.
      SCOPED_TRACE(side);
      EXPECT_EQ(QOR_CreateImage(5, "huge", 10, 10, side, side, 100), 3);
      EXPECT_FALSE(IsImage(5));
      EXPECT_EQ(ImageBits[5], nullptr);
      EXPECT_EQ(UsedImageWindow(5), nullptr);
      EXPECT_EQ(ImageWindowCount(), 0) << "the window made for it is gone";
      QOR_SetPixel(0, 0, 1);  // the current slot is free: touches nothing
      EXPECT_EQ(QOR_GetPixel(0, 0), 0);
    }
    // Uses the slot that has just failed twice, so state left over from a failure would make this
    // creation fail.
    EXPECT_EQ(QOR_CreateImage(5, "fine", 10, 10, 64, 64, 100), 0) << "the slot stayed cleanly free";
  });
}

TEST_F(ImageSlotWindows, CaptionsFollowZoomDepthAndStretchMode) {
  AsUserMain([] {
    ASSERT_EQ(QOR_CreateImage8(4, "gray", 30, 30, 400, 300, 50), 0);
    const HWND window = UsedImageWindow(4);
    EXPECT_EQ(Caption(window), "gray(50%)[8bit]");
    // A new image starts with COLORONCOLOR and a plain caption; HALFTONE is what adds the star at
    // the end.
    EXPECT_EQ(GetImageStretchMode(4), COLORONCOLOR);
    ASSERT_EQ(SetImageStretchMode(4, HALFTONE), 0);
    EXPECT_EQ(GetImageStretchMode(4), HALFTONE);
    EXPECT_EQ(Caption(window), "gray(50%)[8bit]*");
    SetImageStretchMode(4, 12345);  // not a mode: nothing changes
    EXPECT_EQ(GetImageStretchMode(4), HALFTONE);
    // A zoom change rewrites the caption and must carry the depth mark and the star along.
    ASSERT_EQ(SetImageZoom(4, 100), 0);
    EXPECT_EQ(Caption(window), "gray(100%)[8bit]*");

    ASSERT_EQ(QOR_CreateImage(1, "work", 0, 300, 4000, 3000, 10), 0);
    EXPECT_EQ(Caption(UsedImageWindow(1)), "work(10%)");

    const std::string longTitle(400, 'q');
    ASSERT_EQ(QOR_CreateImage(2, longTitle.c_str(), 50, 50, 200, 100, 100), 0);
    SetImageStretchMode(2, HALFTONE);
    const std::string shown = Caption(UsedImageWindow(2));
    EXPECT_LE(shown.size(), 255u);
    // The last seven characters are exactly the zoom and the star, so a caption cut at its end
    // would fail here.
    EXPECT_EQ(shown.substr(shown.size() - 7), "(100%)*") << "the title gives way, not the zoom";
    EXPECT_EQ(std::strcmp(ImageSlots[2].title, longTitle.c_str()), 0) << "the slot keeps the whole name";
    // Slot 200 is free: reading its mode gives 0 and setting it reports 1.
    EXPECT_EQ(GetImageStretchMode(200), 0);
    EXPECT_EQ(SetImageStretchMode(200, HALFTONE), 1);
  });
}

TEST_F(ImageSlotWindows, SelectionHistoryAndDestroyingTheCurrentImage) {
  AsUserMain([] {
    ASSERT_EQ(QOR_CreateImage(3, "three", 20, 20, 64, 64, 100), 0);
    ASSERT_EQ(QOR_CreateImage8(5, "five", 120, 20, 64, 64, 100), 0);
    ASSERT_EQ(QOR_SelectImage(3), 0);
    ASSERT_EQ(QOR_SelectImage(5), 0);
    // Creation leaves 5 current, then 3 and 5 are selected in turn. The first restore goes back to
    // 3 and the second to 5.
    ASSERT_EQ(RestoreImageSelection(), 0);
    EXPECT_EQ(CurrentImage, 3);
    ASSERT_EQ(RestoreImageSelection(), 0);
    EXPECT_EQ(CurrentImage, 5) << "what was current before 3 was selected";
    EXPECT_EQ(SelectImageByWindow(UsedImageWindow(3)), 3);
    EXPECT_EQ(CurrentImage, 3);
    EXPECT_EQ(FindImageByWindow(MainWindow), -1);

    QOR_SelectImage(5);
    uint32_t table[256];
    ASSERT_EQ(GetCurrentPalette(table), 0);
    EXPECT_EQ(table[200], 200u * 0x010101u) << "a grey ramp";
    const HWND window = UsedImageWindow(5);
    ASSERT_EQ(QOR_DestroyImage(5), 0);
    EXPECT_FALSE(IsWindow(window));
    // Destroying the current image does not move the selection. Calls that use the current image
    // must therefore cope with a free slot: the palette calls return 1, drawing does nothing and
    // reading a pixel gives 0.
    EXPECT_EQ(CurrentImage, 5) << "names a free slot now";
    EXPECT_EQ(GetCurrentPalette(table), 1);
    EXPECT_EQ(SetCurrentPalette(table, 256), 1);
    QOR_SetPixel(1, 1, 7);
    EXPECT_EQ(QOR_GetPixel(1, 1), 0);
    EXPECT_EQ(QOR_DestroyImage(5), 1);
    QOR_SelectImage(3);
    EXPECT_EQ(GetCurrentPalette(table), 2) << "not 8-bit";

    // The close box destroys the slot too.
    SendMessageW(UsedImageWindow(3), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsImage(3));
    EXPECT_EQ(ImageWindowCount(), 0);
  });
}

TEST_F(ImageSlotWindows, ResizeKeepsTableZoomAndModeButNotPixels) {
  AsUserMain([] {
    ASSERT_EQ(QOR_CreateImage8(6, "eight", 200, 150, 61, 40, 200), 0);
    uint32_t table[256];
    // The mask matters for the last entry: 255 * 0x010203 is 0x10100FD, which needs more than 24
    // bits and is reduced to 0x0100FD.
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint32_t>(i * 0x010203 & 0xFFFFFF);
    ASSERT_EQ(SetCurrentPalette(table, 256), 0);
    SetImageStretchMode(6, HALFTONE);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 61; ++x) QOR_SetPixel(x, y, x + y);
    RECT before;
    GetWindowRect(UsedImageWindow(6), &before);
    // With 7 current, the check after the resize shows that resizing slot 6 also selects it.
    QOR_CreateImage(7, "other", 10, 10, 32, 32, 100);  // leaves 7 current

    ASSERT_EQ(QOR_ResizeImage(6, 99, 50), 0);
    EXPECT_EQ(CurrentImage, 6);
    const ImageSlot& s = ImageSlots[6];
    EXPECT_EQ(s.width, 99);
    EXPECT_EQ(s.height, 50);
    EXPECT_EQ(s.zoom, 200);
    // 99 pixels at 200% make a client area 198 wide.
    EXPECT_EQ(s.clientWidth, 198);
    EXPECT_EQ(GetImageStretchMode(6), HALFTONE);
    EXPECT_EQ(Caption(UsedImageWindow(6)), "eight(200%)[8bit]*");
    uint32_t after[256];
    ASSERT_EQ(GetCurrentPalette(after), 0);
    EXPECT_EQ(std::memcmp(after, table, sizeof table), 0);
    const uint8_t* p = ImageBits8[6];
    size_t lit = 0;
    // Counts over the stride instead of the width, so stale bytes in the row padding are found as
    // well.
    for (int i = 0; i < QOR_ImageStride8(99) * 50; ++i) lit += p[i] != 0;
    EXPECT_EQ(lit, 0u) << "the pixels, padding included, start at 0";
    RECT now;
    GetWindowRect(UsedImageWindow(6), &now);
    EXPECT_EQ(now.left, before.left);
    EXPECT_EQ(now.top, before.top);
    // Slots 6 and 7 account for the two windows. A third would mean that the window replaced by
    // the resize was not destroyed.
    EXPECT_EQ(ImageWindowCount(), 2) << "the old window is gone";
  });
}

TEST_F(ImageSlotWindows, AFailedResizeKeepsTheOldImage) {
  AsUserMain([] {
    ASSERT_EQ(QOR_CreateImage(2, "keep", 100, 100, 50, 40, 100), 0);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 50; ++x) QOR_SetPixel(x, y, x * 0x10101 + y);
    const HWND window = UsedImageWindow(2);
    // Both the address and a copy of the contents are kept: a failed resize must leave the same
    // buffer in place, not an equal one at another address.
    uint32_t* const bits = ImageBits[2];
    const std::vector<uint32_t> pixels(bits, bits + 50 * 40);
    const struct { int width, height, result; } cases[] = {
        {10, 10000, 2},     // no zoom fits
        {30000, 30000, 3},  // beyond 32-bit sizes
        {15000, 15000, 3},  // its DIB section cannot be made
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.width);
      EXPECT_EQ(QOR_ResizeImage(2, c.width, c.height), c.result);
      ASSERT_TRUE(IsImage(2));
      EXPECT_EQ(UsedImageWindow(2), window);
      EXPECT_TRUE(IsWindow(window));
      EXPECT_EQ(ImageBits[2], bits);
      EXPECT_EQ(ImageSlots[2].width, 50);
      EXPECT_EQ(ImageSlots[2].height, 40);
      EXPECT_EQ(std::memcmp(bits, pixels.data(), pixels.size() * 4), 0);
      // The last case fails after its new window has been made, so a count of 1 shows that this
      // window was destroyed and the old one kept.
      EXPECT_EQ(ImageWindowCount(), 1);
      // The far corner is read through the public call: 49 * 0x10101 + 39 is 0x313158.
      EXPECT_EQ(QOR_GetPixel(49, 39), static_cast<int>(49 * 0x10101 + 39));
    }
    EXPECT_EQ(QOR_ResizeImage(2, 4000, 3000), 0) << "and a later resize still works";
  });
}

// Reads the screen back: runs alone, since other tests' windows share the display.
class ImageScreenSerial : public ImageSlotWindows {};

TEST_F(ImageScreenSerial, UpdatePutsTheBufferOnTheScreen) {
  AsUserMain([] {
    constexpr int W = 160, H = 120;
    ASSERT_EQ(QOR_CreateImage(0, "screen", 300, 200, W, H, 100), 0);
    // The first comparison reads one screen pixel per image pixel, which holds at exactly 100%.
    ASSERT_EQ(ImageSlots[0].zoom, 100);
    const HWND window = UsedImageWindow(0);
    PumpFor(300);  // mapped and first painted
    auto draw = [](int seed) {
      // No channel overflows into the next: red reaches 170 with the larger seed, green 238, and
      // blue stays below 256. The seed shifts red, so a picture from an earlier draw cannot match.
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) QOR_SetPixel(x, y, ((x + seed) << 16) | ((y * 2) << 8) | (x ^ y));
    };
    auto expected = [](int x, int y, int seed) {
      return static_cast<uint32_t>(((x + seed) << 16) | ((y * 2) << 8) | (x ^ y));
    };
    // The window is valid now, so no paint message follows: only the call
    // itself can draw the new pixels. Wine hands a window's drawing to the X
    // server while the thread takes messages, hence the pumping reads.
    ASSERT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    draw(7);
    ASSERT_EQ(QOR_UpdateImage(0), 0);
    GdiFlush();
    std::vector<uint32_t> shown;
    WaitFor([&] {
      PumpMessages();
      return (shown = ScreenPixels(window, W, H)) == std::vector<uint32_t>(ImageBits[0], ImageBits[0] + W * H);
    }, 3000);
    // The wait's own result is not tested. If the time runs out, `shown` holds the last reading,
    // and this count tells how many pixels were wrong.
    int wrong = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) wrong += shown[y * W + x] != expected(x, y, 7);
    EXPECT_EQ(wrong, 0) << "at 100%";

    ASSERT_EQ(SetImageZoom(0, 300), 0);
    ASSERT_EQ(ImageSlots[0].zoom, 300);
    PumpFor(300);
    ASSERT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    draw(11);
    ASSERT_EQ(QOR_UpdateImage(0), 0);
    GdiFlush();
    auto stretchedRight = [&] {
      PumpMessages();
      shown = ScreenPixels(window, 3 * W, 3 * H);
      // Samples the centre of each 3 x 3 block in rows of 480 pixels. Image pixel (2, 1) is
      // expected at screen column 7 of row 4, index 4 * 480 + 7 = 1927.
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
          if (shown[(3 * y + 1) * 3 * W + 3 * x + 1] != expected(x, y, 11)) return false;
      return true;
    };
    EXPECT_TRUE(WaitFor(stretchedRight, 3000)) << "each pixel a 3 x 3 block at 300%";
  });
}

TEST_F(ImageSlotWindows, ZoomChangesResizeTheWindowAndBorderDragsDoNot) {
  AsUserMain([] {
    ASSERT_EQ(QOR_CreateImage(1, "z", 100, 100, 200, 100, 100), 0);
    const HWND window = UsedImageWindow(1);
    RECT before;
    GetWindowRect(window, &before);
    // A zoom of 0 is not an error: it is raised to the smallest zoom whose client area meets both
    // minimum sizes.
    ASSERT_EQ(SetImageZoom(1, 0), 0);
    const FitLimits limits = GetFitLimits(1);
    EXPECT_GE(ImageSlots[1].zoom, 1);
    EXPECT_GE(ImageSlots[1].clientWidth, limits.minWidth);
    EXPECT_GE(ImageSlots[1].clientHeight, limits.minHeight);
    // One percent less must break at least one of the minimums, otherwise the chosen zoom was not
    // the smallest.
    const int least = ImageSlots[1].zoom - 1;
    EXPECT_TRUE(200 * least / 100 < limits.minWidth || 100 * least / 100 < limits.minHeight) << "the smallest such zoom";
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, ImageSlots[1].clientWidth);
    EXPECT_EQ(client.bottom, ImageSlots[1].clientHeight);
    RECT after;
    GetWindowRect(window, &after);
    EXPECT_EQ(after.left, before.left) << "not moved";
    // A zoom that is far too large is likewise reduced to fit and still returns 0, whereas the
    // free slot 9 below returns 1.
    EXPECT_EQ(SetImageZoom(1, 1000000), 0);
    EXPECT_LE(ImageSlots[1].clientWidth, limits.maxWidth);
    EXPECT_EQ(SetImageZoom(9, 100), 1);

    GetWindowRect(window, &before);
    // WM_SIZING passes a rectangle that the window may rewrite in place. This one moves the left,
    // right and bottom edges, and the handler must put back the present window rectangle.
    RECT proposed{before.left - 30, before.top, before.right + 40, before.bottom + 25};
    SendMessageW(window, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&proposed));
    EXPECT_TRUE(EqualRect(&proposed, &before)) << "the border keeps the size";
  });
}

}  // namespace
