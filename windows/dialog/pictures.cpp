#include "windows/dialog/pictures.h"

namespace vexil::windows {

namespace {

// Pixels of this colour are transparent.
constexpr COLORREF kTransparent = RGB(255, 0, 255);

// A 16 x 16 bitmap filled with the transparent colour, selected into a memory device context.
class Canvas {
 public:
  Canvas() : dc_(CreateCompatibleDC(nullptr)) {
    HDC screen = GetDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(screen, kPictureSize, kPictureSize);
    ReleaseDC(nullptr, screen);
    previous_ = SelectObject(dc_, bitmap_);
    const RECT all{0, 0, kPictureSize, kPictureSize};
    HBRUSH brush = CreateSolidBrush(kTransparent);
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  ~Canvas() {
    Release();
    if (bitmap_) DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // A pen of this colour (or none) and a brush of that one (or none) for what follows.
  void Use(COLORREF pen, COLORREF brush) { Use(CreatePen(PS_SOLID, 1, pen), CreateSolidBrush(brush)); }
  void UsePen(COLORREF pen) { Use(CreatePen(PS_SOLID, 1, pen), nullptr); }
  void UseBrush(COLORREF brush) { Use(nullptr, CreateSolidBrush(brush)); }

  // An outlined rectangle of width + 1 by height + 1 pixels, as a pen traces it.
  void Rectangle(int left, int top, int width, int height) {
    ::Rectangle(dc_, left, top, left + width + 1, top + height + 1);
  }
  // Exactly width by height pixels, in the brush.
  void Fill(int left, int top, int width, int height) {
    const RECT area{left, top, left + width, top + height};
    FillRect(dc_, &area, brush_);
  }
  void Line(int x1, int y1, int x2, int y2) {
    MoveToEx(dc_, x1, y1, nullptr);
    LineTo(dc_, x2, y2);
    SetPixel(dc_, x2, y2, GetPixelColour());  // LineTo leaves out the last pixel
  }
  void Polygon(const POINT* points, int count) { ::Polygon(dc_, points, count); }
  void Polyline(const POINT* points, int count) {
    ::Polyline(dc_, points, count);
    SetPixel(dc_, points[count - 1].x, points[count - 1].y, GetPixelColour());
  }

  // The bitmap, deselected; the canvas keeps no handle to it.
  HBITMAP Take() {
    Release();
    SelectObject(dc_, previous_);
    HBITMAP bitmap = bitmap_;
    bitmap_ = nullptr;
    return bitmap;
  }

 private:
  void Use(HPEN pen, HBRUSH brush) {
    Release();
    pen_ = pen;
    brush_ = brush;
    if (pen_) SelectObject(dc_, pen_);
    if (brush_) SelectObject(dc_, brush_);
  }
  void Release() {
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    if (pen_) DeleteObject(pen_);
    if (brush_) DeleteObject(brush_);
    pen_ = nullptr;
    brush_ = nullptr;
  }
  COLORREF GetPixelColour() const {
    LOGPEN pen{};
    GetObject(pen_, sizeof pen, &pen);
    return pen.lopnColor;
  }

  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  HPEN pen_ = nullptr;
  HBRUSH brush_ = nullptr;
};

// A sheet with a folded corner and a small grid: a printed form.
HBITMAP DrawReportPage() {
  Canvas canvas;
  const POINT sheet[] = {{2, 0}, {10, 0}, {13, 3}, {13, 15}, {2, 15}};
  canvas.Use(RGB(90, 90, 90), RGB(255, 255, 255));
  canvas.Polygon(sheet, 5);
  const POINT fold[] = {{10, 0}, {10, 3}, {13, 3}};
  canvas.UsePen(RGB(90, 90, 90));
  canvas.Polyline(fold, 3);
  canvas.UsePen(RGB(40, 90, 170));
  for (int y = 6; y <= 12; y += 3) canvas.Line(4, y, 11, y);
  canvas.Line(7, 5, 7, 13);
  return canvas.Take();
}

// A printer: body, paper coming out on top, a green ready light.
HBITMAP DrawPrinter() {
  Canvas canvas;
  canvas.Use(RGB(60, 60, 60), RGB(255, 255, 255));
  canvas.Rectangle(4, 1, 7, 6);
  canvas.Use(RGB(60, 60, 60), RGB(150, 150, 160));
  canvas.Rectangle(1, 6, 13, 6);
  canvas.Use(RGB(60, 60, 60), RGB(60, 60, 60));
  canvas.Rectangle(3, 12, 9, 2);
  canvas.UseBrush(RGB(40, 180, 60));
  canvas.Fill(11, 8, 2, 2);
  return canvas.Take();
}

// The monochrome mask of a picture: set where it is transparent. Turns those pixels black in
// the picture itself, as an icon's colour bitmap needs them.
HBITMAP MaskOf(HBITMAP picture) {
  HBITMAP mask = CreateBitmap(kPictureSize, kPictureSize, 1, 1, nullptr);
  HDC source = CreateCompatibleDC(nullptr);
  HDC target = CreateCompatibleDC(nullptr);
  HGDIOBJ oldSource = SelectObject(source, picture);
  HGDIOBJ oldTarget = SelectObject(target, mask);
  for (int y = 0; y < kPictureSize; ++y)
    for (int x = 0; x < kPictureSize; ++x) {
      const bool transparent = GetPixel(source, x, y) == kTransparent;
      SetPixel(target, x, y, transparent ? RGB(255, 255, 255) : RGB(0, 0, 0));
      if (transparent) SetPixel(source, x, y, RGB(0, 0, 0));
    }
  SelectObject(target, oldTarget);
  SelectObject(source, oldSource);
  DeleteDC(target);
  DeleteDC(source);
  return mask;
}

}  // namespace

HIMAGELIST CreateReportImageList() {
  HIMAGELIST list = ImageList_Create(kPictureSize, kPictureSize, ILC_COLOR24 | ILC_MASK, 1, 0);
  HBITMAP page = DrawReportPage();
  ImageList_AddMasked(list, page, kTransparent);
  DeleteObject(page);
  return list;
}

HICON CreateWindowIcon() {
  HBITMAP colour = DrawPrinter();
  HBITMAP mask = MaskOf(colour);
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(mask);
  DeleteObject(colour);
  return icon;
}

}  // namespace vexil::windows
