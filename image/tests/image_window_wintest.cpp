// The image window procedure with real windows on the worker thread: its two
// menus as built, keys, the wheel, popups, dialogues and dropped files.
#include <windows.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "boxes/boxes_win.h"
#include "core/tests/framework_fixture.h"
#include "image/image_files_win.h"
#include "image/image_slots_win.h"
#include "image/image_window_win.h"
#include "image/slot_table.h"
#include "image/tests/dialog_fixture.h"
#include "image/tests/dib_fixture.h"
#include "image/tests/picture_fixture.h"
#include "qorlib.h"
#include "text/text_win.h"
#include "tools/tests/pick_fixture.h"

using namespace dialog_fixture;
using namespace pick_fixture;
using namespace picture_fixture;

namespace {

// A menu as one line per item: "text|id", "text|id|checked", "-" for a
// separator, and "text>" followed by the submenu's items in braces.
std::vector<std::string> MenuLines(HMENU menu) {
  // An item with a submenu is written by recursion: Change|1031 and Pick|1052 under Color...
  // become "Color...>{Change|1031;Pick|1052;}". Each nested line ends in a semicolon, so order and
  // nesting both take part in the comparison.
  std::vector<std::string> lines;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t text[128] = {};
    // Filled in anew for each item, because GetMenuItemInfoW overwrites cch with the length of the
    // text it returned and would cut the next one short.
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
    item.dwTypeData = text;
    item.cch = 128;
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
    if (item.fType & MFT_SEPARATOR) {
      lines.push_back("-");
      continue;
    }
    std::string line = AnsiBytes(text);
    // None of the expected lists contains "|greyed", so an item that is unexpectedly disabled
    // fails the comparison.
    if (item.fState & (MFS_GRAYED | MFS_DISABLED)) line += "|greyed";
    if (item.hSubMenu) {
      line += ">{";
      for (const std::string& sub : MenuLines(item.hSubMenu)) {
        line += sub;
        line += ';';
      }
      line += "}";
    } else {
      line += '|';
      line += std::to_string(item.wID);
      if (item.fState & MFS_CHECKED) line += "|checked";
    }
    lines.push_back(line);
  }
  return lines;
}

// The 14 lines expected of the window menu, with at most one zoom item checked. Pass 0 when the
// zoom is none of 50, 100 and 200, since no item has that id.
std::vector<std::string> WindowMenuAt(int checkedId) {
  auto zoomItem = [&](const char* text, int id) {
    return std::string(text) + "|" + std::to_string(id) + (id == checkedId ? "|checked" : "");
  };
  return {"Cut\tCtrl+X|1011",
          "Copy\tCtrl+C|1012",
          "Paste\tCtrl+V|1013",
          "-",
          "&Load image file|1004",
          "&Save as|1010",
          "-",
          zoomItem("Zoom: 50%", 1007),
          zoomItem("Zoom:100%\tCtrl+0", 1008),
          zoomItem("Zoom:200%", 1009),
          "&Zoom...|1046",
          "-",
          "&Resize...|1047",
          "&Destroy\tCtrl+Q|1005"};
}

// The 15 lines expected of the tools menu. Only the Information submenu depends on the depth: 8
// bits have a single line entry with its own id, other depths the colour variants.
std::vector<std::string> ToolsMenuFor(int bits) {
  const std::string information =
      bits == 8 ? "Information...>{Pixel|1015;Line(Lumi)|1070;}"
                : "Information...>{Pixel|1015;Line(RGB)|1016;Line(HSV)|1017;Line(YCrCb)|1018;Line(CrCb)|1021;-;"
                  "Area(CrCb)|1022;}";
  return {"Process...>{Invert|1058;-;R. Rotate|1061;L. Rotate|1062;-;Horz. Flip|1059;Vert. Flip|1060;-;"
          "Size 50.0%|1063;Size 70.7%|1064;Size 141.4%|1065;Size 200.0%|1066;}",
          "-",
          information,
          "-",
          "Test Pattern...>{RGB|1053;HSV|1054;YCrCb|1055;Yuv|1067;YIQ|1068;Grey|1071;}",
          "-",
          "Clipping\tCtrl+R|1019",
          "-",
          "Color...>{Change|1031;Pick|1052;}",
          "Draw Line...>{Normal|1032;Horz.|1034;Vert.|1035;}",
          "Draw Box...>{Normal|1036;Fill|1037;Fill XOR|1038;}",
          "Draw Circle...>{Normal|1039;Fill|1040;Fill XOR|1041;}",
          "TrueType...>{Draw|1048;Font Change|1049;}",
          "Draw Text|1042",
          "Paint|1043"};
}

// Gives an empty string for a slot without an image. It works from the test thread too, because
// reading the text of a window in the same process sends WM_GETTEXT to the thread that owns it.
std::string Caption(int slot) {
  char text[300] = {};
  if (IsImage(slot)) GetWindowTextA(static_cast<HWND>(ImageSlots[slot].window), text, sizeof text);
  return text;
}

// Posts a message to a window of the worker and handles it there at once.
void PostAndHandle(HWND window, UINT message, WPARAM wParam, LPARAM lParam = 0) {
  // Call this on the worker only: PumpMessages dispatches for the calling thread, and the result
  // can be checked as soon as this returns.
  PostMessageW(window, message, wParam, lParam);
  PumpMessages();
}

class ImageWindow : public PickTest {};

TEST_F(ImageWindow, MenusAsBuiltForBothDepthsAndZooms) {
  OnWorker([] {
    ASSERT_EQ(QOR_CreateImage(3, "rgb", 0, 0, 400, 300, 100), 0);
    ASSERT_EQ(QOR_CreateImage8(4, "grey", 420, 0, 400, 300, 100), 0);
    for (int slot : {3, 4}) {
      for (int zoom : {50, 100, 137}) {
        ASSERT_EQ(SetImageZoom(slot, zoom), 0);
        ASSERT_EQ(ImageSlots[slot].zoom, zoom) << "the screen must allow the zoom";
        // 137% matches none of the three fixed zoom items, so no check mark is expected and 0 is
        // passed on.
        const int checked = zoom == 50 ? 1007 : zoom == 100 ? 1008 : 0;
        HMENU menu = BuildImageMenu(slot);
        EXPECT_EQ(MenuLines(menu), WindowMenuAt(checked)) << "slot " << slot << " at " << zoom << "%";
        DestroyMenu(menu);
      }
      SetImageZoom(slot, 200);
      HMENU menu = BuildImageMenu(slot);
      EXPECT_EQ(MenuLines(menu), WindowMenuAt(1009));
      // The test owns each menu it has built. DestroyMenu takes the submenus with it.
      DestroyMenu(menu);
      menu = BuildToolsMenu(slot);
      EXPECT_EQ(MenuLines(menu), ToolsMenuFor(ImageSlots[slot].bits)) << "slot " << slot;
      DestroyMenu(menu);
    }
  });
}

TEST_F(ImageWindow, ZoomKeysAndWheelFollowTheStepsAndTheCaption) {
  OnWorker([] {
    ASSERT_EQ(QOR_CreateImage(2, "pic", 0, 0, 200, 150, 100), 0);
    const HWND w = WindowOf(2);
    // Ctrl stays down for the whole series of keys and is released only for the check of the plain
    // keypad plus.
    HoldControl(true);
    std::vector<std::string> captions;
    for (WPARAM key : {VK_ADD, VK_ADD, VK_ADD, VK_NUMPAD0, VK_SUBTRACT, VK_SUBTRACT}) {
      PostAndHandle(w, WM_KEYDOWN, key);
      captions.push_back(Caption(2));
    }
    // Three steps in from 100 give 111, 123 and 137, keypad 0 goes back to 100, and two steps out
    // give 90 and 81.
    EXPECT_EQ(captions, (std::vector<std::string>{"pic(111%)", "pic(123%)", "pic(137%)", "pic(100%)", "pic(90%)",
                                                  "pic(81%)"}));
    // The main keyboard's digits and signs do nothing, Ctrl or not.
    for (WPARAM key : {WPARAM{'0'}, WPARAM{VK_OEM_PLUS}, WPARAM{VK_OEM_MINUS}}) PostAndHandle(w, WM_KEYDOWN, key);
    EXPECT_EQ(Caption(2), "pic(81%)");
    HoldControl(false);
    PostAndHandle(w, WM_KEYDOWN, VK_ADD);
    EXPECT_EQ(Caption(2), "pic(81%)") << "keypad + without Ctrl";

    // The wheel: towards the user (negative) zooms in, only with Ctrl.
    PostAndHandle(w, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-WHEEL_DELTA)));
    // The wheel message brings its own Ctrl flag in the low word, so it zooms although the key
    // state was released above. The cast keeps the negative distance within the high word.
    EXPECT_EQ(Caption(2), "pic(90%)");
    PostAndHandle(w, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA));
    EXPECT_EQ(Caption(2), "pic(81%)");
    // Neither of these may zoom: the first turns the wheel without the Ctrl flag, the second has
    // the flag but a distance of 0.
    PostAndHandle(w, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)));
    PostAndHandle(w, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, 0));
    EXPECT_EQ(Caption(2), "pic(81%)");

    // Tab toggles the stretch mode, which the caption marks with "*".
    PostAndHandle(w, WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(GetImageStretchMode(2), HALFTONE);
    EXPECT_EQ(Caption(2), "pic(81%)*");
    PostAndHandle(w, WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(Caption(2), "pic(81%)");
  });
}

TEST_F(ImageWindow, TheZoomItemsSetTheirZooms) {
  OnWorker([] { ASSERT_EQ(QOR_CreateImage(2, "pic", 0, 0, 400, 300, 100), 0); });
  std::vector<std::string> captions;
  for (int id : {CommandZoom200, CommandZoom50, CommandZoom100}) {
    PostMessageW(FromWorker<HWND>([] { return WindowOf(2); }), WM_COMMAND, static_cast<WPARAM>(id), 0);
    ASSERT_TRUE(SyncWorker());
    captions.push_back(FromWorker<std::string>([] { return Caption(2); }));
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"pic(200%)", "pic(50%)", "pic(100%)"}));
}

TEST_F(ImageWindow, ZoomInIsStuckBelowFiveAndZoomOutStopsThere) {
  OnWorker([] {
    // Free fit limits, so that tiny zooms of a large image are allowed.
    ASSERT_EQ(QOR_CreateImageFL(1, "big", 0, 0, 2000, 2000, 4), 0);
    // Confirms that the slot really took 4%, as the next check would prove nothing from a larger
    // zoom.
    ASSERT_EQ(ImageSlots[1].zoom, 4);
    const HWND w = WindowOf(1);
    HoldControl(true);
    PostAndHandle(w, WM_KEYDOWN, VK_ADD);
    EXPECT_EQ(ImageSlots[1].zoom, 4);
    // From 6 one step out reaches 5, and a further step stays at 5.
    SetImageZoom(1, 6);
    PostAndHandle(w, WM_KEYDOWN, VK_SUBTRACT);
    EXPECT_EQ(ImageSlots[1].zoom, 5);
    PostAndHandle(w, WM_KEYDOWN, VK_SUBTRACT);
    EXPECT_EQ(ImageSlots[1].zoom, 5);
    // The key state would otherwise outlast this block on the worker thread.
    HoldControl(false);
  });
}

// The item count of the popup menu this process shows; 0 for none.
int OpenPopupItems() {
  int items = 0;
  // #32768 is the system's window class for menus. The search covers the whole desktop, so menus
  // of other processes, and hidden ones, are skipped below.
  for (HWND w = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); w; w = FindWindowExW(nullptr, w, L"#32768", nullptr)) {
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(w)) continue;
    if (HMENU menu = reinterpret_cast<HMENU>(SendMessageW(w, MN_GETHMENU, 0, 0))) items = GetMenuItemCount(menu);
  }
  return items;
}

// Returns once the worker has dispatched every message posted to it before.
void Settle() {
  // Called before checking that something did not happen, as there is then no event to wait for.
  OnWorker([] {});
  OnWorker([] {});
}

void CloseMenu() {
  // EndMenu closes the menu of the calling thread, so it has to run on the worker. The window
  // vanishes only once the menu loop unwinds, hence the wait.
  OnWorker([] { EndMenu(); });
  EXPECT_TRUE(WaitFor([] { return OpenPopupItems() == 0; }, 5000)) << "the menu stayed open";
}

void Type(HWND window, const char* text) {
  // Posts the characters without waiting for them, so a line input must already be reading. A
  // carriage return stands for Enter. Keep to ASCII, since a negative char would be sign-extended.
  for (const char* p = text; *p; ++p) PostMessageW(window, WM_CHAR, static_cast<WPARAM>(*p), 0);
}

// Two patterned images and a copy of their bytes to compare with later. The tests stay on their
// own thread and post commands to the worker, because a menu, a file dialog or a question keeps
// the worker busy until the test answers it.
class ImageCommands : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    OnWorker([&] {
      ASSERT_EQ(QOR_CreateImage(1, "one", 0, 0, 200, 150, 100), 0);
      ASSERT_EQ(QOR_CreateImage(2, "two", 300, 0, 120, 100, 100), 0);
      FillPattern(1);
      FillPattern(2);
      // Copied after the patterns are drawn, so that equality later means that not one pixel has
      // changed.
      one = Bytes(1);
      two = Bytes(2);
    });
  }
  void TearDown() override {
    PickTest::TearDown();
    // The check matters: with an empty name RemoveTree would list "*" and delete what is in the
    // current directory.
    if (!folder.empty()) RemoveTree(folder);
  }
  std::wstring Picture(const std::wstring& name, int w, int h, uint32_t colour) {
    // The folder is made by the first picture of a test and shared by the later ones. The colour
    // is XORed with x + y, so pixel (0, 0) has the plain colour and a shifted picture shows up.
    if (folder.empty()) folder = MakeTestFolder(L"imagewindow");
    const std::wstring path = folder + name;
    EXPECT_TRUE(WritePicture(path, w, h, [=](int x, int y) { return colour ^ static_cast<uint32_t>(x + y); }));
    return path;
  }
  std::vector<uint8_t> Now(int slot) {
    return FromWorker<std::vector<uint8_t>>([slot] { return Bytes(slot); });
  }
  uint32_t PixelOf(int slot, int x, int y) {
    // Reads on the worker, between two messages, and gives 0 for an empty slot, so a wait can poll
    // a slot that may lose its image.
    return FromWorker<uint32_t>([=] { return IsImage(slot) ? ImageBits[slot][y * ImageSlots[slot].width + x] : 0u; });
  }
  long Current() { return FromWorker<long>([] { return CurrentImage; }); }
  // Arrives like a choice from the menu. It returns at once, which leaves the test free to answer
  // whatever the command asks.
  void PostCommand(int slot, int id) { PostMessageW(WindowOf(slot), WM_COMMAND, static_cast<WPARAM>(id), 0); }
  HWND OpenTextWindow0() {
    // The resize and zoom dialogues ask in text window 0. LineInputOwner reads 1 while that window
    // is being asked and 0 when no input waits.
    OnWorker([] { QOR_OpenTextWindow(0, 600, 300, 400, 300); });
    return UsedTextWindow(0);
  }
  // Types each answer and Enter into text window 0 once its question reads:
  // characters that come between two questions, while no line input reads,
  // are dropped. Each question waits one row below the one before (the
  // window must not scroll meanwhile).
  void AnswerQuestions(std::initializer_list<const char*> answers) {
    // Negative until the first question is seen, whose row is then taken as the start. With a line
    // height of 16 and a first question at 0, the second is awaited at 16.
    int row = -1;
    for (const char* answer : answers) {
      // The owner alone is not enough: it may still be 1 for the question just answered, and only
      // the row tells the next one apart. A failed wait leaves this method but not the calling
      // test.
      ASSERT_TRUE(WaitFor([&] {
        return FromWorker<bool>([&] {
          if (LineInputOwner.load() != 1) return false;
          if (row < 0) row = TextSlots[0].cursorY;
          return TextSlots[0].cursorY == row;
        });
      })) << "no question waits for " << answer;
      Type(UsedTextWindow(0), answer);
      Type(UsedTextWindow(0), "\r");
      row += FromWorker<int>([] { return TextSlots[0].lineHeight; });
    }
  }

  // The bytes of images 1 and 2 as set up. The folder stays empty until Picture makes it.
  std::vector<uint8_t> one, two;
  std::wstring folder;
};

TEST_F(ImageCommands, RightAndMiddleClicksOpenTheirMenusAndNothingRuns) {
  struct Case {
    UINT message;
    WPARAM keys;
    int items;  // 14 the window menu, 15 the tools menu
  } cases[] = {{WM_RBUTTONDOWN, MK_RBUTTON, 14}, {WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, 15}, {WM_MBUTTONDOWN, MK_MBUTTON, 15}};
  for (const Case& c : cases) {
    // Posted, not sent: the worker stays in the menu's own loop until CloseMenu ends it.
    PostMessageW(WindowOf(1), c.message, c.keys, MAKELPARAM(10, 10));
    EXPECT_TRUE(WaitFor([] { return OpenPopupItems() > 0; }, 5000)) << "no menu for " << c.message;
    EXPECT_EQ(OpenPopupItems(), c.items);
    CloseMenu();
  }
  // Lets a command that the closing menu might have posted run first, so that the comparison would
  // notice it.
  Settle();
  EXPECT_EQ(Now(1), one) << "closing the menus ran nothing";
}

TEST_F(ImageCommands, PopupsStayShutWhileAPickOrALineInputWaits) {
  const HWND text = OpenTextWindow0();
  OnWorker([] { QOR_OpenButtonBox(700, 0, 2, 1); });
  const HWND buttons = ButtonBoxWindow();
  ASSERT_TRUE(text && buttons);
  int x = 0, y = 0;
  // The pick writes to x and y by reference, so it has to end before the test returns; the right
  // click on its target does that.
  StartPick([&] { return PickPoint(1, x, y); });
  // All of these are windows other than the pick's target, image 1. PickStatus(0) staying at -1
  // shows that the pick still waits.
  const struct {
    HWND window;
    UINT message;
    WPARAM keys;
  } others[] = {{WindowOf(2), WM_RBUTTONDOWN, MK_RBUTTON},
                {WindowOf(2), WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL},
                {WindowOf(2), WM_MBUTTONDOWN, MK_MBUTTON},
                {text, WM_RBUTTONDOWN, MK_RBUTTON},
                {buttons, WM_RBUTTONDOWN, MK_RBUTTON},
                {buttons, WM_NCRBUTTONDOWN, HTCAPTION}};
  for (const auto& o : others) {
    PostMessageW(o.window, o.message, o.keys, MAKELPARAM(5, 5));
    Settle();
    EXPECT_EQ(OpenPopupItems(), 0) << "message " << o.message;
    EXPECT_EQ(PickStatus(0), -1) << "a click elsewhere leaves the pick alone";
  }
  // Ctrl and the right button would open the tools menu when idle. Here the click is used up by
  // cancelling the pick.
  PostMessageW(WindowOf(1), WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, MAKELPARAM(5, 5));
  EXPECT_EQ(PickStatus(), 1) << "on the target it cancels";
  Settle();
  EXPECT_EQ(OpenPopupItems(), 0);

  // A line input waits (the Resize dialogue asks): no image window menu opens.
  PostCommand(1, CommandResizeDialogue);
  ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() == 1; }));
  for (WPARAM keys : {WPARAM{MK_RBUTTON}, WPARAM{MK_RBUTTON | MK_CONTROL}}) {
    PostMessageW(WindowOf(2), WM_RBUTTONDOWN, keys, MAKELPARAM(5, 5));
    Settle();
    EXPECT_EQ(OpenPopupItems(), 0);
  }
  // Closing the text window ends the question without an answer, and the image must come through
  // unchanged.
  PostMessageW(text, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() == 0; }));
  Settle();
  EXPECT_EQ(Now(1), one);
}

TEST_F(ImageCommands, ResizeAndZoomDialoguesTakeTypedAnswers) {
  OpenTextWindow0();
  struct Case {
    const char *typedWidth, *typedHeight;
    // A width of 0 marks the case in which the image must stay. It has to come first, because the
    // later cases resize image 1 and it would no longer equal the saved bytes. Zero and negative
    // answers end up as 1.
    int width, height;
  } cases[] = {{"99999999999", "3", 0, 0}, {"30", "20", 30, 20}, {"0", "0", 1, 1}, {" -5x", "7", 1, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.typedWidth << "\" by \"" << c.typedHeight << '"');
    // Starts each case at the top row, so that two echoed answers leave the cursor at exactly two
    // line heights.
    OnWorker([] { QOR_ClearTextWindow(); });
    PostCommand(1, CommandResizeDialogue);
    AnswerQuestions({c.typedWidth, c.typedHeight});
    // Both answers echoed and no input waiting: the dialogue has acted.
    ASSERT_TRUE(WaitFor([] {
      return FromWorker<bool>([] { return LineInputOwner.load() == 0 && TextSlots[0].cursorY == 2 * TextSlots[0].lineHeight; });
    }));
    Settle();
    if (c.width == 0) {  // a saturated width that no buffer can hold: the image stays
      EXPECT_EQ(Now(1), one);
      continue;
    }
    EXPECT_EQ(FromWorker<int>([] { return ImageSlots[1].width; }), c.width);
    EXPECT_EQ(FromWorker<int>([] { return ImageSlots[1].height; }), c.height);
  }
  // Back from 1 x 7 to the size of the set-up before the zoom is tried.
  OnWorker([] { ASSERT_EQ(QOR_ResizeImage(1, 200, 150), 0); });
  PostCommand(1, CommandZoomDialogue);
  AnswerQuestions({"150"});
  ASSERT_TRUE(WaitFor([] { return Caption(1) == "one(150%)"; })) << Caption(1);
}

TEST_F(ImageCommands, CancelledOrOrphanedDialoguesChangeNothing) {
  // Text window 0 closed on the first question: no 1 x 1 picture.
  HWND text = OpenTextWindow0();
  PostCommand(1, CommandResizeDialogue);
  ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() == 1; }));
  PostMessageW(text, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() == 0; }));
  Settle();
  EXPECT_EQ(Now(1), one) << "size and pixels as they were";
  PostCommand(1, CommandZoomDialogue);
  ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() == 1; }));
  // The handle is looked up again, because the earlier one belongs to the window that was closed
  // above.
  PostMessageW(UsedTextWindow(0), WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() == 0; }));
  Settle();
  EXPECT_EQ(Caption(1), "one(100%)");

  // The image replaced in its slot while the dialogue asks: the new one is left alone.
  text = OpenTextWindow0();
  PostCommand(1, CommandResizeDialogue);
  ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() == 1; }));
  // This runs while the question is still open, as the waiting worker goes on serving calls.
  OnWorker([] {
    QOR_DestroyImage(1);
    QOR_CreateImage(1, "new", 0, 0, 150, 120, 100);
  });
  Type(text, "30\r20\r");
  ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() == 0; }));
  Settle();
  // 150 differs from both the old width of 200 and the typed 30, so each possible outcome can be
  // told apart.
  EXPECT_EQ(FromWorker<int>([] { return ImageSlots[1].width; }), 150);
}

TEST_F(ImageCommands, ADroppedPictureLoadsIntoItsWindowOnly) {
  const std::wstring red = Picture(L"red.png", 20, 10, 0xFF0000), green = Picture(L"green.png", 20, 10, 0x00FF00);
  const std::wstring wide = Picture(L"\x0416\x0436.png", 20, 10, 0x0000FF);  // outside the ANSI code page
  // The current image names a freed slot: a drop must leave even that as it is.
  OnWorker([] {
    QOR_SelectImage(2);
    QOR_DestroyImage(2);
  });
  auto drop = [&](HWND window, const std::vector<std::wstring>& names) {
    // The receiving window has to finish the block, which frees it; from then on GlobalSize gives
    // 0 for the handle. The test must not free it as well.
    HDROP block = MakeDrop(names);
    PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
    // The handler may serve sent messages while it loads: wait for its end, the block finished.
    EXPECT_TRUE(WaitFor([&] { return GlobalSize(block) == 0; }, 5000)) << "the drop block was never finished";
    Settle();
  };
  // Of several names only the first may count: had a green one been loaded afterwards, the red
  // would be gone.
  drop(WindowOf(1), {red, green, green});
  EXPECT_EQ(PixelOf(1, 0, 0), 0xFF0000u);
  // The last pixel of the 20 x 10 picture, where x + y is 19 + 9 = 28. Column 20, checked next, is
  // the first one outside it.
  EXPECT_EQ(PixelOf(1, 19, 9), 0xFF0000u ^ 28u);
  EXPECT_EQ(PixelOf(1, 20, 0), reinterpret_cast<const uint32_t*>(one.data())[20]) << "only the picture's area";
  EXPECT_EQ(Current(), 2) << "the current image is what it was";
  drop(WindowOf(1), {wide});
  EXPECT_EQ(PixelOf(1, 0, 0), 0x0000FFu) << "the UTF-16 name is loaded";

  // The reference for the drops below, none of which may load anything.
  const std::vector<uint8_t> loaded = Now(1);
  drop(WindowOf(1), {folder + std::wstring(300, L'x') + L".png"});  // too long for a path: skipped
  // Made on the worker so that its messages are handled there. It has the image window class but
  // no slot.
  HWND bare = FromWorker<HWND>([] {
    return CreateWindowExW(0, L"qor_iw", L"bare", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, AppInstance, nullptr);
  });
  ASSERT_TRUE(bare);
  // With image 1 current, a drop that wrongly fell back to the current image would show in its
  // pixels.
  OnWorker([] { QOR_SelectImage(1); });
  drop(bare, {green});  // a window without a slot loads nothing anywhere
  EXPECT_EQ(Current(), 1);
  int x = 0, y = 0;
  StartPick([&] { return PickRow(1, x, y); });
  // Taken with the pick under way, so it may differ from the loaded picture by what the pick has
  // drawn.
  const std::vector<uint8_t> guided = Now(1);
  drop(WindowOf(1), {green});  // never under a drawn rubber band
  EXPECT_EQ(Now(1), guided);
  // Cancelling takes the guide away again. Equality with the loaded bytes then shows both that it
  // was erased and that no drop got through.
  RightClick(WindowOf(1));
  EXPECT_EQ(PickStatus(), 1);
  EXPECT_EQ(Now(1), loaded);
  // A window can be destroyed only by the thread that created it.
  OnWorker([&] { DestroyWindow(bare); });
}

TEST_F(ImageCommands, LoadAndSaveAsKeepToTheirWindow) {
  const std::wstring red = Picture(L"red.png", 20, 10, 0xFF0000);
  // Another image made current while the dialog is open: the load still goes to the window's image.
  PostCommand(1, CommandLoadImage);
  HWND dialog = WaitForDialog(L"Load image file");
  ASSERT_TRUE(dialog);
  OnWorker([] { QOR_SelectImage(2); });
  Answer(dialog, red);
  // Polled, because the picture is loaded only after the dialog has closed.
  ASSERT_TRUE(WaitFor([&] { return PixelOf(1, 0, 0) == 0xFF0000u; }));
  EXPECT_EQ(Now(2), two);
  EXPECT_EQ(Current(), 1) << "idle, the window's slot stays current";

  PostCommand(1, CommandSaveImageAs);
  dialog = WaitForDialog(L"Save as");
  ASSERT_TRUE(dialog);
  OnWorker([] { QOR_SelectImage(2); });
  Answer(dialog, folder + L"saved.bmp");
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  // Reading fails until the file is complete, so this also waits for the save to end.
  ASSERT_TRUE(WaitFor([&] { return ReadPicture(folder + L"saved.bmp", w, h, pixels); }));
  // Image 2, current at that moment, is 120 wide, so a width of 200 proves which one was written.
  EXPECT_EQ(w, 200) << "the window's own image was saved";
  EXPECT_EQ(pixels[0], 0xFF0000u);

  // The window closed while the dialog is open: nothing is loaded anywhere.
  PostCommand(2, CommandLoadImage);
  dialog = WaitForDialog(L"Load image file");
  ASSERT_TRUE(dialog);
  PostMessageW(WindowOf(2), WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([] { return FromWorker<bool>([] { return !IsImage(2); }); }));
  // Makes image 1 the likely victim of a misdirected load, then keeps its bytes to compare.
  OnWorker([] { QOR_SelectImage(1); });
  const std::vector<uint8_t> before = Now(1);
  Answer(dialog, Picture(L"green.png", 20, 10, 0x00FF00));
  ASSERT_TRUE(WaitFor([] { return FindDialog(L"Load image file") == nullptr; }));
  Settle();
  EXPECT_EQ(Now(1), before);
}

TEST_F(ImageCommands, DuringARunTheProgramKeepsItsSelection) {
  const std::wstring green = Picture(L"green.png", 20, 10, 0x00FF00);
  std::atomic<int> go{0};
  std::atomic<long> seen{-1};
  Program.main = [&] {
    QOR_SelectImage(2);
    while (!go.load()) QOR_Wait();
    seen = CurrentImage;
  };
  const int before = Program.runsFinished.load();
  Command(CommandStart);
  ASSERT_TRUE(WaitFor([] { return RunInProgress(); }));
  PostCommand(1, CommandLoadImage);
  HWND dialog = WaitForDialog(L"Load image file");
  ASSERT_TRUE(dialog);
  Answer(dialog, green);
  ASSERT_TRUE(WaitFor([&] { return PixelOf(1, 0, 0) == 0x00FF00u; }));
  PostCommand(1, CommandResizeDialogue);  // QOR_ResizeImage selects the slot it remakes
  AnswerQuestions({"40", "30"});
  ASSERT_TRUE(WaitFor([&] { return FromWorker<int>([] { return ImageSlots[1].width; }) == 40; }));
  go = 1;
  ASSERT_TRUE(WaitFor([&] { return Program.runsFinished.load() > before; }));
  EXPECT_EQ(seen.load(), 2) << "the program's next pixel goes where it expects";
}

// ---------------------------------------------------------------- keys

// The main window, subclassed to record the key presses it is handed; Esc
// and X stop there, since they would end the test's framework.
std::vector<std::pair<WPARAM, LPARAM>> MainWindowKeys;  // main thread only
WNDPROC MainProcBeforeKeys;
LRESULT CALLBACK RecordKeys(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_KEYDOWN) {
    MainWindowKeys.push_back({wp, lp});
    if (wp == VK_ESCAPE || wp == 'X') return 0;
  }
  return CallWindowProcW(MainProcBeforeKeys, w, m, wp, lp);
}

// The image window's keys, pressed as posted key-downs with the worker's
// Ctrl state set: the shortcuts act on the clipboard, which is one for the
// display (Serial).
class ImageWindowKeysSerial : public PickTest {
 protected:
  static constexpr int W = 200, H = 150;
  void SetUp() override {
    PickTest::SetUp();
    OnMainThread([] {
      MainWindowKeys.clear();
      MainProcBeforeKeys = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(MainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordKeys)));
    });
  }
  // Slot 1 with its pattern, and a 2 x 2 picture of 0x123456 on the clipboard.
  void Prepare() {
    OnWorker([] {
      if (!IsImage(1)) {
        ASSERT_EQ(QOR_CreateImage(1, "keys", 0, 0, W, H, 100), 0);
      }
      FillPattern(1);
    });
    pattern = FromWorker<std::vector<uint8_t>>([] { return Bytes(1); });
    const std::vector<uint8_t> rows = {0x56, 0x34, 0x12, 0x56, 0x34, 0x12, 0, 0, 0x56, 0x34, 0x12, 0x56, 0x34, 0x12, 0, 0};
    ASSERT_TRUE(dib_fixture::PutBlock(CF_DIB, dib_fixture::Block(2, 2, 24, BI_RGB, {}, rows)));
  }
  void Press(WPARAM key, bool ctrl) {
    OnMainThread([] { MainWindowKeys.clear(); });
    OnWorker([=] { HoldControl(ctrl); });
    PostMessageW(FromWorker<HWND>([] { return WindowOf(1); }), WM_KEYDOWN, key, 0);
    ASSERT_TRUE(SyncWorker() && SyncWorker());  // the key, then the command it posted
    OnWorker([] { HoldControl(false); });
    SyncMainThread();
  }
  // What the press did, in a word, then " >key" for each key the main window
  // was handed ("+" when it came with a second parameter other than 0).
  std::string Observed(bool ownPick) {
    std::string seen;
    const std::vector<uint8_t> dib = dib_fixture::ReadBlock(CF_DIB);
    const int clipboardWidth = dib.size() >= 8 ? *reinterpret_cast<const int32_t*>(&dib[4]) : 0;
    const std::vector<uint8_t> now = FromWorker<std::vector<uint8_t>>([] { return Bytes(1); });
    const bool picking = FromWorker<bool>([] { return PickMode.load() == 1 && PickTarget == 1; });
    if (now.empty()) seen = "destroyed";
    else if (picking && !ownPick) seen = "clipping";
    else if (clipboardWidth == W) seen = now == std::vector<uint8_t>(now.size(), 0) ? "cut" : now == pattern ? "copied" : "copied and changed";
    else if (clipboardWidth != 2) seen = "clipboard changed";
    else if (now == pattern) seen = "nothing";
    else {
      std::vector<uint8_t> pasted = pattern;
      constexpr uint32_t picture = 0x123456;
      for (int y : {0, 1})
        for (int x : {0, 1}) std::memcpy(&pasted[4 * (y * W + x)], &picture, 4);
      seen = now == pasted ? "pasted" : "image changed";
    }
    OnMainThread([&] {
      for (const auto& [key, lp] : MainWindowKeys) seen += " >" + std::to_string(key) + (lp ? "+" : "");
    });
    return seen;
  }
  std::vector<uint8_t> pattern;
};

TEST_F(ImageWindowKeysSerial, CtrlShortcutsActHereAndEscXSAndCGoToTheMainWindow) {
  const struct {
    WPARAM key;
    bool ctrl, picking;
    const char* effect;  // as Observed reads it; ">83" the main window got key 83 (S)
  } cases[] = {
      {'X', true, false, "cut"},
      {'C', true, false, "copied"},
      {'V', true, false, "pasted"},
      {'Q', true, false, "destroyed"},
      {'R', true, false, "clipping"},
      {VK_ESCAPE, false, false, "nothing >27"},
      {'X', false, false, "nothing >88"},
      {'S', false, false, "nothing >83"},
      {'C', false, false, "nothing >67"},
      {'S', true, false, "nothing >83"},  // with Ctrl, any other key is passed on too
      {'V', false, false, "nothing"},
      {'Q', false, false, "nothing"},
      {'R', false, false, "nothing"},
      {'W', true, false, "nothing"},
      // While a pick waits no key does anything.
      {'C', true, true, "nothing"},
      {'V', true, true, "nothing"},
      {'Q', true, true, "nothing"},
      {'X', false, true, "nothing"},
      {'C', false, true, "nothing"},
      {VK_ADD, true, true, "nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.ctrl ? "Ctrl+" : "") << c.key << (c.picking ? " while picking" : ""));
    Prepare();
    int x = 0, y = 0;
    if (c.picking) StartPick([&] { return PickPoint(1, x, y); });
    Press(c.key, c.ctrl);
    EXPECT_EQ(Observed(c.picking), c.effect);
    if (c.picking) {
      EXPECT_EQ(FromWorker<int>([] { return ImageSlots[1].zoom; }), 100);
      RightClick(FromWorker<HWND>([] { return WindowOf(1); }));
      EXPECT_EQ(PickStatus(), 1) << "the pick waited on";
    } else if (PickMode.load() == 1) {  // Clipping's own pick
      RightClick(FromWorker<HWND>([] { return WindowOf(1); }));
      EXPECT_TRUE(WaitFor([] { return PickMode.load() == 0; }));
    }
  }
}

// During a run C stops it, while Ctrl+C only copies.
TEST_F(ImageWindowKeysSerial, CStopsTheRunAndCtrlCCopies) {
  Program.main = [] {
    while (!QOR_StopRequested()) QOR_Wait();
  };
  Prepare();
  Press('S', false);
  ASSERT_TRUE(WaitFor([] { return RunInProgress(); })) << "S did not start the run";
  Press('C', true);
  EXPECT_EQ(Observed(false), "copied");
  EXPECT_TRUE(RunInProgress()) << "Ctrl+C stopped the run";
  Press('C', false);
  EXPECT_TRUE(WaitFor([] { return Program.runsFinished.load() == 1; })) << "C did not stop the run";
}

}  // namespace
