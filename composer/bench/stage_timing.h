// Timing of the composer's stages against their memory floors, measured in
// the same process and run. Shared by the Google Benchmark of the native
// build and by the timing program that is built like lenticular.exe.
//
// A stage's floor is the cost of only the memory traffic it cannot avoid:
//   resampling - writing the working image's bytes: the faster of memset and
//                a vectorised 32-bit store loop;
//   a render   - one pass that reads every word of the working image and
//                writes every byte of the output;
//   the frame  - resampling followed by the stable render: the sum of the two.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "composer/composer_state.h"

// The source, working and output images of one output size, in windowless
// slots 0, 1 and 2, with the working image filled from the source. The
// parameters are the composer's defaults (pic_num 2, view_num 2, pitch
// 17.33, AA on, reverse mode); each view of the source is 4/3 of the output
// width.
class StageImages {
 public:
  StageImages(int width, int height);
  ~StageImages();
  StageImages(const StageImages&) = delete;
  StageImages& operator=(const StageImages&) = delete;

  const ComposerState& state() const { return s_; }
  void Resample();
  void RenderStable();
  void RenderBeta();
  void Frame();  // resampling, then the stable render

  // The floors' memory passes, over buffers of the working and output sizes.
  void MemsetWork();
  void StoreWordsWork();
  void ReadWorkWriteOutput();

 private:
  ComposerState s_;
  std::vector<uint32_t> pixels_[3];
  std::vector<uint32_t> scratchWork_, scratchOutput_;
};

using StagePass = void (StageImages::*)();
// One pass, in milliseconds.
double PassMs(StageImages& images, StagePass pass);
double MedianOf(std::vector<double> ms);

struct StageFloors {
  double resample, render;
};
// The floors' medians over `passes` passes each.
StageFloors MeasureFloors(StageImages& images, int passes);

struct StageTime {
  const char* stage;
  double ms;       // median of the stage's passes
  double floorMs;  // median of its floor's passes
  double target;   // the ratio the stage is meant to stay within
  double ratio() const { return ms / floorMs; }
};

struct SizeTimes {
  int width, height;
  std::vector<StageTime> stages;  // resample, stable, Beta, frame
};

// Times every stage and floor `passes` times, alternating them so that
// both see the same machine.
SizeTimes TimeStages(int width, int height, int passes);

// The table of both sizes, and its last line:
//   frame WxH (BUILD): T ms, floor F ms, ratio R
std::string FormatStageTable(const std::vector<SizeTimes>& sizes, const char* build);
