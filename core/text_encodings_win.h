// Text encodings at the platform's UTF-16 calls: ANSI (the system code
// page) here, and UTF-8 through the public QOR_Utf8FromWide and
// QOR_WideFromUtf8 (qorlib.h), defined with them. Every ANSI result is
// terminated and cut at a whole character, never mid double-byte pair or
// surrogate pair.
#pragma once

#include <windows.h>

// ANSI to UTF-16; at most capacity - 1 units. Returns the units written.
int AnsiToWide(const char* text, wchar_t* out, int capacity);
// UTF-16 to ANSI without best-fit mapping (a character the code page lacks
// becomes the default character, never a look-alike); at most capacity - 1
// bytes. Returns the bytes written.
int WideToAnsi(const wchar_t* text, char* out, int capacity);

// A window's text in ANSI, at most size - 1 characters (size at most 256).
void GetWindowTextAnsi(HWND window, char* buffer, int size);
// Sets a window's text from ANSI, at most 255 characters.
void SetWindowTextAnsi(HWND window, const char* text);
