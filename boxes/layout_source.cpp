#include "boxes/layout_source.h"

#include <algorithm>
#include <cstdarg>
#include <new>
#include <stdexcept>

#include "boxes/box_geometry.h"
#include "core/bounded_format.h"

namespace {

// Numbers only: every format here fits the buffer whatever the values.
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
  char text[192];
  va_list args;
  va_start(args, format);
  FormatBounded(text, sizeof text, format, args);
  va_end(args);
  return text;
}

const char* CreateCall(const LayoutImage& image) {
  if (image.bits == 32) return image.screenFit ? "QOR_CreateImage" : "QOR_CreateImageFL";
  return image.screenFit ? "QOR_CreateImage8" : "QOR_CreateImage8FL";
}

const std::string& NthOrEmpty(const std::vector<std::string>& texts, int i) {
  static const std::string empty;
  return i >= 0 && static_cast<size_t>(i) < texts.size() ? texts[static_cast<size_t>(i)] : empty;
}

class Generator {
 public:
  Generator(const LayoutSnapshot& snapshot, LayoutOutput& out) : s_(snapshot), out_(out) {}

  void Run() {
    Print("******* Window information *******\n", ListingYellow);
    out_.source += "\t// QORLIB --- Automatic Source Generator\n";
    if (!s_.images.empty()) Images();
    TextWindows();
    if (s_.inputBox.open) InputBox();
    if (s_.buttonBox.open) ButtonBox();
    Print("**********************************\n", ListingYellow);
    out_.source += "\tQOR_SetForeground(QORMAINWINDOW);\n";
  }

 private:
  void Print(std::string text, int colour = ListingWhite) {
    out_.listing.push_back({std::move(text), colour, ListingBlack});
  }
  void Heading(const char* name) {
    Print(std::string("[") + name + "]\n", ListingGreen);
    out_.source += std::string("\t// [") + name + "]\n";
  }
  // `call(prefix,"text");` with the text escaped.
  void AppendTitleCall(const std::string& prefix, const std::string& text) {
    out_.source += prefix;
    out_.source += '"';
    out_.source += EscapeForSource(text, s_.leadByte);
    out_.source += "\");\n";
  }

  void Images() {
    Heading("Image Window");
    for (const LayoutImage& m : s_.images) {
      Print(Format(" %d ", m.slot));
      Print(Format("%d ", m.bits), ListingBlue);
      Print(Format("%d ", m.screenFit), ListingMagenta);
      Print(" '" + m.title + "'" +
            Format(" X:%d Y:%d W:%d H:%d ZM:%d%%\n", m.x, m.y, m.width, m.height, m.zoom));
      out_.source += std::string("\t") + CreateCall(m) + Format("(%d,", m.slot);
      out_.source += '"';
      out_.source += EscapeForSource(m.title, s_.leadByte);
      out_.source += Format("\",%d,%d,%d,%d,%d);\n", m.x, m.y, m.width, m.height, m.zoom);
    }
  }

  void TextWindows() {
    Heading("Text Window");
    for (const LayoutTextWindow& t : s_.textWindows) {
      Print(Format(" %d X:%d Y:%d W:%d H:%d\n", t.index, t.x, t.y, t.width, t.height));
      out_.source += Format("\tQOR_OpenTextWindow(%d,%d,%d,%d,%d);\n", t.index, t.x, t.y, t.width, t.height);
    }
  }

  void InputBox() {
    const LayoutInputBox& b = s_.inputBox;
    Heading("Input Box");
    Print(Format(" X:%d Y:%d ITEM:%d ", b.x, b.y, b.items));
    out_.source += Format("\tQOR_OpenInputBox(%d,%d,%d);\n", b.x, b.y, b.items);
    Print(Format("ISIZE:%d ESIZE:%d\n", b.ISIZE, b.ESIZE));
    out_.source += Format("\tQOR_ResizeInputBox(%d,%d);\n", b.ISIZE, b.ESIZE);
    for (int i = 0; i < std::min(b.items, MaxInputRows); ++i)
      AppendTitleCall(Format("\tQOR_SetInputBoxTitle(%d,", i), NthOrEmpty(b.titles, i));
  }

  void ButtonBox() {
    const LayoutButtonBox& b = s_.buttonBox;
    Heading("Button Box");
    Print(Format(" X:%d Y:%d NX:%d NY:%d ", b.x, b.y, b.NX, b.NY));
    out_.source += Format("\tQOR_OpenButtonBox(%d,%d,%d,%d);\n", b.x, b.y, b.NX, b.NY);
    Print(Format("SIZE:%dx%d\n", b.width, b.height));
    out_.source += Format("\tQOR_ResizeButtonBox(%d,%d);\n", b.width, b.height);
    // As many titles as the grid has buttons, and never more than a box can
    // hold: the product of two large counts would overflow.
    const int count = IsValidButtonGrid(b.NX, b.NY) ? b.NX * b.NY : 0;
    for (int i = 0; i < count; ++i)
      AppendTitleCall(Format("\tQOR_SetButtonBoxTitle(%d,", i), NthOrEmpty(b.texts, i));
  }

  const LayoutSnapshot& s_;
  LayoutOutput& out_;
};

}  // namespace

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A trail byte a compiler that reads bytes, not the code page, would take
// for something else: the start of an escape, the end of the literal, half
// of a trigraph, or a control character. A lead byte at the very end pairs
// with the closing quote for a compiler that does read the code page.
bool NeedsByteExactForm(const std::string& text, const std::array<bool, 256>& leadByte) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (!leadByte[static_cast<unsigned char>(text[i])]) continue;
    if (i + 1 == text.size()) return true;
    const unsigned char trail = static_cast<unsigned char>(text[++i]);
    if (trail == '\\' || trail == '"' || trail == '?' || IsControl(trail)) return true;
  }
  return false;
}

void AppendOctal(std::string& out, unsigned char c) {
  out += '\\';
  out += static_cast<char>('0' + (c >> 6));
  out += static_cast<char>('0' + ((c >> 3) & 7));
  out += static_cast<char>('0' + (c & 7));
}

// One byte outside a double-byte character, escaped so that it means itself
// to every compiler. Octal escapes always have three digits, so a digit
// after one is never taken into it.
void AppendEscaped(std::string& out, unsigned char c, bool octalHighBytes) {
  switch (c) {
    case '\\': out += "\\\\"; return;
    case '"': out += "\\\""; return;
    case '\r': out += "\\r"; return;
    case '\n': out += "\\n"; return;
    case '\t': out += "\\t"; return;
    case '?':  // "??" would begin a trigraph for an older compiler
      out += !out.empty() && out.back() == '?' ? "\\?" : "?";
      return;
    default: break;
  }
  if (IsControl(c) || (octalHighBytes && c >= 0x80)) AppendOctal(out, c);
  else out += static_cast<char>(c);
}

}  // namespace

std::string EscapeForSource(const std::string& text, const std::array<bool, 256>& leadByte) {
  std::string out;
  out.reserve(text.size());
  if (NeedsByteExactForm(text, leadByte)) {
    for (const char c : text) AppendEscaped(out, static_cast<unsigned char>(c), true);
    return out;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (leadByte[c]) {
      out += text[i];
      out += text[++i];  // a trail byte that is no escape, quote or control
      continue;
    }
    AppendEscaped(out, c, false);
  }
  return out;
}

int GenerateLayout(const LayoutSnapshot& snapshot, LayoutOutput& out) {
  out = {};
  try {
    Generator(snapshot, out).Run();
    return 0;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  out = {};
  return 1;
}
