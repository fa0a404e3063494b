#include "image/png_deflate.h"

#include <new>

#if QOR_PNG_LIBDEFLATE
#include <libdeflate.h>
#else
#include <zlib.h>
#endif

#if QOR_PNG_LIBDEFLATE

// Level 1 is libdeflate's fastest matcher; each level above it costs about
// half as much time again for 1-5 % fewer bytes on striped outputs.
int DefaultDeflateLevel() { return 1; }

struct ZlibWriter::State {
  libdeflate_compressor* compressor = nullptr;
  std::vector<uint8_t> input;
  bool failed = false;
  ~State() {
    if (compressor) libdeflate_free_compressor(compressor);
  }
};

ZlibWriter::ZlibWriter(int level) : state_(new State) {
  state_->compressor = libdeflate_alloc_compressor(level);
  state_->failed = !state_->compressor;
}

ZlibWriter::~ZlibWriter() = default;

bool ZlibWriter::Reserve(size_t totalBytes) {
  try {
    state_->input.reserve(totalBytes);
  } catch (const std::bad_alloc&) {
    state_->failed = true;
  }
  return !state_->failed;
}

uint8_t* ZlibWriter::Next(size_t count) {
  if (state_->failed) return nullptr;
  const size_t used = state_->input.size();
  try {
    state_->input.resize(used + count);
  } catch (const std::bad_alloc&) {
    state_->failed = true;
    return nullptr;
  }
  return state_->input.data() + used;
}

bool ZlibWriter::Finish(std::vector<uint8_t>& out) {
  if (state_->failed) return false;
  const std::vector<uint8_t>& in = state_->input;
  const size_t bound = libdeflate_zlib_compress_bound(state_->compressor, in.size());
  const size_t start = out.size();
  try {
    out.resize(start + bound);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const size_t written = libdeflate_zlib_compress(state_->compressor, in.data(), in.size(), out.data() + start, bound);
  out.resize(start + written);
  return written != 0;
}

uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t count) { return libdeflate_crc32(crc, bytes, count); }

#else

// Levels 1 to 3 share zlib's fast matcher; 2 gives 5 % fewer bytes than 1
// on striped outputs for 5 % more time, 3 little more for 15 % more time.
int DefaultDeflateLevel() { return 2; }

struct ZlibWriter::State {
  z_stream stream{};
  bool open = false;
  bool failed = false;
  std::vector<uint8_t> output;
  std::vector<uint8_t> pending;  // what Next handed out last
  ~State() {
    if (open) deflateEnd(&stream);
  }
  // Runs the compressor over what it was given, growing the output as it
  // fills.
  bool Run(int flush) {
    for (;;) {
      if (stream.avail_out == 0) {
        const size_t used = output.size();
        try {
          output.resize(used + (used < (1u << 16) ? (1u << 16) : used / 2));
        } catch (const std::bad_alloc&) {
          return false;
        }
        stream.next_out = output.data() + used;
        stream.avail_out = static_cast<uInt>(output.size() - used);
      }
      const int result = deflate(&stream, flush);
      if (result == Z_STREAM_END) return true;
      if (result != Z_OK && result != Z_BUF_ERROR) return false;
      if (stream.avail_in == 0 && stream.avail_out != 0 && flush == Z_NO_FLUSH) return true;
    }
  }
  bool CompressPending() {
    const uint8_t* bytes = pending.data();
    for (size_t left = pending.size(); left > 0 && !failed;) {
      const uInt piece = left > (1u << 30) ? (1u << 30) : static_cast<uInt>(left);
      stream.next_in = const_cast<Bytef*>(bytes);
      stream.avail_in = piece;
      failed = !Run(Z_NO_FLUSH);
      bytes += piece;
      left -= piece;
    }
    pending.clear();
    return !failed;
  }
};

ZlibWriter::ZlibWriter(int level) : state_(new State) {
  state_->open = deflateInit(&state_->stream, level) == Z_OK;
  state_->failed = !state_->open;
}

ZlibWriter::~ZlibWriter() = default;

bool ZlibWriter::Reserve(size_t totalBytes) {
  if (state_->failed) return false;
  // Striped outputs compress to about a tenth; the output grows past that if need be.
  try {
    state_->output.resize(totalBytes / 8 + 1024);
  } catch (const std::bad_alloc&) {
    state_->failed = true;
    return false;
  }
  state_->stream.next_out = state_->output.data();
  state_->stream.avail_out = static_cast<uInt>(state_->output.size());
  return true;
}

uint8_t* ZlibWriter::Next(size_t count) {
  if (state_->failed || !state_->CompressPending()) return nullptr;
  try {
    state_->pending.resize(count);
  } catch (const std::bad_alloc&) {
    state_->failed = true;
    return nullptr;
  }
  return state_->pending.data();
}

bool ZlibWriter::Finish(std::vector<uint8_t>& out) {
  if (state_->failed || !state_->CompressPending()) return false;
  z_stream& z = state_->stream;
  z.next_in = nullptr;
  z.avail_in = 0;
  if (!state_->Run(Z_FINISH)) return false;
  const size_t used = state_->output.size() - z.avail_out;
  try {
    out.insert(out.end(), state_->output.data(), state_->output.data() + used);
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
