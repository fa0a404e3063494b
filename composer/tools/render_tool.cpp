// What the composer defines for a source picture, for the end-to-end tests:
// reads the picture as raw RGB bytes, resamples and renders it with the
// composer's own code on windowless slots, and writes the output image as
// raw RGB bytes to stdout.
//
//   render_tool SOURCE.rgb SRC_W SRC_H WIDTH HEIGHT PIC_NUM VIEW_NUM PITCH AA NORMAL BETA
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "composer/composer_state.h"
#include "composer/render.h"
#include "composer/resample.h"
#include "image/slot_table.h"
#include "qorlib.h"

int main(int argc, char** argv) {
  if (argc != 12) {
    std::fprintf(stderr, "usage: %s SOURCE.rgb SRC_W SRC_H WIDTH HEIGHT PIC_NUM VIEW_NUM PITCH AA NORMAL BETA\n",
                 argv[0]);
    return 2;
  }
  const int sw = std::atoi(argv[2]), sh = std::atoi(argv[3]);
  ComposerState s;
  s.width = std::atoi(argv[4]);
  s.height = std::atoi(argv[5]);
  s.pic_num = std::atoi(argv[6]);
  s.view_num = std::atoi(argv[7]);
  s.pitch = std::strtod(argv[8], nullptr);
  s.AA = std::atoi(argv[9]);
  s.lenticularNormal = std::atoi(argv[10]);
  s.betaRenderer = std::atoi(argv[11]);
  if (sw < 1 || sh < 1 || s.width < 1 || s.height < 1 || s.pic_num < 1 || s.view_num < 1) return 2;

  std::FILE* in = std::fopen(argv[1], "rb");
  if (!in) return 3;
  std::vector<unsigned char> rgb(static_cast<size_t>(sw) * sh * 3);
  const size_t got = std::fread(rgb.data(), 1, rgb.size(), in);
  std::fclose(in);
  if (got != rgb.size()) return 3;

  std::vector<uint32_t> source(static_cast<size_t>(sw) * sh);
  for (size_t i = 0; i < source.size(); ++i)
    source[i] = static_cast<uint32_t>(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]);
  std::vector<uint32_t> work(static_cast<size_t>(3) * s.pic_num * s.width * s.height);
  std::vector<uint32_t> output(static_cast<size_t>(s.width) * s.height);
  ResetImageSlotTable();
  AttachSlotBuffer(SourceSlot, 32, sw, sh, source.data());
  AttachSlotBuffer(WorkSlot, 32, 3 * s.pic_num * s.width, s.height, work.data());
  AttachSlotBuffer(OutputSlot, 32, s.width, s.height, output.data());
  s.sourceViewWidth = sw / s.pic_num;
  s.sourceHeight = sh;
  ResampleViews(s);
  if (s.betaRenderer == 1) RenderBeta(s);
  else RenderStable(s, QOR_GetImageWidth(WorkSlot));

  std::vector<unsigned char> out(output.size() * 3);
  for (size_t i = 0; i < output.size(); ++i) {
    out[3 * i] = static_cast<unsigned char>(output[i] >> 16);
    out[3 * i + 1] = static_cast<unsigned char>(output[i] >> 8);
    out[3 * i + 2] = static_cast<unsigned char>(output[i]);
  }
  ResetImageSlotTable();
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 4;
}
