// The form's layout in twips: the client area and each control's rectangle, in tab order.
#pragma once

#include <array>

#include "windows/dialog/dialog_ids.h"

namespace vexil::windows {

struct TwipsRect {
  int left, top, width, height;
};

struct ControlPlace {
  int id;
  TwipsRect twips;
};

inline constexpr int kClientWidthTwips = 6420;
inline constexpr int kClientHeightTwips = 4230;

inline constexpr std::array<ControlPlace, 6> kControlPlaces{{
    {IDC_TVWLISTRPT, {0, 0, 4875, 4215}},
    {IDC_CMD_OK, {5070, 90, 1245, 315}},
    {IDC_CMD_EXIT, {5070, 465, 1245, 315}},
    {IDC_CMD_ALL, {5070, 1200, 1245, 315}},
    {IDC_CMD_CLEAR, {5070, 1575, 1245, 315}},
    {IDC_CHK_UNION, {5070, 2385, 1245, 315}},
}};

inline constexpr const char* kUnionToolTip = "将所有选择的报表合并在同一文档中";

}  // namespace vexil::windows
