// dialog_driver.exe: plays the user of the report selection dialog of vexil.dll from another
// process, through the window messages a user's input produces, for tests under Wine.
//
//   dialog_driver.exe [--timeout SECONDS] STEP...
//
// It waits for the dialog window (caption "请选择要打印的报表") and runs the steps in order:
//   --tick KEY         a click on the check box of the catalog node KEY (QDFX, QDFX1, QDFX2, QDFXBJHZ)
//   --click-text KEY   a click on the node's text
//   --double-click-text KEY  a double click on it
//   --space KEY        the space bar, with the node selected
//   --all, --clear     a click on 全部选择 / 取消选择
//   --merge            a click on 合并打印
//   --ok               a click on 确定; returns when the click's reports have run
//   --cancel           a click on 取消; returns when the window has gone
//   --close            the window's close box; returns when the window has gone
//   --enter, --escape  the key, pressed while 确定 has the focus
//   --whole-project    asks the dialog for the whole-project analysis (ExportQDFX), as a host
//                      calling it during Init; returns when it has run
//   --state            prints the dialog's state: "KEY ticked|clear" for each node, then
//                      "chk_Union enabled|disabled ticked|clear"
//   --ok-then-cancel   --ok, then --cancel
// Message boxes the dialog's process shows meanwhile are printed ("message: TITLE: TEXT") and
// closed with OK. Output is UTF-8; the exit status is 0 when every step ran, 1 when the window
// did not appear or a step failed (the reason on standard error), 2 on bad usage.
//
// The driver must have the bitness of the dialog's process (it reads the tree view's items
// through that process's memory).
#include <windows.h>
// (needs windows.h first)
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "component/catalog.h"
#include "platform/windows/text_encoding.h"
#include "windows/dialog/dialog_ids.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Utf8(const std::wstring& text) { return vexil::platform::Utf8FromWide(text); }

std::wstring Wide(std::string_view text) { return vexil::platform::WideFromUtf8(text); }

void Say(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::wstring WindowText(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return text;
}

bool IsClass(HWND window, const wchar_t* name) {
  wchar_t found[64] = {};
  GetClassNameW(window, found, 64);
  return lstrcmpiW(found, name) == 0;
}

// The dialog window and the process it belongs to.
class Dialog {
 public:
  explicit Dialog(std::chrono::seconds timeout) : timeout_(timeout) {
    const std::wstring caption = Wide("请选择要打印的报表");
    const auto deadline = Clock::now() + timeout_;
    while (!(window_ = FindWindowW(L"#32770", caption.c_str()))) {
      if (Clock::now() > deadline) throw std::runtime_error("the report dialog did not appear");
      Sleep(50);
    }
    GetWindowThreadProcessId(window_, &process_id_);
    process_ = OpenProcess(
        PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION | SYNCHRONIZE,
        FALSE, process_id_);
    if (!process_) throw std::runtime_error("cannot open the dialog's process");
    remote_ = VirtualAllocEx(process_, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote_) throw std::runtime_error("cannot reach the dialog's process memory");
    // Wait until the window takes input, then until its tree is filled.
    Send(window_, WM_NULL, 0, 0);
    tree_ = GetDlgItem(window_, IDC_TVWLISTRPT);
  }
  ~Dialog() {
    if (remote_) VirtualFreeEx(process_, remote_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  HWND Window() const { return window_; }
  HWND Tree() const { return tree_; }
  HWND Control(int id) const { return GetDlgItem(window_, id); }

  // SendMessageW, while message boxes of the dialog's process are printed and closed.
  LRESULT Send(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
    std::atomic<bool> done{false};
    LRESULT result = 0;
    std::thread sender([&] {
      result = SendMessageW(target, message, wParam, lParam);
      done = true;
    });
    while (!done) {
      CloseMessageBoxes();
      Sleep(20);
    }
    sender.join();
    CloseMessageBoxes();
    return result;
  }

  // The node of catalog key `key`: its tree item.
  HTREEITEM Item(const std::string& key) {
    int position = 0;
    for (const auto& entry : vexil::component::kReportCatalog) {
      ++position;
      if (entry.key != key) continue;
      HTREEITEM item = reinterpret_cast<HTREEITEM>(Send(tree_, TVM_GETNEXTITEM, TVGN_ROOT, 0));
      for (int i = 1; i < position && item; ++i)
        item = reinterpret_cast<HTREEITEM>(
            Send(tree_, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
      if (!item) throw std::runtime_error("the tree has no node " + key);
      if (ItemText(item) != entry.title) throw std::runtime_error("node " + key + " shows " + ItemText(item));
      return item;
    }
    throw std::runtime_error("no catalog report " + key);
  }

  std::string ItemText(HTREEITEM item) {
    struct Request {
      TVITEMW item;
      wchar_t text[256];
    } request{};
    auto* remote = static_cast<Request*>(remote_);
    request.item.mask = TVIF_TEXT | TVIF_HANDLE;
    request.item.hItem = item;
    request.item.pszText = remote->text;
    request.item.cchTextMax = 256;
    Write(request);
    Send(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote_));
    Read(request);
    return Utf8(request.text);
  }

  RECT TextRect(HTREEITEM item) {
    RECT rect{};
    std::memcpy(&rect, &item, sizeof item);  // TVM_GETITEMRECT takes the item in the rectangle
    Write(rect);
    if (!Send(tree_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(remote_)))
      throw std::runtime_error("the node is not shown");
    Read(rect);
    return rect;
  }

  UINT HitTest(POINT point, HTREEITEM* item) {
    TVHITTESTINFO hit{};
    hit.pt = point;
    Write(hit);
    *item = reinterpret_cast<HTREEITEM>(Send(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(remote_)));
    Read(hit);
    return hit.flags;
  }

  void WaitForInput() {
    WaitForInputIdle(process_, static_cast<DWORD>(timeout_.count() * 1000));
    Sleep(200);
    Send(window_, WM_NULL, 0, 0);
  }

  bool Gone() { return !IsWindow(window_) || !IsWindowVisible(window_); }

  void WaitUntilGone() {
    const auto deadline = Clock::now() + timeout_;
    while (!Gone()) {
      if (Clock::now() > deadline) throw std::runtime_error("the report dialog did not close");
      CloseMessageBoxes();
      Sleep(20);
    }
  }

 private:
  template <class T>
  void Write(const T& value) {
    if (!WriteProcessMemory(process_, remote_, &value, sizeof value, nullptr))
      throw std::runtime_error("cannot write the dialog's process memory");
  }
  template <class T>
  void Read(T& value) {
    if (!ReadProcessMemory(process_, remote_, &value, sizeof value, nullptr))
      throw std::runtime_error("cannot read the dialog's process memory");
  }

  // Top-level dialogs of the dialog's process other than the dialog: its message boxes.
  void CloseMessageBoxes() {
    BoxSearch search{process_id_, window_, {}};
    EnumWindows(CollectBox, reinterpret_cast<LPARAM>(&search));
    for (HWND box : search.boxes) {
      if (std::find(closed_.begin(), closed_.end(), box) != closed_.end()) continue;
      std::wstring text;
      EnumChildWindows(box, KeepLongestStatic, reinterpret_cast<LPARAM>(&text));
      Say("message: " + Utf8(WindowText(box)) + ": " + Utf8(text));
      closed_.push_back(box);
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
  }

  struct BoxSearch {
    DWORD process;
    HWND dialog;
    std::vector<HWND> boxes;
  };
  static BOOL CALLBACK CollectBox(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<BoxSearch*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search.process && window != search.dialog && IsWindowVisible(window) &&
        IsClass(window, L"#32770"))
      search.boxes.push_back(window);
    return TRUE;
  }
  // The box's text is its longest static control (the icon is one without text).
  static BOOL CALLBACK KeepLongestStatic(HWND child, LPARAM context) {
    auto& longest = *reinterpret_cast<std::wstring*>(context);
    if (IsClass(child, L"Static")) {
      const std::wstring found = WindowText(child);
      if (found.size() > longest.size()) longest = found;
    }
    return TRUE;
  }

  std::chrono::seconds timeout_;
  HWND window_ = nullptr;
  HWND tree_ = nullptr;
  DWORD process_id_ = 0;
  HANDLE process_ = nullptr;
  void* remote_ = nullptr;
  std::vector<HWND> closed_;
};

// The point a click on a node's part lands on, in the tree's client coordinates.
POINT CheckBoxPoint(Dialog& dialog, HTREEITEM item) {
  const RECT text = dialog.TextRect(item);
  const int middle = (text.top + text.bottom) / 2;
  // The check box lies left of the picture: the first run of points the tree says are on it.
  int first = -1, last = -1;
  for (int x = 0; x < text.left; ++x) {
    HTREEITEM hit = nullptr;
    const bool on = (dialog.HitTest({x, middle}, &hit) & TVHT_ONITEMSTATEICON) && hit == item;
    if (on && first < 0) first = x;
    if (on) last = x;
    if (!on && first >= 0) break;
  }
  if (first < 0) throw std::runtime_error("the node shows no check box");
  return {(first + last) / 2, middle};
}

POINT TextPoint(Dialog& dialog, HTREEITEM item) {
  const RECT text = dialog.TextRect(item);
  return {(text.left + text.right) / 2, (text.top + text.bottom) / 2};
}

void Click(Dialog& dialog, POINT point, bool doubleClick = false) {
  const LPARAM at = MAKELPARAM(point.x, point.y);
  dialog.Send(dialog.Tree(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  dialog.Send(dialog.Tree(), WM_LBUTTONUP, 0, at);
  if (!doubleClick) return;
  dialog.Send(dialog.Tree(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  dialog.Send(dialog.Tree(), WM_LBUTTONUP, 0, at);
}

// Keys are posted, as the keyboard's are: they pass the dialog's message loop. The process is
// then given time to take them.
void Press(Dialog& dialog, HWND target, WPARAM key, wchar_t character) {
  PostMessageW(target, WM_KEYDOWN, key, 1);
  PostMessageW(target, WM_CHAR, character, 1);
  PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
  dialog.WaitForInput();
}

void ClickButton(Dialog& dialog, int id) { dialog.Send(dialog.Control(id), BM_CLICK, 0, 0); }

void PrintState(Dialog& dialog) {
  for (const auto& entry : vexil::component::kReportCatalog) {
    const std::string key(entry.key);
    const LRESULT state = dialog.Send(dialog.Tree(), TVM_GETITEMSTATE,
                                      reinterpret_cast<WPARAM>(dialog.Item(key)), TVIS_STATEIMAGEMASK);
    Say(key + ((state & TVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2) ? " ticked" : " clear"));
  }
  HWND box = dialog.Control(IDC_CHK_UNION);
  const bool ticked = dialog.Send(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
  Say(std::string("chk_Union ") + (IsWindowEnabled(box) ? "enabled" : "disabled") +
      (ticked ? " ticked" : " clear"));
}

struct Step {
  std::string name;
  std::string key;
};

int Usage(const std::string& problem) {
  std::fprintf(stderr, "dialog_driver: %s\n", problem.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::chrono::seconds timeout(60);
  std::vector<Step> steps;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool takesKey = argument == "--tick" || argument == "--click-text" ||
                          argument == "--double-click-text" || argument == "--space";
    if (argument == "--timeout" || takesKey) {
      if (i + 1 >= argc) return Usage(argument + " needs a value");
      if (argument == "--timeout") {
        timeout = std::chrono::seconds(std::atoi(argv[++i]));
      } else {
        steps.push_back({argument, argv[++i]});
      }
      continue;
    }
    static const char* const plain[] = {"--all",           "--clear", "--merge", "--ok",
                                        "--cancel",        "--close", "--enter", "--escape",
                                        "--whole-project", "--state"};
    if (argument == "--ok-then-cancel") {
      steps.push_back({"--ok", ""});
      steps.push_back({"--cancel", ""});
      continue;
    }
    if (std::find_if(std::begin(plain), std::end(plain), [&](const char* p) { return argument == p; }) ==
        std::end(plain))
      return Usage("unknown step " + argument);
    steps.push_back({argument, ""});
  }
  if (steps.empty()) return Usage("give one or more steps");

  try {
    Dialog dialog(timeout);
    for (const Step& step : steps) {
      if (step.name == "--tick") Click(dialog, CheckBoxPoint(dialog, dialog.Item(step.key)));
      if (step.name == "--click-text") Click(dialog, TextPoint(dialog, dialog.Item(step.key)));
      if (step.name == "--double-click-text") Click(dialog, TextPoint(dialog, dialog.Item(step.key)), true);
      if (step.name == "--space") {
        dialog.Send(dialog.Tree(), TVM_SELECTITEM, TVGN_CARET,
                    reinterpret_cast<LPARAM>(dialog.Item(step.key)));
        dialog.Send(dialog.Window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(dialog.Tree()), TRUE);
        Press(dialog, dialog.Tree(), VK_SPACE, L' ');
      }
      if (step.name == "--all") ClickButton(dialog, IDC_CMD_ALL);
      if (step.name == "--clear") ClickButton(dialog, IDC_CMD_CLEAR);
      if (step.name == "--merge") ClickButton(dialog, IDC_CHK_UNION);
      if (step.name == "--ok") ClickButton(dialog, IDC_CMD_OK);
      if (step.name == "--enter" || step.name == "--escape") {
        HWND ok = dialog.Control(IDC_CMD_OK);
        dialog.Send(dialog.Window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ok), TRUE);
        if (step.name == "--enter") Press(dialog, ok, VK_RETURN, L'\r');
        if (step.name == "--escape") Press(dialog, ok, VK_ESCAPE, 0x1b);
      }
      if (step.name == "--state") PrintState(dialog);
      if (step.name == "--whole-project") {
        const UINT message = RegisterWindowMessageW(VEXIL_WHOLE_PROJECT_MESSAGE);
        dialog.Send(dialog.Window(), message, 0, 0);
      }
      if (step.name == "--cancel") {
        ClickButton(dialog, IDC_CMD_EXIT);
        dialog.WaitUntilGone();
      }
      if (step.name == "--close") {
        dialog.Send(dialog.Window(), WM_CLOSE, 0, 0);
        dialog.WaitUntilGone();
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "dialog_driver: %s\n", error.what());
    return 1;
  }
  return 0;
}
