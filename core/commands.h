// Every number that names an action: menu command ids, control ids and the
// framework's private window messages (the mailbox's request codes are in
// core/mailbox_win.h). Each is named once; no other source file spells the
// number.
#pragma once

// Menu and accelerator commands (WM_COMMAND). The same id names one action in
// every window that offers it.
enum CommandId : int {
  // Main window (menu bar, popup, keys)
  CommandStart = 1001,
  CommandExit = 1002,
  CommandStop = 1003,
  CommandMainPaste = 1026,
  CommandNewImageWindow = 1027,
  CommandNewTextWindow = 1028,
  CommandNewInputBox = 1044,
  CommandWindowInfo = 1045,  // also in every text window's popup
  CommandNewButtonBox = 1051,

  // Image window: the window menu and its keys
  CommandLoadImage = 1004,
  CommandDestroyImage = 1005,
  CommandZoom50 = 1007,
  CommandZoom100 = 1008,
  CommandZoom200 = 1009,
  CommandSaveImageAs = 1010,
  CommandCut = 1011,
  CommandCopy = 1012,
  CommandPastePlaced = 1013,   // "Paste": the user places the picture
  CommandPasteTopLeft = 1014,  // Ctrl+V: the picture goes to (0, 0)
  CommandZoomDialogue = 1046,
  CommandResizeDialogue = 1047,

  // Image window: the tools menu. "Information..."
  CommandInfoPixel = 1015,
  CommandInfoLineRgb = 1016,
  CommandInfoLineHsv = 1017,
  CommandInfoLineYCrCb = 1018,
  CommandInfoLineCrCb = 1021,
  CommandInfoAreaCrCb = 1022,
  CommandInfoLineLumi = 1070,
  // "Process..." and Clipping
  CommandClipping = 1019,
  CommandInvert = 1058,
  CommandFlipHorizontal = 1059,
  CommandFlipVertical = 1060,
  CommandRotateRight = 1061,
  CommandRotateLeft = 1062,
  CommandSize50 = 1063,
  CommandSize70 = 1064,
  CommandSize141 = 1065,
  CommandSize200 = 1066,
  // "Color...", drawing and painting
  CommandColourChange = 1031,
  CommandColourPick = 1052,
  CommandLineNormal = 1032,
  CommandLineHorizontal = 1034,
  CommandLineVertical = 1035,
  CommandBoxNormal = 1036,
  CommandBoxFill = 1037,
  CommandBoxFillXor = 1038,
  CommandCircleNormal = 1039,
  CommandCircleFill = 1040,
  CommandCircleFillXor = 1041,
  CommandPaint = 1043,
  // "Test Pattern..."
  CommandPatternRgb = 1053,
  CommandPatternHsv = 1054,
  CommandPatternYCrCb = 1055,
  CommandPatternYuv = 1067,
  CommandPatternYiq = 1068,
  CommandPatternGrey = 1071,
  // Text into images
  CommandDrawText = 1042,
  CommandTrueTypeDraw = 1048,
  CommandFontChange = 1049,

  // Text window popup
  CommandDestroyTextWindow = 1006,
  CommandAbout = 1020,
  CommandStartLog = 1024,
  CommandStopLog = 1025,
  CommandConsole = 1029,
  CommandCopyLog = 1030,
  CommandSelectTextWindow = 1069,

  // Input box and button box popups
  CommandDestroyInputBox = 1023,
  CommandRenameInputLabel = 1056,
  CommandDestroyButtonBox = 1050,
  CommandRenameButton = 1057,

  CommandFirst = 1001,  // the range every command lies in (1033 is unused)
  CommandLast = 1071,
};

// Control ids.
enum ControlId : int {
  ControlStatusLabel = 2001,  // the main window's status text
  ControlFirstButton = 3000,  // button box: 3000 + button index
};

// Private window messages, as offsets from WM_APP (0x8000, checked where
// <windows.h> is seen).
constexpr unsigned AppMessageBase = 0x8000;
enum AppMessage : unsigned {
  MessageOpenStartupFiles = AppMessageBase + 1,  // main window: open the command line's pictures
  MessageCurrentTime = AppMessageBase + 30,      // thread message, taken at once: brings the
                                                 // thread's message time up to date
};
