// Image file load and save through GDI+, and the open and save dialogs.
// Everything here runs on the worker thread except QOR_ReadPictureSizeW
// (declared with the wide load and save in qorlib.h).
#pragma once

#include <windows.h>

#include <atomic>

#include "image/file_names.h"

extern int LoadFilterIndex;  // last filter of the open dialog, 1-based
extern int SaveFilterIndex;  // last filter of the save dialog; decides Save as
extern int JpegQuality;

// Loads the files (several: joined side by side) into the current image at (x, y).
int LoadImageIntoCurrent(const wchar_t* const* paths, int count, int x, int y);

// The class identifier of the GDI+ encoder for a MIME type (exact match).
bool FindEncoder(const wchar_t* mimeType, CLSID* encoder);

// The dialogs write the chosen path as ANSI into `path` (260 bytes) and, when
// given, as UTF-16 into `widePath` (260 characters). 0 chosen, 1 cancelled.
int ChooseLoadFile(char* path, wchar_t* widePath = nullptr);
int ChooseSaveFile(char* path, wchar_t* widePath = nullptr);

// The second half of Save as (the image window's command): the current
// image into the file the save dialog chose, in the format of the chosen
// filter. 0 written; 1 not written; 3 no current image.
int SaveCurrentImageToChosen(const wchar_t* widePath);

// Marked by the main thread around the load request of a slot that a request
// has just created: the worker then also undoes the selection that the
// creation made, so the main thread never touches the worker's selection.
// One mark per slot, so that a drop handled while another waits keeps both.
void MarkRestoreAfterLoad(int slot, bool marked);
