// The composer's run without a source picture, seen from outside: the real
// lenticular.exe asks for a stereo pair in a "Pause" box. The request is
// Japanese and must read the same under every system code page.
#include <string>

#include "framework_fixture.h"

namespace {

struct Windows {
  DWORD process;
  HWND main = nullptr, pause = nullptr, image = nullptr;
};

BOOL CALLBACK Collect(HWND w, LPARAM p) {
  auto* f = reinterpret_cast<Windows*>(p);
  DWORD process = 0;
  GetWindowThreadProcessId(w, &process);
  if (process != f->process || !IsWindowVisible(w)) return TRUE;
  wchar_t cls[32], title[64];
  GetClassNameW(w, cls, 32);
  GetWindowTextW(w, title, 64);
  const std::wstring c = cls;
  if (c.rfind(L"qorlib_mw", 0) == 0) f->main = w;
  if (c == L"#32770" && std::wstring(title) == L"Pause") f->pause = w;
  if (c == L"qor_iw") f->image = w;
  return TRUE;
}

std::wstring TextOf(HWND w) {
  wchar_t text[256] = {};
  DWORD_PTR n = 0;
  SendMessageTimeoutW(w, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 3000, &n);
  return text;
}

class ComposerPauseSerial : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!child.hProcess) return;
    if (WaitForSingleObject(child.hProcess, 0) == WAIT_TIMEOUT && found.main)
      PostMessageW(found.main, WM_COMMAND, CommandExit, 0);
    if (WaitForSingleObject(child.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(child.hProcess, 9);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
  }
  bool Start() {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"lenticular.exe";
    std::wstring command = L"\"" + path + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &child))
      return false;
    found.process = child.dwProcessId;
    return Poll([&] { return found.main != nullptr; });
  }
  bool Poll(const std::function<bool()>& condition, int timeoutMs = 20000) {
    return WaitFor([&] {
      found.pause = found.image = nullptr;
      EnumWindows(Collect, reinterpret_cast<LPARAM>(&found));
      return condition();
    }, timeoutMs);
  }
  PROCESS_INFORMATION child{};
  Windows found{};
};

TEST_F(ComposerPauseSerial, StartWithoutASourceAsksForAStereoPairAndOpensNoWindow) {
  ASSERT_TRUE(Start());
  std::printf("ANSI code page %u\n", GetACP());
  for (int run = 0; run < 2; ++run) {  // the run ends, so Start asks again
    // Start is ignored until the previous run has wound up: ask until the
    // box shows (while it shows, the run is on and further asks are ignored).
    ASSERT_TRUE(Poll([&] {
      if (found.pause) return true;
      PostMessageW(found.main, WM_COMMAND, CommandStart, 0);
      Sleep(100);
      return false;
    })) << "no Pause box, run " << run;
    HWND text = GetDlgItem(found.pause, 0xFFFF);  // a message box's text control
    ASSERT_TRUE(text);
    EXPECT_EQ(TextOf(text), L"\u30B9\u30C6\u30EC\u30AA\u30DA\u30A2\u753B\u50CF\u3092\u30C9\u30E9\u30C3"
                            L"\u30B0\u3057\u3066\u4E0B\u3055\u3044")
        << "ステレオペア画像をドラッグして下さい";
    EXPECT_EQ(found.image, nullptr) << "the run opened an image window";
    PostMessageW(found.pause, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(Poll([&] { return found.pause == nullptr; }));
  }
  EXPECT_FALSE(Poll([&] { return found.image != nullptr; }, 300));
}

}  // namespace
