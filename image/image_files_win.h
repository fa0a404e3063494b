// Image file load and save through GDI+, and the open and save dialogs.
// Everything here runs on the worker thread except ReadPictureSize.
#pragma once

#include <windows.h>

#include <atomic>

#include "image/file_names.h"

extern int LoadFilterIndex;  // last filter of the open dialog, 1-based
extern int SaveFilterIndex;  // last filter of the save dialog; decides Save as
extern int JpegQuality;

// The UTF-16 forms behind QOR_LoadImage and QOR_SaveImage, for callers that
// hold the real name of a file (drops, the command line, the dialogs).
// A JPEG file with a multi-picture index loads as its images side by side
// (each top-left in a cell of the largest size); a broken index, as the
// plain JPEG.
int LoadImageFile(const wchar_t* path, int x, int y);
// Several files side by side as one picture, each as LoadImageFile reads it.
int LoadImageFiles(const wchar_t* const* paths, int count, int x, int y);
int SaveImageFile(int format, const wchar_t* path, int width, int height);

// The class identifier of the GDI+ encoder for a MIME type (exact match).
bool FindEncoder(const wchar_t* mimeType, CLSID* encoder);

// The width and height of a picture file; 0, or 1 when GDI+ cannot read it.
int ReadPictureSize(const wchar_t* path, int* width, int* height);
int ReadPicturesSize(const wchar_t* const* paths, int count, int* width, int* height);

// The dialogs write the chosen path as ANSI into `path` (260 bytes) and, when
// given, as UTF-16 into `widePath` (260 characters). 0 chosen, 1 cancelled.
int ChooseLoadFile(char* path, wchar_t* widePath = nullptr);
int ChooseSaveFile(char* path, wchar_t* widePath = nullptr);

// Save as: the save dialog, then the current image in the format of the
// chosen filter. 0 written; 1 cancelled or not written; 3 no current image.
int SaveCurrentImageAs();
// Its second half: the current image into the file the save dialog chose, in
// the format of the chosen filter. 0 written; 1 not written; 3 no current image.
int SaveCurrentImageToChosen(const wchar_t* widePath);

// Marked by the main thread around the load request of a slot that a request
// has just created: the worker then also undoes the selection that the
// creation made, so the main thread never touches the worker's selection.
// One mark per slot, so that a drop handled while another waits keeps both.
void MarkRestoreAfterLoad(int slot, bool marked);
