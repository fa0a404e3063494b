// Window Info with real windows and the real clipboard (Isolated: the
// clipboard is one for the display).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "boxes/boxes_win.h"
#include "core/tests/clipboard_support.h"
#include "image/image_slots_win.h"
#include "text/tests/console_fixture.h"

namespace {

// The source that Window Info gives for this layout, as a user pastes it
// into the setup: it compiles against the public header and recreates the
// layout it came from.
void PastedLayout() {
	// QORLIB --- Automatic Source Generator
	// [Image Window]
	QOR_CreateImage(1,"work",0,300,160,120,100);
	QOR_CreateImage8FL(3,"C:\\new \"grey\"",200,300,64,32,200);
	// [Text Window]
	QOR_OpenTextWindow(0,0,0,198,198);
	QOR_OpenTextWindow(2,600,0,240,120);
	// [Input Box]
	QOR_OpenInputBox(422,0,2);
	QOR_ResizeInputBox(80,70);
	QOR_SetInputBoxTitle(0,"Width");
	QOR_SetInputBoxTitle(1,"a \"b\"");
	// [Button Box]
	QOR_OpenButtonBox(206,0,1,2);
	QOR_ResizeButtonBox(106,64);
	QOR_SetButtonBoxTitle(0,"two\nlines");
	QOR_SetButtonBoxTitle(1,"C:\\dir");
	QOR_SetForeground(QORMAINWINDOW);
}

constexpr const char* PastedLayoutSource =
    "\t// QORLIB --- Automatic Source Generator\n"
    "\t// [Image Window]\n"
    "\tQOR_CreateImage(1,\"work\",0,300,160,120,100);\n"
    "\tQOR_CreateImage8FL(3,\"C:\\\\new \\\"grey\\\"\",200,300,64,32,200);\n"
    "\t// [Text Window]\n"
    "\tQOR_OpenTextWindow(0,0,0,198,198);\n"
    "\tQOR_OpenTextWindow(2,600,0,240,120);\n"
    "\t// [Input Box]\n"
    "\tQOR_OpenInputBox(422,0,2);\n"
    "\tQOR_ResizeInputBox(80,70);\n"
    "\tQOR_SetInputBoxTitle(0,\"Width\");\n"
    "\tQOR_SetInputBoxTitle(1,\"a \\\"b\\\"\");\n"
    "\t// [Button Box]\n"
    "\tQOR_OpenButtonBox(206,0,1,2);\n"
    "\tQOR_ResizeButtonBox(106,64);\n"
    "\tQOR_SetButtonBoxTitle(0,\"two\\nlines\");\n"
    "\tQOR_SetButtonBoxTitle(1,\"C:\\\\dir\");\n"
    "\tQOR_SetForeground(QORMAINWINDOW);\n";

// The listing as a log stores it, up to the closing ruler.
constexpr const char* PastedLayoutListing =
    "******* Window information *******\r\n"
    "[Image Window]\r\n"
    " 1 32 1  'work' X:0 Y:300 W:160 H:120 ZM:100%\r\n"
    " 3 8 0  'C:\\new \"grey\"' X:200 Y:300 W:64 H:32 ZM:200%\r\n"
    "[Text Window]\r\n"
    " 0 X:0 Y:0 W:198 H:198\r\n"
    " 2 X:600 Y:0 W:240 H:120\r\n"
    "[Input Box]\r\n"
    " X:422 Y:0 ITEM:2 ISIZE:80 ESIZE:70\r\n"
    "[Button Box]\r\n"
    " X:206 Y:0 NX:1 NY:2 SIZE:106x64\r\n"
    "**********************************\r\n";

constexpr const wchar_t* SavedMessage =
    L"\u30AF\u30EA\u30C3\u30D7\u30DC\u30FC\u30C9\u306B\u30EC\u30A4\u30A2\u30A6\u30C8\u4F5C\u6210"
    L"\u30BD\u30FC\u30B9\u30EA\u30B9\u30C8\u3092\u4FDD\u5B58\u3057\u307E\u3057\u305F\uFF0E";

// The confirmation as a log stores it: its ANSI form.
std::string SavedMessageLogged() {
  char ansi[256];
  WideToAnsi(SavedMessage, ansi, sizeof ansi);
  return std::string(ansi) + "\r\n";
}

bool ShowsNavy(int index) {
  const std::vector<uint32_t> pixels = BackBufferPixels(index);
  return std::find(pixels.begin(), pixels.end(), 0x000080u) != pixels.end();
}

class WindowInfoIsolated : public ConsoleTest {
 protected:
  void SetUp() override {
    if (!RunsIsolated()) GTEST_SKIP() << NotIsolated;
    ConsoleTest::SetUp();
    ASSERT_TRUE(SetClipboardTextForTest("what the user had"));
  }
  // Chooses Window Info in text window `index` and returns when it is done;
  // `meanwhile` runs just before, its posted messages arrive while the
  // listing prints.
  void WindowInfo(int index, const std::function<void()>& meanwhile = nullptr) {
    OnWorker([&] {
      if (meanwhile) meanwhile();
      SendMessageW(UsedTextWindow(index), WM_COMMAND, CommandWindowInfo, 0);
    });
  }
};

TEST_F(WindowInfoIsolated, TheSourceRecreatesTheLayoutThatGaveIt) {
  setup = [] {
    PastedLayout();
    QOR_SelectTextWindow(0);
    QOR_PushColor(0xFF0000, 0x0000FF);  // the window's own colours, kept
    QOR_SelectTextWindow(2);
  };
  StartWithLogs();
  OnWorker([] { StartLog(0); });
  MessageBoxCatcher catcher;
  WindowInfo(0);

  EXPECT_EQ(ClipboardTextForTest(), PastedLayoutSource);
  EXPECT_EQ(CurrentTextWindow.load(), 0) << "the asking window is made current";
  OnWorker([] { CloseLog(0); });
  EXPECT_EQ(Log(0), PastedLayoutListing + SavedMessageLogged());
  EXPECT_TRUE(ShowsNavy(0)) << "the confirmation is yellow on navy";
  EXPECT_TRUE(catcher.boxes().empty());
  EXPECT_EQ(TextSlots[0].textColour, 0xFF0000);
  EXPECT_EQ(TextSlots[0].backColour, 0x0000FF);
}

TEST_F(WindowInfoIsolated, ABusyClipboardKeepsItsContentAndNothingIsConfirmed) {
  setup = [] { QOR_OpenTextWindow(0, 0, 0, 198, 198); };
  StartWithLogs();
  OnWorker([] { StartLog(0); });
  MessageBoxCatcher catcher;
  {
    ClipboardHolder holder;
    ASSERT_TRUE(holder.opened());
    WindowInfo(0);
  }

  EXPECT_EQ(ClipboardTextForTest(), "what the user had");
  OnWorker([] { CloseLog(0); });
  EXPECT_EQ(Log(0),
            "******* Window information *******\r\n"
            "[Text Window]\r\n"
            " 0 X:0 Y:0 W:198 H:198\r\n"
            "**********************************\r\n");
  EXPECT_FALSE(ShowsNavy(0));
  Sleep(100);  // time for a stray box to show
  EXPECT_TRUE(catcher.boxes().empty());
}

// Windows closed and the current text window changed while the listing
// prints: the listing and the source are those of the moment Window Info
// was chosen, and all of the listing goes into the window that asked.
TEST_F(WindowInfoIsolated, WindowsClosedWhileTheListingPrintsLeaveItWhole) {
  setup = [] {
    QOR_OpenTextWindow(0, 0, 0, 198, 198);
    QOR_OpenTextWindow(1, 600, 0, 198, 198);
    QOR_CreateImage(1, "work", 0, 300, 160, 120, 100);
    QOR_OpenButtonBox(206, 0, 1, 2);
    QOR_SetButtonBoxTitle(1, "second");
  };
  StartWithLogs();
  OnWorker([] {
    StartLog(0);
    StartLog(1);
  });
  HWND image = UsedImageWindow(1);
  ASSERT_TRUE(image);
  WindowInfo(0, [&] {
    PostMessageW(image, WM_CLOSE, 0, 0);
    PostMessageW(ButtonBoxWindow(), WM_CLOSE, 0, 0);
    PostMessageW(UsedTextWindow(1), WM_COMMAND, CommandSelectTextWindow, 0);
  });

  EXPECT_FALSE(UsedImageWindow(1)) << "the image closed meanwhile";
  EXPECT_FALSE(ButtonBoxWindow()) << "the box closed meanwhile";
  EXPECT_EQ(CurrentTextWindow.load(), 1);
  const std::string source = ClipboardTextForTest();
  EXPECT_NE(source.find("\tQOR_CreateImage(1,\"work\",0,300,160,120,100);\n"), std::string::npos) << source;
  EXPECT_NE(source.find("\tQOR_SetButtonBoxTitle(1,\"second\");\n"), std::string::npos) << source;
  OnWorker([] { CloseAllLogs(); });
  const std::string listing = Log(0);
  EXPECT_NE(listing.find(" 1 32 1  'work' X:0 Y:300 W:160 H:120 ZM:100%\r\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find(" X:206 Y:0 NX:1 NY:2 SIZE:106x64\r\n"), std::string::npos) << listing;
  EXPECT_EQ(listing.substr(listing.size() - SavedMessageLogged().size()), SavedMessageLogged());
  EXPECT_EQ(Log(1), "");
}

}  // namespace
