// The names of the window classes the framework registers (the main
// window's carries its instance number and is made at start-up). The names
// are fixed: tools outside the program find its windows by them.
#pragma once

inline constexpr wchar_t ImageWindowClass[] = L"qor_iw";
inline constexpr wchar_t TextWindowClass[] = L"qor_twi";
inline constexpr wchar_t InputBoxClass[] = L"qor_ib";
inline constexpr wchar_t ButtonBoxClass[] = L"qor_bb";
