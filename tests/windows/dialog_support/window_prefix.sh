# A Wine prefix in which windows can be made, for tests that show the report dialog. Sourced;
# needs DISPLAY (an Xvfb) and WINEPREFIX set. The prefix's first Wine process must start with the
# display there: a wineserver started without one keeps failing to make windows.
#
# Wine draws the windows' frames itself (no window manager runs on Xvfb), and the dialog's font
# SimSun, which Wine lacks, is replaced by a Chinese font Debian has (fonts-wqy-microhei).
prepare_window_prefix() {
  if [ -z "${DISPLAY:-}" ]; then
    echo "prepare_window_prefix: no DISPLAY; start Xvfb first" >&2
    return 1
  fi
  if [ ! -d "$WINEPREFIX/drive_c" ]; then
    wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v SimSun /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 宋体 /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1
}
