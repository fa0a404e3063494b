// The compressor under the PNG encoder: libdeflate where the build has it
// (the native builds), zlib otherwise (the Windows build, linked statically).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The level each compressor runs at unless told otherwise (the encoder's
// measured choice for the composer's striped outputs).
int DefaultDeflateLevel();

// One zlib stream, fed in pieces; libdeflate compresses whole buffers, so
// there the pieces are gathered and compressed at the end.
class ZlibWriter {
 public:
  explicit ZlibWriter(int level);
  ~ZlibWriter();
  ZlibWriter(const ZlibWriter&) = delete;
  ZlibWriter& operator=(const ZlibWriter&) = delete;
  // How many bytes in all will be added: lets the writer size its buffers once.
  bool Reserve(size_t totalBytes);
  // Room for the next `count` bytes of the stream's input, which the caller
  // fills before the next call; null when memory ran out or the compressor
  // failed.
  uint8_t* Next(size_t count);
  // The whole stream, appended to `out`. False when the compressor failed
  // or memory ran out.
  bool Finish(std::vector<uint8_t>& out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The CRC-32 of PNG chunks (and of zlib's gzip), continued from `crc`.
uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t count);
