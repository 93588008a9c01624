#pragma once

#include "platform/win32/Types.h"

// The common-controls animation window and the calls that create, drive, place
// and release it, under their Win32 names.
namespace win32 {

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};

constexpr DWORD ICC_ANIMATE_CLASS = 0x80;

constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD ACS_CENTER = 1;
constexpr DWORD ACS_TRANSPARENT = 2;
constexpr DWORD ACS_AUTOPLAY = 4;

constexpr UINT ACM_OPENA = 0x464;
constexpr UINT ACM_PLAY = 0x465;
constexpr UINT ACM_STOP = 0x466;

// Registers the classes named by dwICC ("SysAnimate32" for ICC_ANIMATE_CLASS).
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
void InitCommonControls();

// Creates a child window of a registered class inside parent; 0 on failure
// (unknown class, no such parent, not a child style).
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, DWORD menu,
                     HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The outer rectangle in screen coordinates.
BOOL GetWindowRect(HWND window, RECT* rect);
// For a child window, coordinates in the parent's client area.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);

// Libraries: "Shell32.dll" (any case) is the built-in library that holds the
// file-deletion clip as AVI resource 164; any other name fails with 0.
HMODULE LoadLibraryA(const char* name);
BOOL FreeLibrary(HMODULE module);

}  // namespace win32
