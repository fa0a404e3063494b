// Drawing and painting on real image windows: the colour dialogue, the
// colour pick, every picked figure and the test patterns' colour tables.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/tests/framework_fixture.h"
#include "image/image_slots_win.h"
#include "image/slot_table.h"
#include "qorlib.h"
#include "tools/tests/tool_commands.h"
#include "tools/flood_fill.h"
#include "tools/pixels.h"
#include "tools/primitives.h"

namespace {

using DrawingTools = ToolCommandTest;

uint32_t Black(int, int) { return 0; }

// The three colours that the colour commands may change, compared as one value so that a test also
// notices a colour that should have stayed as it was.
struct Colours {
  int draw, text, trueType;
  bool operator==(const Colours&) const = default;
};
Colours ColoursNow() { return FromWorker<Colours>([] { return Colours{DrawColour, qor_tc, qor_tttc}; }); }
void SetColours(Colours c) {
  OnWorker([c] {
    DrawColour = c.draw;
    qor_tc = c.text;
    qor_tttc = c.trueType;
  });
}

struct Owned {
  HWND owner, found = nullptr;
};
// Called for each top-level window; returning FALSE ends the enumeration. "#32770" is the window
// class of standard dialogue boxes, and the owner check passes over those belonging to other
// windows. A class name too long for the buffer is cut and cannot match.
BOOL CALLBACK FindOwnedDialogue(HWND window, LPARAM data) {
  auto* o = reinterpret_cast<Owned*>(data);
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (lstrcmpW(name, L"#32770") != 0 || GetWindow(window, GW_OWNER) != o->owner || !IsWindowVisible(window))
    return TRUE;
  o->found = window;
  return FALSE;
}
// The dialogue box that `owner` owns, once it shows; null when none did.
HWND WaitForDialogue(HWND owner) {
  Owned o{owner};
  // The dialogue appears some time after the command is posted, so the enumeration is repeated
  // until it finds one or the wait gives up.
  WaitFor([&] {
    EnumWindows(FindOwnedDialogue, reinterpret_cast<LPARAM>(&o));
    return o.found != nullptr;
  });
  return o.found;
}

// The colour dialogue's red, green and blue fields.
constexpr int RedField = 706, GreenField = 707, BlueField = 708;

TEST_F(DrawingTools, TheColourDialogueStartsAtTheDrawingColourAndItsAnswerSetsAllThree) {
  const HWND window = MakePicture(0, 32, 0, 0, 120, 90, Black);
  ASSERT_TRUE(window);
  SetColours({0x123456, 0x111111, 0x222222});
  // Posted rather than sent, because the test has to go on and work the dialogue while the command
  // is still being carried out.
  PostMessageW(window, WM_COMMAND, CommandColourChange, 0);
  HWND dialogue = WaitForDialogue(window);
  ASSERT_TRUE(dialogue);
  // 0x123456 splits into red 0x12, green 0x34 and blue 0x56, that is 18, 52 and 86 in the fields.
  EXPECT_EQ(GetDlgItemInt(dialogue, RedField, nullptr, FALSE), 0x12u);
  EXPECT_EQ(GetDlgItemInt(dialogue, GreenField, nullptr, FALSE), 0x34u);
  EXPECT_EQ(GetDlgItemInt(dialogue, BlueField, nullptr, FALSE), 0x56u);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialogue, RedField))) << "opened in full";
  // Cancelled: the colour it started with goes into both text colours too.
  PostMessageW(dialogue, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialogue); }));
  // The dialogue's window is gone before its answer has necessarily been stored; the worker has to
  // catch up before the colours are read.
  ASSERT_TRUE(SyncWorker());
  EXPECT_EQ(ColoursNow(), (Colours{0x123456, 0x123456, 0x123456}));

  PostMessageW(window, WM_COMMAND, CommandColourChange, 0);
  dialogue = WaitForDialogue(window);
  ASSERT_TRUE(dialogue);
  SetDlgItemInt(dialogue, RedField, 200, FALSE);
  PostMessageW(dialogue, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialogue); }));
  ASSERT_TRUE(SyncWorker());
  // Only red was edited: 200 is 0xC8, and green and blue keep their 0x34 and 0x56.
  EXPECT_EQ(ColoursNow(), (Colours{0xC83456, 0xC83456, 0xC83456}));
}

TEST_F(DrawingTools, AColourDialogueWhoseImageClosesChangesNoColour) {
  const HWND window = MakePicture(0, 32, 0, 0, 120, 90, Black);
  ASSERT_TRUE(window);
  // Three different values make this outcome distinct from a cancel, which would copy 0x123456
  // into both text colours.
  SetColours({0x123456, 0x111111, 0x222222});
  PostMessageW(window, WM_COMMAND, CommandColourChange, 0);
  const HWND dialogue = WaitForDialogue(window);
  ASSERT_TRUE(dialogue);
  PostMessageW(window, WM_CLOSE, 0, 0);  // the image goes, and with its window the dialogue
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialogue); }));
  ASSERT_TRUE(SyncWorker());
  EXPECT_FALSE(FromWorker<int>([] { return QOR_ImageInUse(0); }));
  EXPECT_EQ(ColoursNow(), (Colours{0x123456, 0x111111, 0x222222}));
}

TEST_F(DrawingTools, PickTakesThePixelsWordAndAtEightBitsItsTableEntry) {
  std::vector<uint32_t> table = Tinted();
  // An entry with a value of its own, so that the picked table colour cannot be mistaken for the
  // index 7.
  table[7] = 0x0A141E;
  // Index 7 stands in column 30 alone, so the click at (30, 40) also proves that the right column
  // is read.
  const HWND grey = MakePicture(1, 8, 0, 0, 120, 90, [](int x, int) { return x == 30 ? 7u : 0u; }, false, table);
  const HWND rgb = MakePicture(2, 32, 200, 0, 120, 90, [](int, int) { return 0xAB123456u; });
  ASSERT_TRUE(grey && rgb);
  SetColours({0x00FFFFFF, 0x111111, 0x222222});
  ASSERT_NO_FATAL_FAILURE(ChooseAndClick(grey, CommandColourPick, {{30, 40}}));
  // The drawing colour takes the raw index, the TrueType colour takes the entry behind it, and
  // qor_tc is left alone.
  EXPECT_EQ(ColoursNow(), (Colours{7, 0x111111, 0x0A141E}));
  ASSERT_NO_FATAL_FAILURE(ChooseAndClick(rgb, CommandColourPick, {{5, 5}}));
  // The top byte 0xAB survives: the whole 32-bit word is taken, not just its colour part.
  EXPECT_EQ(ColoursNow(), (Colours{static_cast<int>(0xAB123456u), 0x111111, static_cast<int>(0xAB123456u)}));
}

// The pixels a drawing leaves in a black w x h image, drawn on a windowless
// image of the same size.
std::vector<uint32_t> Drawn(int w, int h, const std::function<void()>& draw) {
  return FromWorker<std::vector<uint32_t>>([&] {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    const SavedSelection saved = SaveSelection();
    QOR_AttachImageBuffer(250, 32, w, h, pixels.data());
    draw();
    QOR_DetachImageBuffer(250);
    PutSelectionBack(saved);
    return pixels;
  });
}

TEST_F(DrawingTools, EachPickedFigureIsDrawnWhereThePickSaysInTheDrawingColour) {
  constexpr int W = 160, H = 120;  // shown at 100%: clicks are image positions
  const HWND window = MakePicture(3, 32, 0, 0, W, H, Black);
  ASSERT_TRUE(window);
  ASSERT_EQ(ShapeOf(3).zoom, 100);
  SetColours({0x00FF00, 0, 0});
  const int c = 0x00FF00;
  // The clicks need not match the arguments. The plain box is picked from its far corner and
  // expected with its corners in order. A circle's second click gives the radius: from (30, 24) to
  // (36, 32) is 6 across and 8 down, so 10. Horizontal and vertical lines use one coordinate of
  // their click and span the image.
  const struct {
    int id;
    std::initializer_list<POINT> clicks;
    std::function<void()> draw;
  } cases[] = {
      {CommandLineNormal, {{2, 3}, {50, 20}}, [] { DrawLine(c, 2, 3, 50, 20); }},
      {CommandLineHorizontal, {{5, 10}}, [] { DrawLine(c, 0, 10, W - 1, 10); }},
      {CommandLineVertical, {{7, 30}}, [] { DrawLine(c, 7, 0, 7, H - 1); }},
      {CommandBoxNormal, {{40, 30}, {10, 5}}, [] { DrawBox(10, 5, 40, 30); }},
      {CommandBoxFill, {{10, 5}, {40, 30}}, [] { FillBox(10, 5, 40, 30, c, c); }},
      {CommandBoxFillXor, {{10, 5}, {40, 30}}, [] { XorFillBox(10, 5, 40, 30); }},
      {CommandCircleNormal, {{30, 24}, {40, 24}}, [] { DrawCircle(c, 30, 24, 10); }},
      {CommandCircleFill, {{30, 24}, {36, 32}}, [] { FillCircle(30, 24, 10); }},
      {CommandCircleFillXor, {{30, 24}, {30, 14}}, [] { XorFillCircle(30, 24, 10); }},
      {CommandPaint, {{3, 3}}, [] { FloodFill(3, 3); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.id);
    // Each expected picture starts from black, so the figure of the case before has to go first.
    OnWorker([] { ClearImagePixels(3); });
    ASSERT_NO_FATAL_FAILURE(ChooseAndClick(window, k.id, k.clicks));
    EXPECT_EQ(SlotPixels(3), Drawn(W, H, k.draw));
    EXPECT_EQ(CurrentSlot(), 3);
  }

  // Twice "Fill XOR" on the same rectangle gives the picture back.
  OnWorker([] { DrawBox(0, 0, 20, 20); });
  // The box outline runs partly through the picked rectangle, so the XOR has to restore lit pixels
  // as well as black ones.
  const std::vector<uint32_t> before = SlotPixels(3);
  for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(ChooseAndClick(window, CommandBoxFillXor, {{4, 6}, {33, 41}}));
  EXPECT_EQ(SlotPixels(3), before);
}

TEST_F(DrawingTools, ACancelledPickDrawsNothing) {
  const HWND window = MakePicture(0, 32, 0, 0, 64, 48, Black);
  ASSERT_TRUE(window);
  // Choose leaves the pick waiting for its first click, so the right button arrives while it is
  // still open.
  Choose(window, CommandBoxFill);
  PostMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
  ASSERT_TRUE(WaitFor([] { return PickMode.load() == 0; }));
  // A figure drawn by mistake would come after the pick has ended, so the worker is given time to
  // finish before the pixels are read.
  ASSERT_TRUE(SyncWorker());
  EXPECT_EQ(SlotPixels(0), std::vector<uint32_t>(64 * 48, 0));
}

TEST_F(DrawingTools, OnEightBitsGreyRampsSetTheGreyTableAndColourPatternsKeepTheirs) {
  const std::vector<uint32_t> table = Tinted();
  const HWND window = MakePicture(4, 8, 0, 0, 256, 100, Black, false, table);
  ASSERT_TRUE(window);
  ASSERT_TRUE(CarryOut(window, CommandPatternRgb));
  EXPECT_EQ(PaletteOf(4), table);
  EXPECT_EQ(SlotPixels(4)[0], 0xFFu) << "the blue byte of the top-left (0, 0, 255)";
  ASSERT_TRUE(CarryOut(window, CommandPatternGrey));
  // The ramp pattern stores the grey level itself as the index, so entry i has to be grey i for
  // the picture to look right.
  std::vector<uint32_t> ramp(256);
  for (uint32_t i = 0; i < 256; ++i) ramp[i] = i * 0x010101u;
  EXPECT_EQ(PaletteOf(4), ramp);
  EXPECT_EQ(SlotPixels(4)[255], 254u) << "255 * 255 / 256 in the top row's last column";
}

}  // namespace
