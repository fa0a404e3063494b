/*
 * Answers from the arguments alone and keeps no state. The two command tests are layered:
 * IsImageToolCommand names the tools that are not picked figures and passes any other id to
 * IsPickedFigureCommand. A new figure command therefore belongs only in the second list, and
 * counts as a tool through it.
 */
#include "image/window_rules.h"

#include "core/commands.h"

PopupChoice ChoosePopup(bool picking, bool onTarget, bool lineInput, bool control, bool middle) {
  // The pick comes first because it overrides the line input, Ctrl and the button; another
  // window's press then opens nothing.
  if (picking) return onTarget ? PopupChoice::CancelPick : PopupChoice::Nothing;
  // Must precede the menu choice, or Ctrl or the middle button would open the tools menu while a
  // line is awaited.
  if (lineInput) return PopupChoice::Nothing;
  return control || middle ? PopupChoice::ToolsMenu : PopupChoice::WindowMenu;
}

bool IsImageToolCommand(int id) {
  switch (id) {
    case CommandInfoPixel:
    case CommandInfoLineRgb:
    case CommandInfoLineHsv:
    case CommandInfoLineYCrCb:
    case CommandClipping:
    case CommandInfoLineCrCb:
    case CommandInfoAreaCrCb:
    case CommandColourChange:
    case CommandDrawText:
    case CommandTrueTypeDraw:
    case CommandFontChange:
    case CommandColourPick:
    case CommandPatternRgb:
    case CommandPatternHsv:
    case CommandPatternYCrCb:
    case CommandInvert:
    case CommandFlipHorizontal:
    case CommandFlipVertical:
    case CommandRotateRight:
    case CommandRotateLeft:
    case CommandSize50:
    case CommandSize70:
    case CommandSize141:
    case CommandSize200:
    case CommandPatternYuv:
    case CommandPatternYiq:
    case CommandInfoLineLumi:
    case CommandPatternGrey: return true;
    default: return IsPickedFigureCommand(id);
  }
}

bool IsPickedFigureCommand(int id) {
  switch (id) {
    case CommandLineNormal:
    case CommandLineHorizontal:
    case CommandLineVertical:
    case CommandBoxNormal:
    case CommandBoxFill:
    case CommandBoxFillXor:
    case CommandCircleNormal:
    case CommandCircleFill:
    case CommandCircleFillXor:
    case CommandPaint: return true;
    default: return false;
  }
}
