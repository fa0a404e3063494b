// The composer's start-up layout, seen from outside: the real lenticular.exe
// runs as a child process and its windows are read as another program would.
#include <string>
#include <vector>

#include "framework_fixture.h"
#include "qorlib.h"
#include "text/tests/text_fixture.h"

namespace {

struct Found {
  DWORD process;
  HWND buttons = nullptr, inputs = nullptr, text = nullptr, main = nullptr;
};

BOOL CALLBACK Collect(HWND w, LPARAM p) {
  auto* f = reinterpret_cast<Found*>(p);
  DWORD process = 0;
  GetWindowThreadProcessId(w, &process);
  if (process != f->process) return TRUE;
  wchar_t cls[32];
  GetClassNameW(w, cls, 32);
  const std::wstring c = cls;
  if (c == L"qor_bb") f->buttons = w;
  if (c == L"qor_ib") f->inputs = w;
  if (c == L"qor_twi") f->text = w;
  if (c.rfind(L"qorlib_mw", 0) == 0) f->main = w;
  return TRUE;
}

std::wstring TextOf(HWND w) {  // asks the owning process, as for any edit control
  wchar_t text[256] = {};
  DWORD_PTR n = 0;
  SendMessageTimeoutW(w, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 3000, &n);
  return text;
}

std::vector<HWND> Children(HWND box, const wchar_t* cls) {
  std::vector<HWND> found;
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    wchar_t name[32];
    GetClassNameW(c, name, 32);
    if (lstrcmpiW(name, cls) == 0) found.push_back(c);
  }
  return found;
}

RECT Outer(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return r;
}

// The pixels of a window's client area as the screen shows them.
std::vector<uint32_t> ScreenPixels(HWND w, int width, int height) {
  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, dib);
  BitBlt(dc, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
  GdiFlush();
  const auto* p = static_cast<const uint32_t*>(bits);
  std::vector<uint32_t> pixels(p, p + static_cast<size_t>(width) * height);
  for (uint32_t& v : pixels) v &= 0xFFFFFF;
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(dib);
  ReleaseDC(nullptr, screen);
  return pixels;
}

class ComposerSerial : public FrameworkTest {
 protected:
  void SetUp() override {
    Program.setup = nullptr;
    Program.main = nullptr;
  }
  void TearDown() override {
    if (child.hProcess) {
      if (WaitForSingleObject(child.hProcess, 0) == WAIT_TIMEOUT && found.main)
        PostMessageW(found.main, WM_COMMAND, CommandExit, 0);
      if (WaitForSingleObject(child.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(child.hProcess, 9);
      CloseHandle(child.hThread);
      CloseHandle(child.hProcess);
    }
    FrameworkTest::TearDown();
  }
  bool StartComposer() {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"lenticular.exe";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    std::wstring command = L"\"" + path + L"\"";
    if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &child))
      return false;
    found.process = child.dwProcessId;
    return WaitFor([&] {
      EnumWindows(Collect, reinterpret_cast<LPARAM>(&found));
      return found.buttons && found.inputs && found.text && found.main;
    }, 20000);
  }
  PROCESS_INFORMATION child{};
  Found found{};
};

TEST_F(ComposerSerial, StartsWithItsTextWindowButtonsAndFieldsInPlace) {
  ASSERT_TRUE(StartComposer()) << "lenticular.exe did not open its three windows";
  Sleep(300);  // let them paint

  RECT r = Outer(found.text);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  RECT client;
  GetClientRect(found.text, &client);
  EXPECT_EQ(client.right, 198);
  EXPECT_EQ(client.bottom, 198);
  const std::vector<uint32_t> greeting = ScreenPixels(found.text, 198, 198);

  r = Outer(found.buttons);
  EXPECT_EQ(r.left, 206);
  EXPECT_EQ(r.top, 0);
  const wchar_t* labels[16] = {L"pitch-", L"pitch+", L"pitch-0.01", L"pitch+0.01", L"pitch-0.001",
                               L"pitch+0.001", L"break", L"cap", L"pic-", L"pic+", L"view-", L"view+",
                               L"AA", L"reverse", L"stable", L"Beta"};
  ASSERT_EQ(Children(found.buttons, L"Button").size(), 16u);
  for (int i = 0; i < 16; ++i) {
    HWND b = GetDlgItem(found.buttons, 3000 + i);
    ASSERT_TRUE(b);
    EXPECT_EQ(TextOf(b), labels[i]) << "button " << i;
    // Two columns: even indices on the left, odd ones on the right.
    const RECT br = Outer(b), first = Outer(GetDlgItem(found.buttons, 3000 + i % 2));
    EXPECT_EQ(br.left, first.left);
    EXPECT_EQ(br.top, Outer(GetDlgItem(found.buttons, 3000 + i - i % 2)).top);
  }
  EXPECT_LT(Outer(GetDlgItem(found.buttons, 3000)).left, Outer(GetDlgItem(found.buttons, 3001)).left);
  EXPECT_GT(Outer(GetDlgItem(found.buttons, 3014)).top, Outer(GetDlgItem(found.buttons, 3012)).top);

  r = Outer(found.inputs);
  EXPECT_EQ(r.left, 422);
  EXPECT_EQ(r.top, 0);
  const std::vector<HWND> names = Children(found.inputs, L"Static");
  const std::vector<HWND> fields = Children(found.inputs, L"Edit");
  ASSERT_EQ(names.size(), 5u);
  ASSERT_EQ(fields.size(), 5u);
  const wchar_t* rows[5][2] = {{L"Width", L"800"}, {L"Height", L"480"}, {L"Pic_num", L"2"},
                               {L"View_num", L"2"}, {L"Pitch", L"17.33"}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(TextOf(names[i]), rows[i][0]);
    EXPECT_EQ(TextOf(fields[i]), rows[i][1]);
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
