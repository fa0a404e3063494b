// Window Info's generator from a snapshot decoded from any bytes: titles
// and button texts with any bytes, positions and sizes anywhere in the int
// range, any lead-byte table. Every title must come out as one C string
// literal that ends where it should and reads back as the title's bytes both
// for a compiler that reads bytes and for one that reads the code page.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "boxes/layout_source.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// Reads the literal whose opening quote is at `at`; `codePage`: a lead byte
// and the byte after it are one character, taken as they are. Gives the
// bytes and leaves `at` after the closing quote; false for a literal that
// does not end on its line or holds an escape no compiler knows.
bool ReadLiteral(const std::string& source, size_t& at, const std::array<bool, 256>* codePage,
                 std::string& bytes) {
  if (at >= source.size() || source[at] != '"') return false;
  bytes.clear();
  for (size_t i = at + 1; i < source.size();) {
    const char c = source[i];
    if (codePage && (*codePage)[static_cast<unsigned char>(c)]) {
      if (i + 1 >= source.size() || source[i + 1] == '\n') return false;
      bytes += c;
      bytes += source[i + 1];
      i += 2;
      continue;
    }
    if (c == '"') {
      at = i + 1;
      return true;
    }
    if (c == '\n' || c == '\0') return false;
    if (c == '?' && i + 1 < source.size() && source[i + 1] == '?') return false;  // a trigraph's start
    if (c != '\\') {
      bytes += c;
      ++i;
      continue;
    }
    if (i + 1 >= source.size()) return false;
    const char e = source[i + 1];
    i += 2;
    switch (e) {
      case '\\': bytes += '\\'; break;
      case '"': bytes += '"'; break;
      case '?': bytes += '?'; break;
      case 'r': bytes += '\r'; break;
      case 'n': bytes += '\n'; break;
      case 't': bytes += '\t'; break;
      default: {
        if (!IsOctal(e)) return false;
        int value = e - '0';
        for (int k = 0; k < 2 && i < source.size() && IsOctal(source[i]); ++k) value = value * 8 + (source[i++] - '0');
        if (value > 255) return false;
        bytes += static_cast<char>(value);
      }
    }
  }
  return false;
}

// The title literal after `prefix` in the source, read both ways.
void CheckTitle(const std::string& source, size_t& from, const std::string& prefix, const std::string& title,
                const std::array<bool, 256>& leadByte) {
  const size_t call = source.find(prefix, from);
  Require(call != std::string::npos);
  size_t asBytes = call + prefix.size(), asCodePage = asBytes;
  std::string bytes, codePageBytes;
  Require(ReadLiteral(source, asBytes, nullptr, bytes));
  Require(ReadLiteral(source, asCodePage, &leadByte, codePageBytes));
  Require(bytes == title && codePageBytes == title && asBytes == asCodePage);
  Require(source.compare(asBytes, 1, ",") == 0 || source.compare(asBytes, 3, ");\n") == 0);
  from = asBytes;
}

std::string Text(FuzzedDataProvider& in) { return in.ConsumeRandomLengthString(300); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  LayoutSnapshot s;
  if (in.ConsumeBool()) {
    for (int b = 0x81; b <= 0x9F; ++b) s.leadByte[b] = true;
    for (int b = 0xE0; b <= 0xFC; ++b) s.leadByte[b] = true;
  } else {
    for (int b = 0x80; b < 256; b += 8) {  // no code page has lead bytes below 0x80
      const uint8_t bits = in.ConsumeIntegral<uint8_t>();
      for (int k = 0; k < 8; ++k) s.leadByte[b + k] = bits >> k & 1;
    }
  }
  for (int n = in.ConsumeIntegralInRange(0, 4); n > 0; --n) {
    LayoutImage m;
    m.slot = in.ConsumeIntegral<int>();
    m.bits = in.ConsumeBool() ? 32 : in.ConsumeIntegral<int>();
    m.screenFit = in.ConsumeIntegral<int>();
    m.x = in.ConsumeIntegral<int>();
    m.y = in.ConsumeIntegral<int>();
    m.width = in.ConsumeIntegral<int>();
    m.height = in.ConsumeIntegral<int>();
    m.zoom = in.ConsumeIntegral<int>();
    m.title = Text(in);
    s.images.push_back(m);
  }
  for (int n = in.ConsumeIntegralInRange(0, 3); n > 0; --n)
    s.textWindows.push_back({in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>(),
                             in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>()});
  LayoutInputBox& ib = s.inputBox;
  ib.open = in.ConsumeBool();
  ib.x = in.ConsumeIntegral<int>();
  ib.y = in.ConsumeIntegral<int>();
  ib.items = in.ConsumeBool() ? in.ConsumeIntegralInRange(-2, 32) : in.ConsumeIntegral<int>();
  ib.ISIZE = in.ConsumeIntegral<int>();
  ib.ESIZE = in.ConsumeIntegral<int>();
  for (int n = in.ConsumeIntegralInRange(0, 32); n > 0; --n) ib.titles.push_back(Text(in));
  LayoutButtonBox& bb = s.buttonBox;
  bb.open = in.ConsumeBool();
  bb.x = in.ConsumeIntegral<int>();
  bb.y = in.ConsumeIntegral<int>();
  bb.NX = in.ConsumeBool() ? in.ConsumeIntegralInRange(-1, 17) : in.ConsumeIntegral<int>();
  bb.NY = in.ConsumeBool() ? in.ConsumeIntegralInRange(-1, 17) : in.ConsumeIntegral<int>();
  bb.width = in.ConsumeIntegral<int>();
  bb.height = in.ConsumeIntegral<int>();
  for (int n = in.ConsumeIntegralInRange(0, 40); n > 0; --n) bb.texts.push_back(Text(in));

  LayoutOutput out;
  Require(GenerateLayout(s, out) == 0);
  const std::string& source = out.source;
  Require(!source.empty() && source.back() == '\n');

  size_t from = 0;
  for (const LayoutImage& m : s.images) {
    const size_t call = source.find("QOR_CreateImage", from);
    Require(call != std::string::npos);
    CheckTitle(source, from, "(" + std::to_string(m.slot) + ",", m.title, s.leadByte);
    const std::string numbers = "," + std::to_string(m.x) + "," + std::to_string(m.y) + ",";
    Require(source.compare(from, numbers.size(), numbers) == 0);
  }
  const auto nth = [](const std::vector<std::string>& texts, int i) {
    return static_cast<size_t>(i) < texts.size() ? texts[static_cast<size_t>(i)] : std::string();
  };
  if (ib.open)
    for (int i = 0; i < ib.items && i < 30; ++i)
      CheckTitle(source, from, "\tQOR_SetInputBoxTitle(" + std::to_string(i) + ",", nth(ib.titles, i), s.leadByte);
  if (bb.open && bb.NX > 0 && bb.NY > 0 && int64_t{bb.NX} * bb.NY <= 256)
    for (int i = 0; i < bb.NX * bb.NY; ++i)
      CheckTitle(source, from, "\tQOR_SetButtonBoxTitle(" + std::to_string(i) + ",", nth(bb.texts, i), s.leadByte);
  // Nothing but whole lines, each a comment or one call.
  for (size_t line = 0; line < source.size();) {
    const size_t end = source.find('\n', line);
    Require(end != std::string::npos && source[line] == '\t');
    const std::string_view text(source.data() + line, end - line);
    Require(text.rfind("\t// ", 0) == 0 || (text.rfind("\tQOR_", 0) == 0 && text.substr(text.size() - 2) == ");"));
    line = end + 1;
  }
  return 0;
}
