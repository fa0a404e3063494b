// The image window procedure with real windows on the worker thread: its two
// menus as built, keys, the wheel, popups, dialogues and dropped files.
#include <windows.h>

#include <string>
#include <vector>

#include "core/subsystems_win.h"
#include "framework_fixture.h"
#include "image/image_slots_win.h"
#include "image/image_window_win.h"
#include "image/slot_table.h"
#include "qorlib.h"

namespace {

// A menu as one line per item: "text|id", "text|id|checked", "-" for a
// separator, and "text>" followed by the submenu's items in braces.
std::vector<std::string> MenuLines(HMENU menu) {
  std::vector<std::string> lines;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t text[128] = {};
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

std::string Caption(int slot) {
  char text[300] = {};
  if (IsImage(slot)) GetWindowTextA(static_cast<HWND>(ImageSlots[slot].window), text, sizeof text);
  return text;
}

HWND WindowOf(int slot) { return IsImage(slot) ? static_cast<HWND>(ImageSlots[slot].window) : nullptr; }

// Sets the worker thread's own view of the Ctrl key, as GetKeyState reads it
// there (a posted key message does not carry modifier state).
void HoldControl(bool held) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = held ? 0x80 : 0;
  SetKeyboardState(keys);
}

// Posts a message to a window of the worker and handles it there at once.
void PostAndHandle(HWND window, UINT message, WPARAM wParam, LPARAM lParam = 0) {
  PostMessageW(window, message, wParam, lParam);
  PumpMessages();
}

class ImageWindow : public FrameworkTest {
 protected:
  void SetUp() override {
    Program.setup = nullptr;
    Program.main = nullptr;
    StartFramework();
  }
};

TEST_F(ImageWindow, MenusAsBuiltForBothDepthsAndZooms) {
  OnWorker([] {
    ASSERT_EQ(QOR_CreateImage(3, "rgb", 0, 0, 400, 300, 100), 0);
    ASSERT_EQ(QOR_CreateImage8(4, "grey", 420, 0, 400, 300, 100), 0);
    for (int slot : {3, 4}) {
      for (int zoom : {50, 100, 137}) {
        ASSERT_EQ(SetImageZoom(slot, zoom), 0);
        ASSERT_EQ(ImageSlots[slot].zoom, zoom) << "the screen must allow the zoom";
        const int checked = zoom == 50 ? 1007 : zoom == 100 ? 1008 : 0;
        HMENU menu = BuildImageMenu(slot);
        EXPECT_EQ(MenuLines(menu), WindowMenuAt(checked)) << "slot " << slot << " at " << zoom << "%";
        DestroyMenu(menu);
      }
      SetImageZoom(slot, 200);
      HMENU menu = BuildImageMenu(slot);
      EXPECT_EQ(MenuLines(menu), WindowMenuAt(1009));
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
    HoldControl(true);
    std::vector<std::string> captions;
    for (WPARAM key : {VK_ADD, VK_ADD, VK_ADD, VK_NUMPAD0, VK_SUBTRACT, VK_SUBTRACT}) {
      PostAndHandle(w, WM_KEYDOWN, key);
      captions.push_back(Caption(2));
    }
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
    EXPECT_EQ(Caption(2), "pic(90%)");
    PostAndHandle(w, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA));
    EXPECT_EQ(Caption(2), "pic(81%)");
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

TEST_F(ImageWindow, ZoomInIsStuckBelowFiveAndZoomOutStopsThere) {
  OnWorker([] {
    // Free fit limits, so that tiny zooms of a large image are allowed.
    ASSERT_EQ(QOR_CreateImageFL(1, "big", 0, 0, 2000, 2000, 4), 0);
    ASSERT_EQ(ImageSlots[1].zoom, 4);
    const HWND w = WindowOf(1);
    HoldControl(true);
    PostAndHandle(w, WM_KEYDOWN, VK_ADD);
    EXPECT_EQ(ImageSlots[1].zoom, 4);
    SetImageZoom(1, 6);
    PostAndHandle(w, WM_KEYDOWN, VK_SUBTRACT);
    EXPECT_EQ(ImageSlots[1].zoom, 5);
    PostAndHandle(w, WM_KEYDOWN, VK_SUBTRACT);
    EXPECT_EQ(ImageSlots[1].zoom, 5);
    HoldControl(false);
  });
}

}  // namespace
