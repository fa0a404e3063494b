// The open and save dialogs, driven through their real controls under Wine.
#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

#include <string>
#include <vector>

#include "core/commands.h"
#include "core/tests/framework_fixture.h"
#include "image/image_files_win.h"
#include "image/image_slots_win.h"
#include "image/slot_table.h"
#include "image/tests/dialog_fixture.h"
#include "image/tests/picture_fixture.h"
#include "qorlib.h"

using namespace dialog_fixture;
using namespace picture_fixture;

namespace {

// Drives the real dialogs from the test's thread: StartRun begins a call that stays inside its
// dialog while the test finds the window, works its controls and answers it. The call's result
// crosses back through an atomic and is read once WaitForRunEnd has succeeded. Every test gets its
// own folder with an empty `sub` in it, so the folder a dialog remembers can be told from the one
// it began with.
class FileDialogs : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    folder = MakeTestFolder(L"dialogs");
    // `folder` is joined to names without a separator, here and in the tests, so it has to end in
    // a backslash.
    CreateDirectoryW((folder + L"sub").c_str(), nullptr);
    StartFramework();
  }
  // The base teardown comes first, so the folder is removed only after the framework's own cleanup
  // has run.
  void TearDown() override {
    FrameworkTest::TearDown();
    RemoveTree(folder);
  }
  std::wstring folder;
};

// The zeroed buffer makes a window that answers nothing read as an empty string; longer text is
// cut at MAX_PATH - 1 characters.
std::wstring Text(HWND window) {
  wchar_t text[MAX_PATH] = {};
  SendMessageW(window, WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(text));
  return text;
}

// Lists the display names only, in order, so item 0 is filter 1. A count of CB_ERR (-1) skips the
// loop and gives an empty list. CB_GETLBTEXT takes no buffer size, so each name must stay under
// 128 characters.
std::vector<std::wstring> Filters(HWND dialog) {
  HWND combo = GetDlgItem(dialog, cmb1);
  std::vector<std::wstring> items;
  const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    wchar_t text[128] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

// Takes the dialog's one-based filter number, while the combo box counts from zero: filter 5
// selects item 4. CB_SETCURSEL notifies nobody, so the notifications have to be sent by hand or
// the dialog would keep its old filter.
void ChooseFilter(HWND dialog, int filterIndex) {
  HWND combo = GetDlgItem(dialog, cmb1);
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(filterIndex - 1), 0);
  // What a person's choice in the list sends (Wine's dialog acts on the second).
  for (WORD code : {CBN_SELCHANGE, CBN_SELENDOK})
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, code), reinterpret_cast<LPARAM>(combo));
}

TEST_F(FileDialogs, OpenDialogOffersItsFiltersAndRemembersFolderAndFilter) {
  ASSERT_TRUE(WritePicture(folder + L"sub\\pic.png", 4, 4, [](int, int) { return 0u; }));
  char chosen[PathCapacity] = {};
  wchar_t wideChosen[PathCapacity] = {};
  // -1 is neither of the results checked below (0 chosen, 1 cancelled), so it cannot pass for one.
  std::atomic<int> result{-1};
  EXPECT_EQ(LoadFilterIndex, 2);
  StartRun([&] { result = ChooseLoadFile(chosen, wideChosen); });
  HWND dialog = WaitForDialog(L"Load image file");
  ASSERT_TRUE(dialog);
  EXPECT_EQ(Text(FileNameBox(dialog)), L"*.BMP;*.RLE;*.DIB");
  const std::vector<std::wstring> filters = Filters(dialog);
  ASSERT_EQ(filters.size(), 9u);
  EXPECT_EQ(filters[0], L"All Files (*.*)");
  EXPECT_EQ(filters[2], L"JPEG (*.JPG;*.JPEG;*.JPE)");
  EXPECT_EQ(filters[8], L"ICO (*.ICO)");
  // Item 1 of the list is filter 2, the BMP entry whose pattern stood in the name box.
  EXPECT_EQ(SendMessageW(GetDlgItem(dialog, cmb1), CB_GETCURSEL, 0, 0), 1);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, chx1))) << "no read-only box";
  ChooseFilter(dialog, 5);
  Answer(dialog, folder + L"sub\\pic.png");
  ASSERT_TRUE(WaitForRunEnd());
  EXPECT_EQ(result.load(), 0);
  EXPECT_EQ(std::wstring(wideChosen), folder + L"sub\\pic.png");
  char expected[PathCapacity];
  WideToAnsi((folder + L"sub\\pic.png").c_str(), expected, PathCapacity);
  EXPECT_STREQ(chosen, expected);
  EXPECT_EQ(LoadFilterIndex, 5);
  EXPECT_EQ(std::wstring(OpenDirectory.wide), folder + L"sub\\");

  // The next one starts in that folder, with that filter's pattern; a cancel changes nothing.
  StartRun([&] { result = ChooseLoadFile(chosen, wideChosen); });
  dialog = WaitForDialog(L"Load image file");
  ASSERT_TRUE(dialog);
  EXPECT_EQ(Text(FileNameBox(dialog)), L"*.PNG");
  Answer(dialog, L"pic.png");  // a bare name is taken from the dialog's folder
  ASSERT_TRUE(WaitForRunEnd());
  EXPECT_EQ(result.load(), 0);
  EXPECT_EQ(std::wstring(wideChosen), folder + L"sub\\pic.png");

  StartRun([&] { result = ChooseLoadFile(chosen, wideChosen); });
  dialog = WaitForDialog(L"Load image file");
  ASSERT_TRUE(dialog);
  // Chosen and then cancelled: the index must stay 5, which shows that a cancel does not store the
  // filter picked in the dialog.
  ChooseFilter(dialog, 3);
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitForRunEnd());
  EXPECT_EQ(result.load(), 1);
  EXPECT_EQ(LoadFilterIndex, 5);
  EXPECT_EQ(std::wstring(OpenDirectory.wide), folder + L"sub\\");
}

// Save as from the image window's menu: the WM_COMMAND the menu sends, the
// dialog on the window's (the worker's) thread, the save once it closes.
void ChooseSaveAs(int slot) {
  PostMessageW(SlotWindow(slot), WM_COMMAND, static_cast<WPARAM>(CommandSaveImageAs), 0);
}

// The command has returned once its dialog is gone and the worker has taken
// the next message.
bool SaveAsDone() { return WaitFor([] { return FindDialog(L"Save as") == nullptr; }) && SyncWorker(); }

TEST_F(FileDialogs, SaveAsWritesTheFormatOfTheChosenFilter) {
  JpegQuality = 40;
  RunAsUserMain([] { QOR_CreateImage(0, "shot", 0, 0, 32, 24, 100); });
  ChooseSaveAs(0);
  HWND dialog = WaitForDialog(L"Save as");
  ASSERT_TRUE(dialog);
  EXPECT_EQ(Text(FileNameBox(dialog)), L"noname");
  const std::vector<std::wstring> filters = Filters(dialog);
  ASSERT_EQ(filters.size(), 6u);
  EXPECT_EQ(filters[5], L"TIFF (*.TIF;*.TIFF)");
  EXPECT_EQ(SendMessageW(GetDlgItem(dialog, cmb1), CB_GETCURSEL, 0, 0), 1);
  ChooseFilter(dialog, 3);
  Answer(dialog, folder + L"sub\\shot");
  ASSERT_TRUE(SaveAsDone());
  const std::vector<uint8_t> jpeg = ReadBytes(folder + L"sub\\shot.jpg");
  ASSERT_GT(jpeg.size(), 2u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  // Wine's JPEG encoder ignores the quality parameter (its tables are always
  // those of quality 75), so the quality written is not checked here.
  EXPECT_EQ(SaveFilterIndex, 3);
  EXPECT_EQ(JpegQuality, 40) << "Save as writes quality 100 and puts the setting back";
  EXPECT_EQ(std::wstring(SaveDirectory.wide), folder + L"sub\\");

  // All Files writes BMP, and the name gets its extension.
  ChooseSaveAs(0);
  dialog = WaitForDialog(L"Save as");
  ASSERT_TRUE(dialog);
  ChooseFilter(dialog, 1);
  Answer(dialog, L"typed");
  ASSERT_TRUE(SaveAsDone());
  const std::vector<uint8_t> bmp = ReadBytes(folder + L"sub\\typed.bmp");
  ASSERT_GT(bmp.size(), 2u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(SaveFilterIndex, 1);
}

}  // namespace
