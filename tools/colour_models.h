// Integer colour-model conversions shared by the pixel readout, the line
// profiles, the CrCb plots and the test patterns. Colours are 0x00RRGGBB;
// chroma values are signed, without offset.
#pragma once

struct Rgb { int r, g, b; };
struct Hsv { int h, s, v; };    // H 0..359, S = max - min (chroma), V = max
struct YCrCb { int y, cr, cb; };
struct Yuv { int y, u, v; };
struct Yiq { int y, i, q; };

Rgb SplitRgb(int colour);
Hsv RgbToHsv(int colour);
int HueOf(int colour);
int SaturationOf(int colour);
int ValueOf(int colour);
int HsvToRgb(int v, int s, int h);

int LuminanceOf(int colour);
YCrCb RgbToYCrCb(int colour);
Yuv RgbToYuv(int colour);
Yiq RgbToYiq(int colour);
// Components are clamped to 0..255.
int YCrCbToRgb(int y, int cr, int cb);
int YuvToRgb(int y, int u, int v);
int YiqToRgb(int y, int i, int q);
