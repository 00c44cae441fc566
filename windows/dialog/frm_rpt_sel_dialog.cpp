/*
 * Runs a modal window over a form model, with its own message loop. ShowModal creates the window,
 * which sets itself up during WM_INITDIALOG, and then feeds messages to Dispatch until the model
 * is unloaded. A click passes from Procedure through Handle and Command to Run, which calls the
 * model and then shows its state again. An exception on that path is kept in Procedure and
 * rethrown by Dispatch, once the system's frames have returned.
 */
#include "windows/dialog/frm_rpt_sel_dialog.h"

#include <string>

#include "automation/error.h"
#include "platform/windows/module.h"
#include "platform/windows/text_encoding.h"
#include "windows/dialog/dialog_ids.h"
#include "windows/dialog/form_layout.h"
#include "windows/dialog/kept_exception.h"
#include "windows/dialog/pictures.h"

namespace vexil::windows {

namespace {

constexpr int kTwipsPerInch = 1440;

// Enter and Esc reach no handler of the window.
bool IsUnboundKey(const MSG& message) {
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: return message.wParam == VK_RETURN || message.wParam == VK_ESCAPE;
    default: return false;
  }
}

// FormatMessageW allocates the buffer itself, hence the pointer to a pointer and the LocalFree. If
// it finds no text the pointer stays null and the result is, for example, "error 5". The line
// break that ends system messages is cut off.
std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = text ? platform::Utf8FromWide(text) : "error " + std::to_string(error);
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return message;
}

}  // namespace

frmRptSelDialog::frmRptSelDialog(dialog::frmRptSel& form) : form_(form) {}

// The model outlives the window and its callbacks capture `this`, so they are detached first. The
// tree goes before the window and image list it was built on. The tool tip is owned by the window
// and is destroyed with it.
frmRptSelDialog::~frmRptSelDialog() {
  form_.OnStateChanged({});
  form_.OnUnloaded({});
  tree_.reset();
  if (window_) DestroyWindow(window_);
  if (images_) ImageList_Destroy(images_);
  if (icon_) DestroyIcon(icon_);
}

void frmRptSelDialog::ShowModal() {
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  CreateDialogParamW(platform::ThisModule(), MAKEINTRESOURCEW(IDD_FRMRPTSEL), nullptr, Procedure,
                     reinterpret_cast<LPARAM>(this));
  // Initialise sets window_ while CreateDialogParamW is still running, so the member tells whether
  // creation worked. The error code is read at once, before another call can overwrite it.
  if (!window_) {
    const DWORD error = GetLastError();
    RethrowKeptException();
    automation::errors::Raise(automation::errors::kCannotCreateObject,
                              "cannot show the report dialog: " + SystemMessage(error));
  }
  // An unload inside a sent message does not return GetMessage: the posted message does.
  form_.OnUnloaded([this] {
    ShowWindow(window_, SW_HIDE);
    // WM_NULL does nothing itself; it only wakes the loop in ShowModal to test IsLoaded again.
    PostMessageW(window_, WM_NULL, 0, 0);
  });
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  try {
    MSG message;
    while (form_.IsLoaded()) {
      const BOOL got = GetMessageW(&message, nullptr, 0, 0);
      // Only -1, GetMessageW's failure, is tested here. Its 0 for WM_QUIT goes on to Dispatch,
      // which posts the quit again and returns false.
      if (got == -1 || !Dispatch(message)) break;
    }
  } catch (...) {
    form_.Form_Unload();
    throw;
  }
  // Also reached after an ordinary unload, so Form_Unload has to accept a form that is already
  // unloaded.
  form_.Form_Unload();  // a WM_QUIT ends the dialog as its close box would
}

// Stops at WM_QUIT even if more is queued: Dispatch has posted it again, and going on would fetch
// the same message for ever.
void frmRptSelDialog::PumpPendingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    if (!Dispatch(message)) return;
}

bool frmRptSelDialog::Dispatch(MSG& message) {
  if (message.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(message.wParam));
    return false;
  }
  const bool toWindow = window_ && (message.hwnd == window_ || IsChild(window_, message.hwnd));
  // Swallowed before IsDialogMessageW can see the key; true keeps the loop going.
  if (toWindow && IsUnboundKey(message)) return true;
  // When IsDialogMessageW returns true it has already processed the message, so dispatching it
  // again would handle it twice. Messages for other windows of this thread take the ordinary
  // route.
  if (!toWindow || !IsDialogMessageW(window_, &message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  RethrowKeptException();
  return true;
}

INT_PTR CALLBACK frmRptSelDialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrW(window, DWLP_USER, lParam);
  auto* self = reinterpret_cast<frmRptSelDialog*>(GetWindowLongPtrW(window, DWLP_USER));
  // Messages sent before WM_INITDIALOG find no pointer stored yet and are left to the dialog
  // manager.
  if (!self) return FALSE;
  try {
    if (message == WM_INITDIALOG) self->Initialise(window);
    return self->Handle(message, wParam, lParam);
  } catch (...) {
    KeepCurrentException();
    return TRUE;
  }
}

INT_PTR frmRptSelDialog::Handle(UINT message, WPARAM wParam, LPARAM) {
#ifdef VEXIL_WHOLE_PROJECT_HOOK
  // The test build's hook; the product answers no message another process could post.
  static const UINT wholeProjectMessage = RegisterWindowMessageW(VEXIL_WHOLE_PROJECT_MESSAGE);
  // Registration returns 0 on failure, and 0 is also WM_NULL, which the unload callback posts.
  // Without the second test that message would start the analysis.
  if (message == wholeProjectMessage && wholeProjectMessage != 0) {
    if (wholeProject_) Run(wholeProject_);
    return TRUE;
  }
#endif
  switch (message) {
    case WM_INITDIALOG: return FALSE;  // the focus is set already
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) Command(LOWORD(wParam));
      return TRUE;
    case WM_CLOSE:  // the close box unloads the form
      Run([this] { form_.Form_Unload(); });
      return TRUE;
    default: return FALSE;
  }
}

// The order matters: window_ comes first because the steps below use it, the size is set before
// centring reads it, and the image list exists before the tree takes it. The direct ShowState call
// shows the state the model already has.
void frmRptSelDialog::Initialise(HWND window) {
  window_ = window;
  icon_ = CreateWindowIcon();
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  PlaceControls();
  CentreOnScreen();
  AddToolTip();
  images_ = CreateReportImageList();
  tree_ = std::make_unique<ReportTreeView>(GetDlgItem(window_, IDC_TVWLISTRPT), form_.tvwListRpt, images_);
  form_.OnStateChanged([this] { ShowState(); });
  ShowState();
  SetFocus(GetDlgItem(window_, IDC_TVWLISTRPT));
}

// Dialog units cannot express the form's twips exactly; pixels at the screen's resolution can
// (15 twips a pixel at 96 dpi).
void frmRptSelDialog::PlaceControls() {
  HDC screen = GetDC(window_);
  const int dpiX = GetDeviceCaps(screen, LOGPIXELSX), dpiY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(window_, screen);
  const auto x = [dpiX](int twips) { return MulDiv(twips, dpiX, kTwipsPerInch); };
  const auto y = [dpiY](int twips) { return MulDiv(twips, dpiY, kTwipsPerInch); };

  // At 96 dpi the client area is 6420 / 15 = 428 by 4230 / 15 = 282 pixels. AdjustWindowRectEx
  // then grows the rectangle outward for border and caption, so left and top can turn negative and
  // the outer size is a difference.
  RECT frame{0, 0, x(kClientWidthTwips), y(kClientHeightTwips)};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)));
  SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (const ControlPlace& place : kControlPlaces) {
    const TwipsRect& r = place.twips;
    SetWindowPos(GetDlgItem(window_, place.id), nullptr, x(r.left), y(r.top), x(r.width), y(r.height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void frmRptSelDialog::CentreOnScreen() {
  RECT work{}, frame{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(window_, &frame);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  // Centres in the primary monitor's work area, which leaves out the taskbar. With a work area
  // from 0 to 1920 and a window 440 wide, left is (1920 - 440) / 2 = 740.
  SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void frmRptSelDialog::AddToolTip() {
  toolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                             platform::ThisModule(), nullptr);
  if (!toolTip_) return;  // the box works without its tip
  std::wstring text = platform::WideFromUtf8(kUnionToolTip);
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // TTF_IDISHWND makes uId the check box's handle, and TTF_SUBCLASS lets the tip watch the box's
  // mouse messages itself, so the message loop need not relay them.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(window_, IDC_CHK_UNION));
  tool.lpszText = text.data();
  SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void frmRptSelDialog::Command(int id) {
  switch (id) {
    case IDC_CMD_OK: Run([this] { form_.cmd_OK_Click(); }); break;
    case IDC_CMD_EXIT: Run([this] { form_.cmd_Exit_Click(); }); break;
    case IDC_CMD_ALL: Run([this] { form_.cmd_All_Click(); }); break;
    case IDC_CMD_CLEAR: Run([this] { form_.cmd_Clear_Click(); }); break;
    // A BS_CHECKBOX does not tick itself: its value is the model's.
    case IDC_CHK_UNION: Run([this] { form_.ClickUnionBox(); }); break;
    default: break;  // IDOK and IDCANCEL, from the dialog manager, are bound to nothing
  }
}

void frmRptSelDialog::ShowState() {
  // Run calls this after each click, and the click may just have unloaded the form.
  if (!window_ || !form_.IsLoaded()) return;
  HWND box = GetDlgItem(window_, IDC_CHK_UNION);
  EnableWindow(box, form_.chk_Union.Enabled ? TRUE : FALSE);
  // BM_SETCHECK sends no BN_CLICKED, so showing the value does not come back as another click.
  SendMessageW(box, BM_SETCHECK, form_.chk_Union.Value != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}

// A handler's automation error ends the click; the window says so and stays open.
template <class Handler>
void frmRptSelDialog::Run(Handler handler) {
  // An exception that RunClick lets through skips ShowState and ends up in Procedure's catch.
  form_.RunClick(handler);
  ShowState();
}

}  // namespace vexil::windows
