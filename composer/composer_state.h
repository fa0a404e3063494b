// The composer's parameters. One process-wide record: it outlives every run
// of the user main function, so a new Start continues where "break" left off.
#pragma once

struct ComposerState {
  double pitch = 17.33;         // lens pitch in output sub-pixels
  double pitchField = 17.33;    // last read from the Pitch field
  double pitchAdopted = 17.33;  // last adopted Pitch field value
  int width = 800;              // output size in pixels
  int widthField = 800;
  int widthAdopted = 800;
  int height = 480;
  int heightField = 480;
  int heightAdopted = 480;
  int pic_num = 2;              // views side by side in the source
  int picField = 2;
  int picAdopted = 2;
  int view_num = 2;             // views under one lens
  int viewField = 2;
  int viewAdopted = 2;
  int outputX = 0;              // where the output window opens
  int outputY = 232;
  int sourceViewWidth = 0;      // one view's width in the source
  int sourceHeight = 0;
  int sizeChanged = 0;          // 1 while a new size waits for resampling
  int AA = 1;                   // blend stripe boundaries
  int lenticularNormal = 0;     // 1 normal (mirrored) sampling, 0 reverse
  int betaRenderer = 0;         // 0 stable renderer, 1 Beta renderer
  int gap = 0;                  // blacked-out sub-pixels at each stripe start
  int pos = 0;                  // sub-pixel shift of every view but the first
  int bgr = 0;                  // 1: the panel's sub-pixels run blue-green-red
  int maxWidth = 1920;          // the largest output the Width and Height fields accept
  int maxHeight = 1240;
  int lockToScreen = 0;         // 1: the lens grid's phase follows the output's place on the screen
  int screenPhase = 0;          // slanted columns the grid is shifted by (0 unless locked)
};

extern ComposerState Composer;

// Image slots the composer works with.
constexpr int SourceSlot = 0;
constexpr int WorkSlot = 1;
constexpr int OutputSlot = 2;
