// Pictures dropped onto the main window through a real WM_DROPFILES with its
// HDROP, and pictures named on the command line.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <thread>
#include <vector>

#include "core/app/drops_win.h"
#include "core/tests/framework_fixture.h"
#include "image/slot_table.h"
#include "image/tests/picture_fixture.h"
#include "image/tests/selection_history.h"
#include "qorlib.h"
#include "text/text_win.h"

using namespace picture_fixture;

namespace {

// A slot without an image reads as an empty caption, and its window is not touched.
std::wstring Caption(int slot) {
  if (!IsImage(slot)) return L"";
  wchar_t text[300] = {};
  GetWindowTextW(static_cast<HWND>(ImageSlots[slot].window), text, 300);
  return text;
}

// Puts x in bits 16 to 23 and y in bits 8 to 15, so a shifted or flipped picture does not match.
// At (7, 14) with tint 0x11 the value is 0x070E11. Both coordinates stay below 256 in a 200 x 150
// picture, so they do not overlap.
uint32_t Pattern(int x, int y, uint32_t tint) { return (static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8) ^ tint; }

class Drops : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    folder = MakeTestFolder(L"drops");
  }
  // The framework is ended before the folder goes, so that its files are no longer in use.
  void TearDown() override {
    FrameworkTest::TearDown();
    RemoveTree(folder);
  }
  std::wstring Picture(const std::wstring& name, uint32_t tint, const wchar_t* mime = L"image/png") {
    const std::wstring path = folder + name;
    EXPECT_TRUE(WritePicture(path, 200, 150, [tint](int x, int y) { return Pattern(x, y, tint); }, mime));
    return path;
  }
  void Drop(const std::vector<std::wstring>& paths) {
    PostMessageW(MainWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)), 0);
  }
  // Serves as a polling condition: a slot that is empty or still incomplete gives false. Comparing
  // every seventh pixel both ways keeps each poll cheap.
  bool PictureIn(int slot, uint32_t tint) {
    if (!IsImage(slot) || ImageSlots[slot].width != 200 || ImageSlots[slot].height != 150) return false;
    for (int y = 0; y < 150; y += 7)
      for (int x = 0; x < 200; x += 7)
        if (ImageBits[slot][y * 200 + x] != Pattern(x, y, tint)) return false;
    return true;
  }
  std::wstring folder;
};

TEST_F(Drops, PicturesOpenInTheSlotsAfterThoseInUseAndATextFileIsSkipped) {
  Program.setup = [] {
    QOR_CreateImage(0, "first", 0, 0, 64, 64, 100);
    QOR_CreateImage(1, "second", 0, 0, 64, 64, 100);
    QOR_SelectImage(0);  // current 0, with 1 and 0 remembered
  };
  const std::wstring a = Picture(L"a.png", 0x000011);
  const std::wstring notes = folder + L"notes.png";
  // The name ends in .png but the bytes are plain text, so the extension alone must not decide.
  // The terminator is left out of the file.
  const char text[] = "plain text, renamed\r\n";
  ASSERT_TRUE(WriteBytes(notes, std::vector<uint8_t>(text, text + sizeof text - 1)));
  const std::wstring b = Picture(L"b.bmp", 0x000022, L"image/bmp");
  // A name outside the ANSI code page reaches the load as UTF-16; its title
  // shows a stand-in for what ANSI cannot hold.
  const std::wstring c = Picture(L"caf\u00e9 \u5199.png", 0x000033);
  // 300 characters are more than MAX_PATH (260) holds.
  const std::wstring tooLong = folder + std::wstring(300, L'x') + L".png";
  StartFramework();
  ASSERT_EQ(CurrentImage, 0);
  Drop({a, notes, tooLong, b, c});
  // Slots 0 and 1 are taken, so a, b and c belong in 2, 3 and 4. Waiting for the last one covers
  // the two before it.
  ASSERT_TRUE(WaitFor([&] { return PictureIn(4, 0x000033); }));
  ASSERT_TRUE(WaitFor([] { return Mailbox.code.load() == 0; }));
  Sleep(200);  // the repaint request, and any slot after 4 that a fault would open
  EXPECT_EQ(Caption(2), L"002 a.png(100%)");
  EXPECT_EQ(Caption(3), L"003 b.bmp(100%)");
  // Code page 1252 has the accented letter but not the other character, which becomes a question
  // mark. Other code pages give other titles, so there only the slot number is checked.
  if (GetACP() == 1252) {
    EXPECT_EQ(Caption(4), L"004 caf\u00e9 ?.png(100%)");
  }
  EXPECT_EQ(Caption(4).substr(0, 4), L"004 ");
  EXPECT_FALSE(IsImage(5)) << "the text file and the overlong name opened nothing";
  EXPECT_EQ(Caption(0).substr(0, 6), L"first(") << "slot 0 keeps its image";
  EXPECT_TRUE(PictureIn(2, 0x000011));
  EXPECT_TRUE(PictureIn(3, 0x000022));
  EXPECT_TRUE(PictureIn(4, 0x000033));
  EXPECT_EQ(ImageSlots[2].bits, 32);
  EXPECT_EQ(CurrentImage, 0) << "the selection is as it was before the drop";
  EXPECT_EQ(SelectionHistoryEntry(0), 1);
  EXPECT_EQ(Mailbox.code.load(), 0);
}

TEST_F(Drops, ADropWhileTheUserMainFunctionRunsIsNotAccepted) {
  std::atomic<bool> release{false};
  Program.main = [&] {
    while (!release) Sleep(1);
  };
  const std::wstring a = Picture(L"a.png", 0x000044);
  StartFramework();
  EXPECT_TRUE(GetWindowLongW(MainWindow, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  Command(CommandStart);
  ASSERT_TRUE(WaitFor([] { return RunInProgress(); }));
  EXPECT_FALSE(GetWindowLongW(MainWindow, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)
      << "the shell offers no drop to the main window now";
  Drop({a});  // one that was already on its way
  SyncMainThread();
  EXPECT_EQ(Mailbox.code.load(), 0) << "no request waits for the run to end";
  release = true;
  ASSERT_TRUE(WaitFor([] { return !RunInProgress(); }));
  ASSERT_TRUE(WaitFor([] { return (GetWindowLongW(MainWindow, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0; }));
  Sleep(100);
  EXPECT_FALSE(IsImage(0));
  Drop({a});  // idle again: accepted
  ASSERT_TRUE(WaitFor([&] { return PictureIn(0, 0x000044); }));
  EXPECT_EQ(Caption(0), L"000 a.png(100%)");
}

// The worker has taken a Start but not begun the run (it is busy here):
// a drop and a main window command wait for the Start as for a run, and
// post no request that the whole run would hold up.
TEST_F(Drops, ADropOrACommandWhileAStartWaitsIsNotTaken) {
  const std::wstring a = Picture(L"a.png", 0x000044);
  Program.main = [] {};
  StartFramework();
  std::atomic<bool> held{false}, release{false};
  std::thread holder([&] {
    OnWorker([&] {
      held = true;
      while (!release) Sleep(1);
    });
  });
  ASSERT_TRUE(WaitFor([&] { return held.load(); }));
  Command(CommandStart);
  ASSERT_TRUE(WaitFor([] { return CurrentRunPhase() == RunPhase::Starting; }));
  Drop({a});
  Command(CommandNewTextWindow);
  SyncMainThread();
  EXPECT_EQ(Mailbox.code.load(), 0) << "a request waits behind the Start";
  release = true;
  holder.join();
  ASSERT_TRUE(WaitFor([] { return Program.runsFinished.load() == 1 && CurrentRunPhase() == RunPhase::Idle; }));
  ASSERT_TRUE(SyncWorker());
  SyncMainThread();
  EXPECT_FALSE(IsImage(0));
  EXPECT_FALSE(UsedTextWindow(1) || UsedTextWindow(0)) << "the command ran";
}

TEST_F(Drops, CommandLinePicturesOpenAsDropsDo) {
  // JPEG is lossy, so this picture is checked by its caption only; exact pixels are compared for
  // the TIFF.
  const std::wstring a = Picture(L"one.jpg", 0x000000, L"image/jpeg");
  const std::wstring b = Picture(L"two.tif", 0x000055, L"image/tiff");
  StartFramework();
  // As the command line gives them: a relative name, a missing file, a folder.
  SetCurrentDirectoryW(folder.c_str());
  static wchar_t relative[] = L"two.tif";
  static wchar_t missing[] = L"missing.png";
  std::wstring full = a;
  std::vector<wchar_t*> files = {full.data(), missing, folder.data(), relative};
  // The posted work refers to `files`, which points into `full` and `folder`, so these must live
  // until it has run. The wait for the last picture sees to that. The missing file and the folder
  // use up no slot, so two.tif lands in slot 1.
  OnMainThreadAsync([&] { OpenStartupFiles(static_cast<int>(files.size()), files.data()); });
  ASSERT_TRUE(WaitFor([&] { return PictureIn(1, 0x000055); }));
  Sleep(200);
  EXPECT_EQ(Caption(0), L"000 one.jpg(100%)");
  EXPECT_EQ(Caption(1), L"001 two.tif(100%)");
  EXPECT_FALSE(IsImage(2));
}

// A Start that comes while a drop is being opened (here, inside the wait for
// the picture's window, as a key handled there would) begins once the
// picture is in: a run started between the creation and the load would see
// a black picture, and the load would wait for that run to end.
TEST_F(Drops, AStartDuringADropBeginsOnceThePictureIsLoaded) {
  std::atomic<bool> sawPicture{false};
  Program.main = [&] { sawPicture = PictureIn(0, 0x000066); };
  const std::wstring a = Picture(L"a.png", 0x000066);
  StartFramework();
  // The worker is held until the main thread waits for the creation and the
  // Start has been chosen, so that it serves the creation with the Start
  // already pending.
  std::atomic<bool> held{false}, release{false};
  std::thread holder([&] { OnWorker([&] { held = true; while (!release) Sleep(1); }); });
  const bool workerHeld = WaitFor([&] { return held.load(); });
  if (workerHeld) {
    Drop({a});
    Command(CommandStart);
    OnMainThreadAsync([&] { release = true; });
  } else {
    release = true;
  }
  holder.join();
  ASSERT_TRUE(workerHeld);
  ASSERT_TRUE(WaitFor([] { return Program.runsFinished.load() == 1; }));
  EXPECT_TRUE(sawPicture) << "the run began before the dropped picture was loaded";
  EXPECT_TRUE(PictureIn(0, 0x000066));
}

// A run may start between a drop's creation and its load and free the slot
// ("break" frees 0 to 2) or make another image there: the load then draws
// into no image and leaves the selection as the run left it.
TEST_F(Drops, ALoadWhoseSlotWasFreedOrRemadeDrawsNothingAndKeepsTheSelection) {
  const std::wstring path = Picture(L"late.png", 0x00FF00);
  StartFramework();
  for (const bool remade : {false, true}) {
    OnWorker([] {
      for (int slot : {1, 2}) {
        QOR_DestroyImage(slot);
        ASSERT_EQ(QOR_CreateImage(slot, "kept", 0, 0, 200, 150, 100), 0);
        for (int i = 0; i < 200 * 150; ++i) ImageBits[slot][i] = 0x00ABCDEFu;
      }
    });
    HWND made = nullptr;
    OnMainThread([&] { ASSERT_EQ(RequestCreateImage(0, "000 late.png", 200, 150, 32, &made), 0); });
    ASSERT_TRUE(made);
    OnWorker([&] {
      QOR_DestroyImage(0);
      if (remade) {
        ASSERT_EQ(QOR_CreateImage(0, "the run's", 0, 0, 200, 150, 100), 0);
      }
      QOR_SelectImage(2);
    });
    const SavedSelection before = FromWorker<SavedSelection>([] { return SaveSelection(); });
    int result = -1;
    const wchar_t* paths[] = {path.c_str()};
    OnMainThread([&] { result = RequestLoadFiles(0, made, paths, 1); });
    EXPECT_NE(result, 0) << "remade " << remade;
    OnWorker([&] {
      for (int slot : {1, 2})
        for (int i = 0; i < 200 * 150; ++i) ASSERT_EQ(ImageBits[slot][i], 0x00ABCDEFu) << "slot " << slot << ", remade " << remade;
      if (remade) {
        EXPECT_NE(ImageBits[0][0], Pattern(0, 0, 0x00FF00)) << "the run's image was left alone";
      }
      EXPECT_EQ(CurrentImage, before.image);
      EXPECT_EQ(qor_internal::SelectionHistory, before.history) << "no entry popped that was never pushed";
    });
  }
}

}  // namespace
