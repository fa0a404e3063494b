// The composer's run without a source picture, seen from outside: the real
// lenticular.exe asks for a stereo pair in a "Pause" box. The request is
// Japanese and must read the same under every system code page.
#include <string>

#include "composer/tests/composer_process_fixture.h"
#include "core/tests/framework_fixture.h"

namespace {

class ComposerPauseSerial : public ::testing::Test {
 protected:
  ComposerProcess composer;
  const ComposerWindows& found = composer.found;
};

TEST_F(ComposerPauseSerial, StartWithoutASourceAsksForAStereoPairAndOpensNoWindow) {
  ASSERT_TRUE(composer.Start());
  std::printf("ANSI code page %u\n", GetACP());
  for (int run = 0; run < 2; ++run) {  // the run ends, so Start asks again
    // Start is ignored until the previous run has wound up: ask until the
    // box shows (while it shows, the run is on and further asks are ignored).
    ASSERT_TRUE(composer.Poll([&] {
      if (found.pause) return true;
      PostMessageW(found.main, WM_COMMAND, CommandStart, 0);
      Sleep(100);
      return false;
    })) << "no Pause box, run " << run;
    HWND text = GetDlgItem(found.pause, 0xFFFF);  // a message box's text control
    ASSERT_TRUE(text);
    EXPECT_EQ(WindowTextOf(text), L"\u30B9\u30C6\u30EC\u30AA\u30DA\u30A2\u753B\u50CF\u3092\u30C9\u30E9\u30C3"
                                  L"\u30B0\u3057\u3066\u4E0B\u3055\u3044")
        << "ステレオペア画像をドラッグして下さい";
    EXPECT_EQ(found.image, nullptr) << "the run opened an image window";
    PostMessageW(found.pause, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(composer.Poll([&] { return found.pause == nullptr; }));
  }
  EXPECT_FALSE(composer.Poll([&] { return found.image != nullptr; }, 300));
}

}  // namespace
