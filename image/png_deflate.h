// The compressor under the PNG encoder: libdeflate where the build has it
// (the native builds), zlib otherwise (the Windows build, linked statically).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Writes rows [first, first + count) of the stream's input, each rowBytes
// long, into `out`. Called for different rows from several threads at once.
using FillRows = std::function<void(int first, int count, uint8_t* out)>;

// Appends the zlib stream of `rows` rows to `stream`, at `level` (0: the
// compressor's default for the composer's striped outputs). False when
// memory ran out or the compressor failed.
bool DeflateRows(int rows, size_t rowBytes, int level, const FillRows& fill, std::vector<uint8_t>& stream);

// The CRC-32 of PNG chunks, continued from `crc` (0 to begin).
uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t count);
