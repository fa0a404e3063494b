#include "image/png_deflate.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>

#include "qorlib.h"

#if QOR_PNG_LIBDEFLATE
#include <libdeflate.h>
#else
#include <zlib.h>

#include <thread>
#endif

namespace {

std::atomic<int> PngThreads{0};

// Bytes whose contents are written before they are read: not zeroed, since
// zeroing megabytes costs as much as filling them.
std::unique_ptr<uint8_t[]> Uninitialised(size_t size) { return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]); }

}  // namespace

void QOR_SetPngThreads(int threads) { PngThreads = threads > 0 ? threads : 0; }

#if QOR_PNG_LIBDEFLATE

namespace {

// Level 1 is libdeflate's fastest matcher; each level above it costs about
// half as much time again for 1-5 % fewer bytes on striped outputs.
constexpr int DefaultLevel = 1;

struct CompressorFree {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

// libdeflate compresses one whole buffer, on one thread: its output cannot
// be cut into pieces that join into one stream.
bool DeflateRows(int rows, size_t rowBytes, int level, const FillRows& fill, std::vector<uint8_t>& stream) {
  std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
      libdeflate_alloc_compressor(level > 0 ? level : DefaultLevel));
  if (!compressor) return false;
  const size_t size = rowBytes * static_cast<size_t>(rows);
  const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), size);
  // The input is kept for the thread's next image: a batch writes many of one size.
  thread_local std::unique_ptr<uint8_t[]> input;
  thread_local size_t held = 0;
  if (held < size) {
    input.reset();
    held = 0;
    input = Uninitialised(size);
    if (!input) return false;
    held = size;
  }
  const std::unique_ptr<uint8_t[]> output = Uninitialised(bound);
  if (!output) return false;
  fill(0, rows, input.get());
  const size_t written = libdeflate_zlib_compress(compressor.get(), input.get(), size, output.get(), bound);
  if (written == 0) return false;
  stream.insert(stream.end(), output.get(), output.get() + written);
  return true;
}

uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t count) { return libdeflate_crc32(crc, bytes, count); }

#else

namespace {

// Levels 1 to 3 share zlib's fast matcher; 2 gives 5 % fewer bytes than 1
// on striped outputs for 5 % more time.
constexpr int DefaultLevel = 2;
constexpr size_t Window = size_t{1} << 15;
// The strips' size depends on nothing else, so the file is the same bytes
// whatever the number of threads: small enough to share a 1920 x 1240
// picture over a dozen threads, large enough that a strip's start costs
// little (and that a large picture's input is not held all at once).
constexpr size_t StripBytes = size_t{1} << 19;
constexpr unsigned MostThreads = 16;

// One strip of rows as raw deflate blocks, primed with the 32 KiB before it
// so that matches reach across the cut; every strip but the last ends on a
// byte boundary with an empty stored block (a sync flush), so the strips
// join into one stream as they are.
struct Strip {
  int first = 0;  // its first row
  int count = 0;
  bool last = false;
  std::unique_ptr<uint8_t[]> output;
  size_t written = 0;
  uLong adler = 1;  // of its own rows
  bool ok = false;
};

void CompressStrip(Strip& s, size_t rowBytes, int level, const FillRows& fill) {
  // Whole rows before the strip, as many as fill the window.
  const int primedRows =
      static_cast<int>(std::min<size_t>((Window + rowBytes - 1) / rowBytes, static_cast<size_t>(s.first)));
  const size_t before = rowBytes * static_cast<size_t>(primedRows);
  const size_t size = rowBytes * static_cast<size_t>(s.count);
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  // A sync flush adds its empty stored block after the bound's worth.
  const size_t bound = deflateBound(&z, static_cast<uLong>(size)) + 16;
  const std::unique_ptr<uint8_t[]> input = Uninitialised(before + size);
  s.output = Uninitialised(bound);
  bool ok = input && s.output;
  if (ok) {
    fill(s.first - primedRows, primedRows + s.count, input.get());
    const size_t primed = std::min(Window, before);
    ok = primed == 0 || deflateSetDictionary(&z, input.get() + before - primed, static_cast<uInt>(primed)) == Z_OK;
  }
  if (ok) {
    z.next_in = input.get() + before;
    z.avail_in = static_cast<uInt>(size);
    z.next_out = s.output.get();
    z.avail_out = static_cast<uInt>(bound);
    const int result = deflate(&z, s.last ? Z_FINISH : Z_SYNC_FLUSH);
    ok = (s.last ? result == Z_STREAM_END : result == Z_OK) && z.avail_in == 0;
    s.written = bound - z.avail_out;
    s.adler = adler32(1, input.get() + before, static_cast<uInt>(size));
  }
  deflateEnd(&z);
  s.ok = ok;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

// zlib deflates strips of rows on threads of their own and joins them (as
// pigz does): the shipped program writes a large PNG in a fraction of the
// time one thread takes.
bool DeflateRows(int rows, size_t rowBytes, int level, const FillRows& fill, std::vector<uint8_t>& stream) {
  if (level <= 0) level = DefaultLevel;
  const unsigned most = PngThreads > 0 ? static_cast<unsigned>(PngThreads) : std::thread::hardware_concurrency();
  const unsigned threads = std::clamp(most, 1u, MostThreads);
  const int rowsPerStrip = static_cast<int>(std::clamp<size_t>(StripBytes / rowBytes, 1, static_cast<size_t>(rows)));
  const int count = (rows + rowsPerStrip - 1) / rowsPerStrip;
  std::vector<Strip> strips;
  try {
    strips.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    Strip& s = strips[static_cast<size_t>(i)];
    s.first = i * rowsPerStrip;
    s.count = std::min(rowsPerStrip, rows - s.first);
    s.last = i == count - 1;
  }
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < strips.size();) CompressStrip(strips[i], rowBytes, level, fill);
  };
  {
    std::vector<std::thread> helpers;
    try {
      for (size_t i = 1; i < std::min<size_t>(threads, strips.size()); ++i) helpers.emplace_back(work);
    } catch (...) {
      // Fewer threads than asked for: those there are take every strip.
    }
    work();
    for (std::thread& t : helpers) t.join();
  }
  uLong adler = 1;
  size_t size = 6;
  for (const Strip& s : strips) {
    if (!s.ok) return false;
    adler = adler32_combine(adler, s.adler, static_cast<z_off_t>(rowBytes * static_cast<size_t>(s.count)));
    size += s.written;
  }
  try {
    stream.reserve(stream.size() + size);
    // The zlib header: deflate with a 32 KiB window, the level's class, and
    // check bits that make the pair a multiple of 31.
    const unsigned levelClass = level == 1 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    unsigned header = (0x78u << 8) | (levelClass << 6);
    header |= (31 - header % 31) % 31;
    stream.push_back(static_cast<uint8_t>(header >> 8));
    stream.push_back(static_cast<uint8_t>(header));
    for (const Strip& s : strips) stream.insert(stream.end(), s.output.get(), s.output.get() + s.written);
    PutBigEndian(stream, static_cast<uint32_t>(adler));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t count) {
  while (count > 0) {
    const uInt piece = count > (1u << 30) ? (1u << 30) : static_cast<uInt>(count);
    crc = static_cast<uint32_t>(crc32(crc, bytes, piece));
    bytes += piece;
    count -= piece;
  }
  return crc;
}

#endif
