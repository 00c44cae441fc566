// The dialog's two 16 x 16 pictures, drawn in code: the report page every tree node shows and
// the window icon.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace vexil::dialog {

inline constexpr int kPictureSize = 16;

QPixmap ReportPicture();  // picture 1 of the image list
QIcon WindowIcon();

}  // namespace vexil::dialog
