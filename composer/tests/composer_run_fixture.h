// The composer's run in this process, for the tests that work it: the real
// framework runs the composer's own set-up and run, and the test works its
// buttons and fields through their windows and reads the images from their
// slots.
#pragma once

#include <string>
#include <vector>

#include "boxes/boxes_win.h"
#include "composer/composer_state.h"
#include "composer/program_win.h"
#include "core/commands.h"
#include "core/tests/framework_fixture.h"
#include "image/slot_table.h"
#include "qorlib.h"
#include "text/text_win.h"

inline constexpr int PitchPlusButton = 1, BreakButton = 6, CapButton = 7;
inline constexpr int PitchRow = 4;

class ComposerRun : public FrameworkTest {
 protected:
  void SetUp() override {
    Program.setup = SetUpComposer;
    Program.main = RunComposer;
    // "cap" writes into the current directory: one of this test's own.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder = std::wstring(temp) + L"qor_composer_run_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    SetCurrentDirectoryW(folder.c_str());
    StartFramework();
  }
  void TearDown() override {
    if (Program.runsStarted.load() > Program.runsFinished.load()) BreakAndWaitForRunEnd();
    FrameworkTest::TearDown();
    DeleteFileW((folder + L"\\lenti_test.png").c_str());
    SetCurrentDirectoryW(L"..");
    RemoveDirectoryW(folder.c_str());
  }

  // A 1280 x 480 stereo pair in slot 0, whose every pixel names its place.
  void MakeSource() {
    OnWorker([] {
      QOR_CreateImage(SourceSlot, "pair", 0, 232, 1280, 480, 100);
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 1280; ++x) QOR_SetPixel(x, y, (x * 0x3F1 + y * 0x10C05) & 0xFFFFFF);
    });
  }
  void SetField(int row, int value) {
    OnWorker([=] { QOR_SetInputBoxInt(row, value); });
  }
  void Press(int index) {
    HWND button = FromWorker<HWND>([=] { return GetDlgItem(ButtonBox.window, ControlFirstButton + index); });
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &answer);
  }
  // Chooses Start and waits for the run's first render: its eight status
  // lines, which follow the pixels, stand alone in the text window.
  bool StartRun() {
    Command(CommandStart);
    return WaitFor([] {
      return FromWorker<bool>([] {
        const TextSlot& t = TextSlots[0];
        return QOR_ImageInUse(OutputSlot) && t.cursorY == 8 * t.lineHeight;
      });
    });
  }
  // A click as a person makes it: queued, and taken whenever the worker
  // next pumps its messages.
  void Click(int index) {
    HWND button = FromWorker<HWND>([=] { return GetDlgItem(ButtonBox.window, ControlFirstButton + index); });
    PostMessageW(button, BM_CLICK, 0, 0);
  }
  // The Pitch field edited and left, as the platform reports it.
  void TypePitch(const wchar_t* text) {
    HWND field = FromWorker<HWND>([] { return InputBox.fields[PitchRow]; });
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 10000, &answer);
    PostMessageW(InputBox.window, WM_COMMAND, MAKEWPARAM(0, EN_KILLFOCUS), reinterpret_cast<LPARAM>(field));
  }
  static unsigned Renders() { return FromWorker<unsigned>(ComposerRenderCount); }
  static double Pitch() { return FromWorker<double>([] { return Composer.pitch; }); }
  bool BreakAndWaitForRunEnd() {
    const int finished = Program.runsFinished.load();
    Press(BreakButton);
    // Start is ignored until the worker has wound the run up.
    return WaitFor([&] { return Program.runsFinished.load() > finished && !RunInProgress(); });
  }
  static std::vector<uint32_t> Pixels(int slot) {
    return FromWorker<std::vector<uint32_t>>([=] {
      const uint32_t* p = ImageBits[slot];
      return std::vector<uint32_t>(p, p + static_cast<size_t>(QOR_GetImageWidth(slot)) * QOR_GetImageHeight(slot));
    });
  }

  std::wstring folder;
};
