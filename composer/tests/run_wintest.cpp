// The composer's run in this process: its buttons and fields worked through
// their windows, its images read from their slots.
#include <algorithm>
#include <string>
#include <vector>

#include "core/field_text.h"
#include "composer/control.h"
#include "composer/made_pictures.h"
#include "composer/options.h"
#include "composer/tests/composer_run_fixture.h"
#include "core/gdiplus_win.h"
#include "image/image_slots_win.h"

namespace {

TEST_F(ComposerRun, StartWithWidthZeroThenWidth800RendersWhatWidth800Renders) {
  MakeSource();
  ASSERT_TRUE(StartRun());
  const std::vector<uint32_t> expected = Pixels(OutputSlot);
  ASSERT_EQ(expected.size(), 800u * 480u);
  ASSERT_TRUE(BreakAndWaitForRunEnd());

  // Width 0 asks for images 1 pixel wide and 480 high, which do not fit on
  // the screen: the run starts without them, and its first pass adopts the 0.
  MakeSource();
  SetField(0, 0);
  Command(CommandStart);
  ASSERT_TRUE(WaitFor([] {
    return Program.runsStarted.load() == 2 && FromWorker<int>([] { return Composer.width.adopted; }) == 0;
  }));
  SetField(0, 800);
  ASSERT_TRUE(WaitFor([] {
    return FromWorker<bool>([] { return QOR_GetImageWidth(OutputSlot) == 800 && Composer.sizeChanged == 0; });
  })) << "the new width was not applied";
  EXPECT_EQ(FromWorker<int>([] { return QOR_GetImageWidth(WorkSlot); }), 4800);
  EXPECT_TRUE(Pixels(OutputSlot) == expected) << "the output differs from a run started at width 800";
}

constexpr int PitchPlusHundredthButton = 3;

// The pitch after one press of a pitch button from `s`: the step, then the
// field's 10 digits read back by the Pitch poll; true when that poll renders
// again.
bool StepPitchAsTheRunDoes(ComposerState& s, int button) {
  PressButton(s, button);
  char shown[64];
  FormatFieldReal(s.pitch, shown, sizeof shown);
  return PollPitch(s, ParseFieldReal(shown)) == PollResult::Adopted;
}

// A person tapping "pitch+" five times, each tap taken before the next: every
// tap steps the pitch, and renders once, and once more where the field's 10
// digits give back another double, which the Pitch poll then adopts.
TEST_F(ComposerRun, FivePressesTakenInTurnStepThePitchFiveTimes) {
  MakeSource();
  ASSERT_TRUE(StartRun());
  ComposerState expected = FromWorker<ComposerState>([] { return Composer; });
  unsigned expectedRenders = 0;
  const unsigned before = Renders();
  for (int k = 0; k < 5; ++k) {
    expectedRenders += 1 + StepPitchAsTheRunDoes(expected, PitchPlusButton);
    Click(PitchPlusButton);
    ASSERT_TRUE(WaitFor([&] { return Pitch() == expected.pitch; }, 5000))
        << "pitch " << Pitch() << " after press " << k + 1 << ", expected " << expected.pitch;
  }
  ASSERT_TRUE(WaitFor([&] { return Renders() - before >= expectedRenders; }, 5000));
  // A render too many would come within the same pass, before its wait.
  PumpFor(300);
  EXPECT_EQ(Renders() - before, expectedRenders);
}

// Taps faster than the run takes them (while it renders, say) are all there
// when it next reads the button, and step the pitch once; a tap of another
// button among them still counts. The pitch only rises, so had the three
// stepped it three times it would never read as expected.
TEST_F(ComposerRun, PressesWaitingForTheSameReadStepThePitchOnce) {
  MakeSource();
  ASSERT_TRUE(StartRun());
  ComposerState expected = FromWorker<ComposerState>([] { return Composer; });
  StepPitchAsTheRunDoes(expected, PitchPlusButton);
  StepPitchAsTheRunDoes(expected, PitchPlusHundredthButton);
  // Queued by the worker itself, so that its next pump takes all four.
  OnWorker([] {
    for (int button : {PitchPlusButton, PitchPlusButton, PitchPlusButton, PitchPlusHundredthButton})
      PostMessageW(GetDlgItem(ButtonBox.window, ControlFirstButton + button), BM_CLICK, 0, 0);
  });
  EXPECT_TRUE(WaitFor([&] { return Pitch() == expected.pitch; }, 5000))
      << "pitch " << Pitch() << ", expected " << expected.pitch;
}

TEST_F(ComposerRun, ATypedPitchIsTakenOnce) {
  MakeSource();
  ASSERT_TRUE(StartRun());
  const unsigned before = Renders();
  TypePitch(L"18.5");
  ASSERT_TRUE(WaitFor([] { return Pitch() == 18.5; }, 5000));
  // Leaving the field again with the same text changes nothing.
  TypePitch(L"18.5");
  PumpFor(300);
  EXPECT_EQ(Renders() - before, 1u);
}

TEST_F(ComposerRun, CapAfterALoadIntoTheSourceWindowSavesTheOutput) {
  MakeSource();
  OnWorker([] {
    QOR_SelectImage(SourceSlot);
    QOR_SaveImage(0, "source.bmp", 1280, 480);
  });
  ASSERT_TRUE(StartRun());
  // What the source window's "Load image file" does once a file is chosen:
  // the window's slot becomes the current image and stays so.
  OnWorker([] {
    SelectImageByWindow(UsedImageWindow(SourceSlot));
    QOR_LoadImage("source.bmp", 0, 0);
  });
  DeleteFileW((folder + L"\\source.bmp").c_str());
  ASSERT_EQ(FromWorker<int>([] { return static_cast<int>(CurrentImage); }), SourceSlot);

  Press(CapButton);
  const std::wstring saved = folder + L"\\lenti_test.png";
  ASSERT_TRUE(WaitFor([&] { return GetFileAttributesW(saved.c_str()) != INVALID_FILE_ATTRIBUTES; }))
      << "cap saved nothing";
  const std::vector<uint32_t> output = Pixels(OutputSlot);

  Gdiplus::Bitmap picture(saved.c_str());
  ASSERT_EQ(picture.GetLastStatus(), Gdiplus::Ok);
  ASSERT_EQ(picture.GetWidth(), 800u);
  ASSERT_EQ(picture.GetHeight(), 480u);
  Gdiplus::Rect all(0, 0, 800, 480);
  Gdiplus::BitmapData data{};
  ASSERT_EQ(picture.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, &data), Gdiplus::Ok);
  int differing = 0;
  for (int y = 0; y < 480; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data.Scan0) + y * data.Stride);
    for (int x = 0; x < 800; ++x) differing += (row[x] & 0xFFFFFF) != output[static_cast<size_t>(y) * 800 + x];
  }
  picture.UnlockBits(&data);
  EXPECT_EQ(differing, 0) << "lenti_test.png is not the output image";
}

// The composer started from a command line: every option reaches the run
// (the set-up takes the whole starting record), and --calibrate makes the
// source itself.
class ComposerRunFromCommandLine : public ComposerRun {
 protected:
  void SetUp() override {
    ComposerStart = ParseCommandLine({"--calibrate", "--view-num", "3", "--slant", "0.5", "--phase", "1.5", "--grain",
                                      "pixel", "--dpi", "300", "--width", "320", "--height", "200"},
                                     false)
                        .start;
    ComposerRun::SetUp();
  }
  void TearDown() override {
    ComposerRun::TearDown();
    ComposerStart = ComposerState{};
  }
};

TEST_F(ComposerRunFromCommandLine, OptionsReachTheRunAndCalibrateMakesTheSource) {
  Command(CommandStart);
  // The any-slant renderer's seven status lines follow its first render.
  ASSERT_TRUE(WaitFor([] {
    return FromWorker<bool>([] {
      const TextSlot& t = TextSlots[0];
      return QOR_ImageInUse(OutputSlot) && t.cursorY == 7 * t.lineHeight;
    });
  }));
  const ComposerState s = FromWorker<ComposerState>([] { return Composer; });
  EXPECT_EQ(s.anySlant, 1);
  EXPECT_EQ(s.slant, 0.5);
  EXPECT_EQ(s.phase, 1.5);
  EXPECT_EQ(s.pixelGrain, 1);
  EXPECT_EQ(s.dpi, 300);
  EXPECT_EQ(s.pic_num, 3) << "the calibration's views are the source's";
  const std::vector<uint32_t> source = Pixels(SourceSlot);
  const int width = FromWorker<int>([] { return QOR_GetImageWidth(SourceSlot); });
  ASSERT_EQ(width % 3, 0);
  for (int v = 0; v < 3; ++v) EXPECT_EQ(source[v * width / 3 + 2], CalibrationColour(v)) << v;
  // The output shows every view's colour somewhere.
  const std::vector<uint32_t> output = Pixels(OutputSlot);
  for (int v = 0; v < 3; ++v)
    EXPECT_NE(std::find(output.begin(), output.end(), CalibrationColour(v)), output.end()) << v;
}

}  // namespace
