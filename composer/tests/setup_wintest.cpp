// The composer's start-up layout, seen from outside: the real lenticular.exe
// runs as a child process and its windows are read as another program would.
#include <cstdio>
#include <string>
#include <vector>

#include "composer/options.h"
#include "composer/render.h"
#include "composer/tests/composer_process_fixture.h"
#include "core/commands.h"
#include "core/tests/framework_fixture.h"
#include "qorlib.h"
#include "text/tests/text_fixture.h"

namespace {

// Runs lenticular.exe as a child process and checks its start-up state through window rectangles,
// control texts and pixels read off the screen. A fixture starts the child, waits for its button,
// input and text windows, and ends it after each test. Text that only exists as pixels is checked
// by drawing the same lines in a text window of this process and comparing the two images, so both
// windows must have the same 198 by 198 client area. One test covers the defaults, the other a
// full command line with a picture written to the temp folder.
RECT Outer(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return r;
}

class ComposerSerial : public FrameworkTest {
 protected:
  void SetUp() override {
    // Emptied so that nothing carries over; a test that needs a window of its own sets
    // Program.setup just before StartFramework.
    Program.setup = nullptr;
    Program.main = nullptr;
  }
  void TearDown() override {
    // The child goes first, before the framework is torn down, and also when an ASSERT has left
    // the test early.
    composer.End();
    FrameworkTest::TearDown();
  }
  // True once the process has started and all three window handles are found. That says nothing
  // about their contents: the fields may still be empty and the text unpainted, so callers wait
  // for those themselves.
  bool StartComposer(const std::wstring& arguments = L"") {
    return composer.Start(arguments) && composer.Poll([&] {
      const ComposerWindows& f = composer.found;
      return f.buttons && f.inputs && f.text;
    });
  }
  ComposerProcess composer;
};

TEST_F(ComposerSerial, StartsWithItsTextWindowButtonsAndFieldsInPlace) {
  ASSERT_TRUE(StartComposer()) << "lenticular.exe did not open its three windows";
  const ComposerWindows& f = composer.found;
  Sleep(300);  // let them paint

  RECT r = Outer(f.text);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  RECT client;
  GetClientRect(f.text, &client);
  EXPECT_EQ(client.right, 198);
  EXPECT_EQ(client.bottom, 198);
  // Taken now, while the composer is in its start-up state, and compared at the end of the test
  // once the reference has been drawn.
  const std::vector<uint32_t> greeting = ScreenPixels(f.text, 198, 198);

  r = Outer(f.buttons);
  EXPECT_EQ(r.left, 206);
  EXPECT_EQ(r.top, 0);
  const wchar_t* labels[16] = {L"pitch-", L"pitch+", L"pitch-0.01", L"pitch+0.01", L"pitch-0.001",
                               L"pitch+0.001", L"break", L"cap", L"pic-", L"pic+", L"view-", L"view+",
                               L"AA", L"reverse", L"stable", L"Beta"};
  ASSERT_EQ(ChildrenOfClass(f.buttons, L"Button").size(), 16u);
  for (int i = 0; i < 16; ++i) {
    // Control ids run on from ControlFirstButton in the order of the labels, so the index gives
    // both id and text.
    HWND b = GetDlgItem(f.buttons, ControlFirstButton + i);
    ASSERT_TRUE(b);
    EXPECT_EQ(WindowTextOf(b), labels[i]) << "button " << i;
    // Two columns: even indices on the left, odd ones on the right.
    const RECT br = Outer(b), first = Outer(GetDlgItem(f.buttons, ControlFirstButton + i % 2));
    // Button 5, for example, must share its left edge with button 1 (5 % 2) and its top with
    // button 4 (5 - 1).
    EXPECT_EQ(br.left, first.left);
    EXPECT_EQ(br.top, Outer(GetDlgItem(f.buttons, ControlFirstButton + i - i % 2)).top);
  }
  auto button = [&](int i) { return Outer(GetDlgItem(f.buttons, ControlFirstButton + i)); };
  // The loop proves alignment only and would pass with all the buttons stacked on one spot; these
  // two show that the columns and the last rows are apart.
  EXPECT_LT(button(0).left, button(1).left);
  EXPECT_GT(button(14).top, button(12).top);

  r = Outer(f.inputs);
  EXPECT_EQ(r.left, 422);
  EXPECT_EQ(r.top, 0);
  // Names and fields are paired by index alone, so both lists have to come back in row order.
  const std::vector<HWND> names = ChildrenOfClass(f.inputs, L"Static");
  const std::vector<HWND> fields = ChildrenOfClass(f.inputs, L"Edit");
  ASSERT_EQ(names.size(), 5u);
  ASSERT_EQ(fields.size(), 5u);
  const wchar_t* rows[5][2] = {{L"Width", L"800"}, {L"Height", L"480"}, {L"Pic_num", L"2"},
                               {L"View_num", L"2"}, {L"Pitch", L"17.33"}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(WindowTextOf(names[i]), rows[i][0]);
    EXPECT_EQ(WindowTextOf(fields[i]), rows[i][1]);
  }

  // The greeting, against the same text drawn by a text window of our own.
  Program.setup = [] {
    QOR_OpenTextWindow(0, 700, 300, 198, 198);
    QOR_Printf("hello,there!\n");
  };
  StartFramework();
  const TextSlot& own = TextSlots[0];
  const std::vector<uint32_t> expected = BackBufferPixels(0);
  int differing = 0, lit = 0;
  // Only the first text line is compared. Counting lit reference pixels keeps two blank images
  // from passing as equal.
  for (int y = 0; y < own.lineHeight; ++y)
    for (int x = 0; x < 198; ++x) {
      const size_t i = static_cast<size_t>(y) * 198 + x;
      differing += greeting[i] != expected[i];
      lit += expected[i] != 0;
    }
  EXPECT_GT(lit, 20) << "the reference line holds text";
  EXPECT_EQ(differing, 0) << "the composer's text window does not show hello,there!";
}

// A 32-bit bottom-up BMP of two flat views, for the composer to open.
std::wstring WriteStereoPair(int width, int height) {
  wchar_t folder[MAX_PATH], path[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  // With 0 as its number this call also creates an empty file to reserve the name. The picture
  // goes to that name plus .bmp, and the placeholder is deleted below; the caller deletes the
  // picture.
  GetTempFileNameW(folder, L"qor", 0, path);
  std::wstring name = std::wstring(path) + L".bmp";
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  // At width 240, columns 0 to 119 get the first colour and 120 to 239 the second. Four bytes a
  // pixel means the rows need no padding.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = x < width / 2 ? 0xE04020 : 0x2060C0;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 32;
  // The bytes "BM" in little-endian order. The pixels follow the two headers at 14 + 40 = 54, so a
  // 240 by 120 picture makes a file of 54 + 115200 = 115254 bytes.
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size() * 4);
  FILE* f = _wfopen(name.c_str(), L"wb");
  if (!f) return L"";
  std::fwrite(&file, sizeof file, 1, f);
  std::fwrite(&info, sizeof info, 1, f);
  std::fwrite(pixels.data(), 4, pixels.size(), f);
  std::fclose(f);
  DeleteFileW(path);
  return name;
}

TEST_F(ComposerSerial, StartsWithTheValuesOfItsCommandLine) {
  const std::wstring pair = WriteStereoPair(240, 120);
  ASSERT_FALSE(pair.empty());
  // Both ways of giving a value are used, with a space and with an equals sign. The path is quoted
  // because a temp folder's name may hold spaces.
  ASSERT_TRUE(StartComposer(L"--width 300 --height=120 --pic-num 3 --view-num 4 --pitch 18.125 --gap 2 --pos -1 "
                            L"--no-aa --normal \"" + pair + L"\""))
      << "lenticular.exe did not open its three windows";
  // The set-up fills the box after opening it.
  EXPECT_TRUE(WaitFor([&] {
    // The boxes are listed afresh on each try, and a non-empty pitch, the last of the five, is
    // taken as the sign that they are filled.
    const std::vector<HWND> edits = ChildrenOfClass(composer.found.inputs, L"Edit");
    return edits.size() == 5 && WindowTextOf(edits[4]) != L"";
  }));
  const std::vector<HWND> fields = ChildrenOfClass(composer.found.inputs, L"Edit");
  ASSERT_EQ(fields.size(), 5u);
  const wchar_t* values[5] = {L"300", L"120", L"3", L"4", L"18.125"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(WindowTextOf(fields[i]), values[i]) << "field " << i;

  // The first render's status lines show the gap, the position and the
  // flags, as a text window of our own draws the same lines.
  ComposerState expected = ParseCommandLine({"--pic-num", "3", "--view-num", "4", "--pitch", "18.125", "--gap", "2",
                                             "--pos", "-1", "--no-aa", "--normal"},
                                            false)
                               .start;
  Program.setup = [&] {
    QOR_OpenTextWindow(0, 700, 300, 198, 198);
    // Passed through "%s" so that a percent sign in a status line is printed rather than read as a
    // format.
    for (const std::string& line : StableStatusLines(expected)) QOR_Printf("%s", line.c_str());
  };
  StartFramework();
  const std::vector<uint32_t> reference = BackBufferPixels(0);
  const size_t rows = static_cast<size_t>(TextSlots[0].lineHeight) * 8;
  // Keeps the eight lines inside the 198 captured rows; beyond that the comparison would run off
  // the end of both images.
  ASSERT_LE(rows, 198u);
  auto statusShown = [&] {
    const std::vector<uint32_t> shown = ScreenPixels(composer.found.text, 198, 198);
    return std::equal(shown.begin(), shown.begin() + rows * 198, reference.begin());
  };
  // Start is ignored while the picture is still being opened: ask again.
  EXPECT_TRUE(WaitFor([&] {
    // Looked at before asking, so no further start is posted once the lines match. Otherwise the
    // 300 ms gives the composer time to render before the next look.
    if (statusShown()) return true;
    PostMessageW(composer.found.main, WM_COMMAND, CommandStart, 0);
    Sleep(300);
    return false;
  }, 20000)) << "the text window does not show the status lines of the command line's values";
  DeleteFileW(pair.c_str());
}

}  // namespace
