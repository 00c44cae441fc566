// The dialog's two 16 x 16 pictures, drawn in code as the Qt view draws them: the report page
// every tree node shows and the window icon (a printer).
#pragma once

#include <windows.h>
// (needs windows.h first)
#include <commctrl.h>

namespace vexil::windows {

inline constexpr int kPictureSize = 16;

// ImageList1: one picture, the report page. The caller owns it (ImageList_Destroy).
HIMAGELIST CreateReportImageList();
// The caller owns it (DestroyIcon).
HICON CreateWindowIcon();

}  // namespace vexil::windows
