#include "app/office_fonts.h"

#include <cstdlib>

namespace vexil::app {

namespace {

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

const std::vector<FontSubstitute>& OfficeFontSubstitutes() {
  // The CJK face measured against 宋体: a full-width character 1 em and a Latin one 0.5 em, as in
  // SimSun; its GB2312-only sibling AR PL SungtiL GB lacks ㎡ and ㎥, which estimates use as units.
  static const std::string song = "AR PL UMing CN";
  static const std::string hei = "WenQuanYi Micro Hei";
  static const std::vector<FontSubstitute> substitutes{
      {{"Times New Roman"}, {"Liberation Serif", song}},
      {{"Arial"}, {"Liberation Sans", hei}},
      {{"Courier New"}, {"Liberation Mono", song}},
      {{"宋体", "SimSun", "新宋体", "NSimSun"}, {song}},
      {{"黑体", "SimHei"}, {hei}},
  };
  return substitutes;
}

std::string OfficeFontConfiguration(const std::vector<FontSubstitute>& substitutes,
                                    const std::string& machineConfiguration) {
  std::string xml =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n";
  // Rules apply in the order they are read: these come before the machine's, which then add
  // their own fallbacks behind the faces put first here.
  for (const FontSubstitute& substitute : substitutes) {
    for (const std::string& name : substitute.names) {
      xml += "  <match target=\"pattern\">\n    <test name=\"family\"><string>" + Escaped(name) +
             "</string></test>\n    <edit name=\"family\" mode=\"prepend\" binding=\"strong\">";
      for (const std::string& family : substitute.families) xml += "<string>" + Escaped(family) + "</string>";
      xml += "</edit>\n  </match>\n";
    }
  }
  xml += "  <include ignore_missing=\"yes\">" + Escaped(machineConfiguration) + "</include>\n</fontconfig>\n";
  return xml;
}

std::string MachineFontConfiguration() {
  const char* file = std::getenv("FONTCONFIG_FILE");
  if (file && *file) return file;
  return "/etc/fonts/fonts.conf";
}

}  // namespace vexil::app
