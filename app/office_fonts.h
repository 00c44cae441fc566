// The fonts LibreOffice sets the documents in when it makes their PDFs. The templates name Word's
// Windows fonts (Times New Roman, 宋体, 黑体), which a Debian machine does not have; left to the
// machine's font configuration, LibreOffice takes whatever it finds first (DejaVu Serif, a sans
// CJK face), which is wider and makes cells wrap where Word's would not. The conversion gives
// LibreOffice a font configuration of its own (FONTCONFIG_FILE for the child only) that puts the
// metric-compatible faces first and then reads the machine's configuration as usual.
#pragma once

#include <string>
#include <vector>

namespace vexil::app {

struct FontSubstitute {
  std::vector<std::string> names;     // the names a document may give (Word's and their aliases)
  std::vector<std::string> families;  // the faces LibreOffice tries, first one first
};

// Times New Roman, Arial and Courier New to the Liberation faces (fonts-liberation2), with the
// Song-style CJK face after them for the characters they lack (℃, ㎡); 宋体 and its aliases to
// AR PL UMing CN (fonts-arphic-uming), 黑体 to WenQuanYi Micro Hei (fonts-wqy-microhei).
const std::vector<FontSubstitute>& OfficeFontSubstitutes();

// A fontconfig file giving `substitutes` first and then including `machineConfiguration` (the
// configuration fontconfig reads otherwise), so that its font folders and caches serve as before.
std::string OfficeFontConfiguration(const std::vector<FontSubstitute>& substitutes,
                                    const std::string& machineConfiguration);

// The configuration fontconfig reads when FONTCONFIG_FILE is not set.
std::string MachineFontConfiguration();

}  // namespace vexil::app
