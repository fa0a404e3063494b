// What the runtime core needs of the other subsystems.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include "qorlib.h"

// Text windows
void ResetTextSlots();
HWND UsedTextWindow(int index);  // null for a free slot
LRESULT CALLBACK TextWindowProc(HWND, UINT, WPARAM, LPARAM);
void CloseAllLogs();

// Image windows
HWND UsedImageWindow(int slot);  // null for a free slot
LRESULT CALLBACK ImageWindowProc(HWND, UINT, WPARAM, LPARAM);
int CreateImageSlot(int slot, const char* title, int x, int y, int width, int height, int bits,
                    int screenFit, int zoom);
// The ANSI path, or the UTF-16 names when there are any (several: joined side by side).
int LoadImageIntoCurrent(const char* path, const wchar_t* const* widePaths, int widePathCount, int x, int y);

// Image tools: the colour dialogue's sixteen custom colours back to 0
void ResetCustomColours();

// Dropped files and the command line
void HandleDroppedFiles(HDROP drop);
void OpenStartupFiles(int count, wchar_t** files);

// Input box and button box
LRESULT CALLBACK InputBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ButtonBoxProc(HWND, UINT, WPARAM, LPARAM);
HWND InputBoxWindow();   // null while closed
HWND ButtonBoxWindow();  // null while closed
void ReopenInputBox(int items);
void ReopenButtonBox(int columns, int rows);
