#include "dialog/pictures.h"

#include <QPainter>

namespace vexil::dialog {

namespace {

QPixmap BlankPicture() {
  QPixmap picture(kPictureSize, kPictureSize);
  picture.fill(Qt::transparent);
  return picture;
}

// A sheet with a folded corner and a small grid: a printed form.
void DrawSheet(QPainter& painter) {
  const QPolygon sheet({{2, 0}, {10, 0}, {13, 3}, {13, 15}, {2, 15}});
  painter.setPen(QColor(90, 90, 90));
  painter.setBrush(Qt::white);
  painter.drawPolygon(sheet);
  painter.drawPolyline(QPolygon({{10, 0}, {10, 3}, {13, 3}}));
  painter.setPen(QColor(40, 90, 170));
  for (int y = 6; y <= 12; y += 3) painter.drawLine(4, y, 11, y);
  painter.drawLine(7, 5, 7, 13);
}

}  // namespace

QPixmap ReportPicture() {
  QPixmap picture = BlankPicture();
  QPainter painter(&picture);
  DrawSheet(painter);
  return picture;
}

QIcon WindowIcon() {
  QPixmap picture = BlankPicture();
  QPainter painter(&picture);
  // A printer: body, paper coming out on top, a green ready light.
  painter.setPen(QColor(60, 60, 60));
  painter.setBrush(Qt::white);
  painter.drawRect(4, 1, 7, 6);
  painter.setBrush(QColor(150, 150, 160));
  painter.drawRect(1, 6, 13, 6);
  painter.setBrush(QColor(60, 60, 60));
  painter.drawRect(3, 12, 9, 2);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(40, 180, 60));
  painter.drawRect(11, 8, 2, 2);
  return QIcon(picture);
}

}  // namespace vexil::dialog
