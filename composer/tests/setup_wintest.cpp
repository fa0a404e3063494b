// The composer's start-up layout, seen from outside: the real lenticular.exe
// runs as a child process and its windows are read as another program would.
#include <string>
#include <vector>

#include "composer/tests/composer_process_fixture.h"
#include "framework_fixture.h"
#include "qorlib.h"
#include "text/tests/text_fixture.h"

namespace {

RECT Outer(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return r;
}

class ComposerSerial : public FrameworkTest {
 protected:
  void SetUp() override {
    Program.setup = nullptr;
    Program.main = nullptr;
  }
  void TearDown() override {
    composer.End();
    FrameworkTest::TearDown();
  }
  bool StartComposer() {
    return composer.Start() && composer.Poll([&] {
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
  const std::vector<uint32_t> greeting = ScreenPixels(f.text, 198, 198);

  r = Outer(f.buttons);
  EXPECT_EQ(r.left, 206);
  EXPECT_EQ(r.top, 0);
  const wchar_t* labels[16] = {L"pitch-", L"pitch+", L"pitch-0.01", L"pitch+0.01", L"pitch-0.001",
                               L"pitch+0.001", L"break", L"cap", L"pic-", L"pic+", L"view-", L"view+",
                               L"AA", L"reverse", L"stable", L"Beta"};
  ASSERT_EQ(ChildrenOfClass(f.buttons, L"Button").size(), 16u);
  for (int i = 0; i < 16; ++i) {
    HWND b = GetDlgItem(f.buttons, 3000 + i);
    ASSERT_TRUE(b);
    EXPECT_EQ(WindowTextOf(b), labels[i]) << "button " << i;
    // Two columns: even indices on the left, odd ones on the right.
    const RECT br = Outer(b), first = Outer(GetDlgItem(f.buttons, 3000 + i % 2));
    EXPECT_EQ(br.left, first.left);
    EXPECT_EQ(br.top, Outer(GetDlgItem(f.buttons, 3000 + i - i % 2)).top);
  }
  EXPECT_LT(Outer(GetDlgItem(f.buttons, 3000)).left, Outer(GetDlgItem(f.buttons, 3001)).left);
  EXPECT_GT(Outer(GetDlgItem(f.buttons, 3014)).top, Outer(GetDlgItem(f.buttons, 3012)).top);

  r = Outer(f.inputs);
  EXPECT_EQ(r.left, 422);
  EXPECT_EQ(r.top, 0);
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
  for (int y = 0; y < own.lineHeight; ++y)
    for (int x = 0; x < 198; ++x) {
      const size_t i = static_cast<size_t>(y) * 198 + x;
      differing += greeting[i] != expected[i];
      lit += expected[i] != 0;
    }
  EXPECT_GT(lit, 20) << "the reference line holds text";
  EXPECT_EQ(differing, 0) << "the composer's text window does not show hello,there!";
}

}  // namespace
