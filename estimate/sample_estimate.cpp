/*
 * Writes an invented estimate as one JSON document, streaming it out while its figures are worked
 * out. Generator goes from the project down through divisions and bills to quota and material
 * entries, taking its choices from one Random; the methods for these entries return Totals, which
 * the caller adds up and prints after the children. Figures are scaled integers, divided through
 * RoundDiv. The order of the random draws is part of the result: a draw added, dropped or moved
 * changes what follows it for a given seed.
 */
#include "estimate/sample_estimate.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vexil::estimate {
namespace {

// splitmix64: small, fast and the same everywhere, unlike the standard distributions.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [low, high]; the modulo bias is irrelevant here.
  int64_t Between(int64_t low, int64_t high) {
    // Needs low <= high, or the span could be zero. Between(2, 5) takes the remainder by 4, which
    // is 0 to 3, and adds 2.
    return low + static_cast<int64_t>(Next() % static_cast<uint64_t>(high - low + 1));
  }
  // The result refers into items. When items is a temporary, the value has to be copied within the
  // same statement, as WriteQuota does with the machine rates.
  template <class T, size_t N>
  const T& Pick(const std::array<T, N>& items) {
    return items[Next() % N];
  }

 private:
  uint64_t state_;
};

// numerator / denominator rounded half away from zero (denominator > 0).
int64_t RoundDiv(int64_t numerator, int64_t denominator) {
  // Integer division cuts towards zero, so half is added to the magnitude and the sign put back
  // after: 5 / 2 gives 3 and -5 / 2 gives -3.
  const int64_t half = denominator / 2;
  return numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
}

// Money is held in cents, quantities in units of 1/10000, consumptions in 1/1000, rates of
// resource lines in 1/100 and fee rates in 1/100 of a percent.
constexpr int64_t kQuantityScale = 10000;

struct FeeRate {
  std::string_view code, name, basis;
  int64_t basisPoints;  // 1/100 of a percent
};
// Both the printed fee lines and Fees::Price use these rates, so a change here keeps the rates
// shown and the amounts computed in step.
constexpr int64_t kManagementRate = 1850, kProfitRate = 1400, kSafetyRate = 150, kInsuranceRate = 220,
                  kRiskRate = 50, kTaxRate = 354;

constexpr std::array<FeeRate, 9> kBillFeeLines = {{
    {"RGF", "人工费", "分部分项人工费", 10000},
    {"CLF", "材料费", "分部分项材料费", 10000},
    {"JXF", "机械费", "分部分项机械费", 10000},
    {"GLF", "管理费", "人工费+机械费", kManagementRate},
    {"LRF", "利润费", "人工费+机械费", kProfitRate},
    {"QZF1", "强制性费用", "分部分项合计", kSafetyRate},
    {"QZF2", "社会保险费", "分部分项合计", kInsuranceRate},
    {"FXF", "风险费", "分部分项合计", kRiskRate},
    {"SJF", "堤防费及税金", "分部分项合计+强制性费用", kTaxRate},
}};
// The two parts that the bill's list shows as QZF1 and QZF2 stand here as one line at their joint
// rate, 150 + 220 = 370, printed as 3.7.
constexpr std::array<FeeRate, 7> kQuotaFeeLines = {{
    {"RGF", "人工费", "RGF", 10000},
    {"CLF", "材料费", "ZCF+FCF", 10000},
    {"JXF", "机械费", "JXF", 10000},
    {"GLF", "管理费", "RGF+JXF", kManagementRate},
    {"LRF", "利润费", "RGF+JXF", kProfitRate},
    {"QZF", "强制性费用", "RGF+FCF+JXF+GLF+LRF", kSafetyRate + kInsuranceRate},
    {"SJF", "堤防费及税金", "RGF+FCF+JXF+GLF+LRF+QZF", kTaxRate},
}};

// The fee table of one unit of a quota item, built up from its resource lines.
struct Fees {
  // All in cents. The first four are filled in from outside; Price derives the other six from
  // them.
  int64_t rgf = 0, zcf = 0, fcf = 0, jxf = 0, glf = 0, lrf = 0, qzf1 = 0, qzf2 = 0, fxf = 0, sjf = 0;

  int64_t Qzf() const { return qzf1 + qzf2; }
  int64_t Sum() const { return rgf + zcf + fcf + jxf + glf + lrf + Qzf() + fxf + sjf; }
  int64_t Azf() const { return Sum() - zcf; }

  // Call it once the four direct costs are complete. The order matters: glf and lrf enter direct,
  // and qzf1 and qzf2 enter the base of sjf, while fxf does not. With rgf 10000 and the rest 0:
  // glf 1850, lrf 1400, direct 13250, qzf1 199, qzf2 292, fxf 66, sjf 486, and Sum() is 14293.
  void Price() {
    glf = RoundDiv((rgf + jxf) * kManagementRate, 10000);
    lrf = RoundDiv((rgf + jxf) * kProfitRate, 10000);
    const int64_t direct = rgf + zcf + fcf + jxf + glf + lrf;
    qzf1 = RoundDiv(direct * kSafetyRate, 10000);
    qzf2 = RoundDiv(direct * kInsuranceRate, 10000);
    fxf = RoundDiv(direct * kRiskRate, 10000);
    sjf = RoundDiv((direct + Qzf()) * kTaxRate, 10000);
  }
  // Adds this table for `quantity` units (in 1/10000), each fee rounded to cents.
  void AddScaled(const Fees& unit, int64_t quantity) {
    // Rounding fee by fee means the scaled fees may add up to a few cents more or less than the
    // entry's amount, which is rounded once. That is why totals carry the amount beside the fees.
    auto scaled = [&](int64_t cents) { return RoundDiv(cents * quantity, kQuantityScale); };
    rgf += scaled(unit.rgf);
    zcf += scaled(unit.zcf);
    fcf += scaled(unit.fcf);
    jxf += scaled(unit.jxf);
    glf += scaled(unit.glf);
    lrf += scaled(unit.lrf);
    qzf1 += scaled(unit.qzf1);
    qzf2 += scaled(unit.qzf2);
    fxf += scaled(unit.fxf);
    sjf += scaled(unit.sjf);
  }
  void Add(const Fees& o) {
    rgf += o.rgf, zcf += o.zcf, fcf += o.fcf, jxf += o.jxf, glf += o.glf, lrf += o.lrf;
    qzf1 += o.qzf1, qzf2 += o.qzf2, fxf += o.fxf, sjf += o.sjf;
  }
};

// A line's price and consumption are drawn from these ranges, ends included; equal ends fix the
// value. WriteQuota adds kind 1 to rgf, kind 6 to jxf and the other kinds to fcf.
struct ResourceKind {
  int kind;
  std::string_view name, unit;
  int64_t minPrice, maxPrice;              // cents
  int64_t minConsumption, maxConsumption;  // 1/1000 per quota unit
};
constexpr std::array<ResourceKind, 3> kLabour = {{
    {1, "综合工日", "工日", 10200, 10200, 80, 2600},
    {1, "技工", "工日", 13500, 16000, 50, 1500},
    {1, "普工", "工日", 8800, 9500, 50, 1800},
}};
constexpr std::array<ResourceKind, 12> kMaterials = {{
    {2, "水泥 32.5", "t", 42000, 48000, 5, 120},
    {2, "中砂", "m3", 9500, 13000, 10, 300},
    {2, "水", "m3", 420, 460, 20, 500},
    {2, "电焊条 J422", "kg", 650, 780, 20, 900},
    {2, "镀锌铁丝 8#", "kg", 580, 640, 10, 400},
    {2, "膨胀螺栓 M8", "套", 45, 60, 1000, 8000},
    {2, "铜接线端子 DT-16", "个", 320, 410, 1000, 4000},
    {2, "塑料胀管", "个", 8, 12, 2000, 12000},
    {2, "白水泥", "kg", 55, 70, 50, 600},
    {2, "石膏腻子", "kg", 120, 160, 100, 1200},
    {5, "其他材料费", "元", 100, 100, 500, 9000},
    {4, "周转木材", "m3", 165000, 182000, 1, 30},
}};
constexpr std::array<ResourceKind, 5> kMachines = {{
    {6, "交流弧焊机 32kV·A", "台班", 9600, 10400, 5, 300},
    {6, "灰浆搅拌机 200L", "台班", 21500, 23000, 5, 150},
    {6, "石料切割机", "台班", 4150, 4300, 10, 400},
    {6, "载重汽车 5t", "台班", 46800, 49500, 2, 80},
    {6, "电动空气压缩机 0.6m3/min", "台班", 3800, 4100, 5, 200},
}};

struct MainMaterial {
  std::string_view code, name, unit;
  int64_t minPrice, maxPrice;  // cents
  // A rate of 102 means 1.02 units of material for each unit of the bill.
  int64_t rate;                // consumption per bill unit, in 1/100
};
constexpr std::array<MainMaterial, 8> kMainMaterials = {{
    {"ZC-0101", "陶瓷地砖 600×600", "m2", 6500, 12800, 102},
    {"ZC-0203", "纸面石膏板 9.5mm", "m2", 1800, 2600, 105},
    {"ZC-0310", "电力电缆 YJV-4×25+1×16", "m", 9800, 12600, 101},
    {"ZC-0402", "镀锌钢管 DN50", "m", 3800, 4600, 102},
    {"ZC-0507", "照明配电箱 AL1", "台", 180000, 260000, 100},
    {"ZC-0611", "LED平板灯 600×600", "套", 16500, 22000, 101},
    {"ZC-0705", "闸阀 Z41T-16 DN100", "个", 42000, 56000, 100},
    {"ZC-0809", "PP-R给水管 De25", "m", 650, 980, 102},
}};

// The divisor also goes into the printed unit: 100 with a bill in m2 gives "100m2". It must divide
// 100, or the quantity worked out in WriteQuota would no longer be exact.
struct QuotaShape {
  std::string_view code, name;
  int64_t divisor;  // quota unit = divisor × bill unit
};
constexpr std::array<QuotaShape, 10> kQuotaShapes = {{
    {"A9-83", "陶瓷地砖 楼地面 周长2400mm以内", 100},
    {"A10-51", "墙面镶贴块料 面砖", 100},
    {"A11-22", "轻钢龙骨 纸面石膏板天棚", 100},
    {"A12-6", "乳胶漆 墙面 二遍", 100},
    {"C2-264", "成套配电箱安装 悬挂嵌入式", 1},
    {"C2-641", "铜芯电力电缆敷设 截面35mm2以内", 100},
    {"C2-1123", "砖、混凝土结构暗配 钢管", 100},
    {"C2-1465", "吸顶式荧光灯安装", 10},
    {"C8-121", "室内给水塑料管 热熔连接", 10},
    {"C8-246", "法兰阀门安装", 1},
}};

// The smallest quantity must stay above zero, since WriteBill divides by the quantity drawn. Each
// quota of a bill is one of the two indices; a pair such as {1, 1} leaves no choice.
struct BillShape {
  std::string_view code9, name, unit;
  int64_t minQuantity, maxQuantity;  // 1/100
  bool withMainMaterial;
  std::array<size_t, 2> quotas;  // indices into kQuotaShapes
};
constexpr std::array<BillShape, 12> kBillShapes = {{
    {"011102003", "块料楼地面", "m2", 2000, 250000, true, {0, 3}},
    {"011105003", "块料踢脚线", "m", 1000, 60000, false, {1, 1}},
    {"011204003", "块料墙面", "m2", 2000, 180000, false, {1, 3}},
    {"011302001", "吊顶天棚", "m2", 2000, 150000, true, {2, 3}},
    {"011406001", "抹灰面油漆", "m2", 5000, 300000, false, {3, 3}},
    {"030404017", "配电箱", "台", 100, 2400, true, {4, 4}},
    {"030408001", "电力电缆", "m", 5000, 120000, true, {5, 6}},
    {"030411001", "配管", "m", 10000, 300000, false, {6, 6}},
    {"030412005", "荧光灯", "套", 1000, 60000, true, {7, 7}},
    {"031001006", "塑料管", "m", 2000, 80000, true, {8, 8}},
    {"031003003", "焊接法兰阀门", "个", 100, 4000, true, {9, 9}},
    {"031004014", "给、排水附(配)件", "个", 500, 12000, false, {9, 8}},
}};

constexpr std::array<std::string_view, 8> kDivisions = {"装饰工程", "安装工程", "建筑工程", "园林绿化工程",
                                                        "市政工程", "附属工程", "室外工程", "措施项目"};
// The order counts: a Trade takes five neighbouring names, the first five or the last five.
constexpr std::array<std::string_view, 10> kSubDivisions = {
    "楼地面工程",       "墙柱面工程", "天棚工程",     "门窗工程", "油漆涂料裱糊工程",
    "电气设备安装工程", "给排水工程", "通风空调工程", "消防工程", "智能化工程"};

// Which sub-divisions and bill items a division has.
struct Trade {
  int64_t firstSubDivision;  // five sub-division names from here
  // Indices into kBillShapes, both ends included; moving a row there means adjusting them.
  int64_t firstBillShape, lastBillShape;
};
constexpr Trade kDecoration = {0, 0, 4};
constexpr Trade kInstallation = {5, 5, 11};

// Where a container's members stand when the output is indented: each on a line of its own, or
// all on the container's line (small records of numbers and texts).
enum class Members { OnLines, OnOneLine };

// A JSON writer that buffers and streams to the output: compact, or indented by two spaces.
class Writer {
 public:
  Writer(std::ostream& out, SampleLayout layout) : out_(out), indented_(layout == SampleLayout::Indented) {
    // The slack above the threshold is there because Text and Decimal append without checking the
    // size; the buffer is emptied at the next Close or Raw.
    buffer_.reserve(kFlushAt + 4096);
  }
  // The tail below the threshold goes out only here, so the output is complete once the writer is
  // gone, and the stream must outlive it.
  ~Writer() { Flush(); }
  // A copy would hold the same unwritten text and write it a second time.
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  Writer& Raw(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kFlushAt) Flush();
    return *this;
  }
  // The value has to follow at once. Text, Decimal and OpenField append theirs without another
  // BeginMember, which would put a line break between key and value.
  Writer& Key(std::string_view key) {
    BeginMember();
    buffer_ += '"';
    buffer_.append(key);
    buffer_.append(indented_ ? "\": " : "\":");
    needComma_ = false;
    return *this;
  }
  // The names here need no escapes: quotes and backslashes never occur in them.
  Writer& Text(std::string_view key, std::string_view text) {
    Key(key);
    buffer_ += '"';
    buffer_.append(text);
    buffer_ += '"';
    needComma_ = true;
    return *this;
  }
  Writer& Decimal(std::string_view key, int64_t scaled, int decimals) {
    Key(key);
    AppendDecimal(scaled, decimals);
    needComma_ = true;
    return *this;
  }
  Writer& Integer(std::string_view key, int64_t value) { return Decimal(key, value, 0); }
  Writer& Money(std::string_view key, int64_t cents) { return Decimal(key, cents, 2); }

  // For a value without a key: an array's element or the document itself. Inside an object,
  // OpenField is the one to use.
  Writer& Open(char bracket, Members members = Members::OnLines) {
    BeginMember();
    return OpenBracket(bracket, members);
  }
  Writer& OpenField(std::string_view key, char bracket, Members members = Members::OnLines) {
    Key(key);
    return OpenBracket(bracket, members);
  }
  Writer& Close(char bracket) {
    const bool onOneLine = oneLine_.back();
    oneLine_.pop_back();
    // needComma_ is still false when nothing was written since the opening bracket, so an empty
    // container stays "[]". The pop comes first so that the bracket is indented like the line that
    // opened it.
    if (indented_ && needComma_ && !onOneLine) NewLine();  // a container with members
    buffer_ += bracket;
    needComma_ = true;
    if (buffer_.size() >= kFlushAt) Flush();
    return *this;
  }

 private:
  static constexpr size_t kFlushAt = 1 << 20;

  // Before a member of the open container (or the value at the top).
  void BeginMember() {
    // The comma is written before the next member and not after the last one, so no caller has to
    // know which member is the last.
    if (needComma_) buffer_ += ',';
    if (!indented_ || oneLine_.empty()) return;
    if (!oneLine_.back()) NewLine();
    else if (needComma_) buffer_ += ' ';
  }
  Writer& OpenBracket(char bracket, Members members) {
    buffer_ += bracket;
    // A container inside a one-line container stays on that line too, whatever its own setting.
    oneLine_.push_back(members == Members::OnOneLine || (!oneLine_.empty() && oneLine_.back()));
    needComma_ = false;
    return *this;
  }
  void NewLine() {
    buffer_ += '\n';
    buffer_.append(2 * oneLine_.size(), ' ');
  }

  // scaled / 10^decimals, without trailing zeros: 12340 with 2 decimals is 123.4.
  void AppendDecimal(int64_t scaled, int decimals) {
    if (scaled < 0) {
      buffer_ += '-';
      scaled = -scaled;
    }
    // With 2 decimals, 105 splits into 1 and 5; the 5 is padded to "05", giving 1.05. With 0
    // decimals the fraction is always 0, so the method returns before any padding.
    int64_t divisor = 1;
    for (int i = 0; i < decimals; ++i) divisor *= 10;
    buffer_.append(std::to_string(scaled / divisor));
    int64_t fraction = scaled % divisor;
    if (fraction == 0) return;
    std::string digits = std::to_string(fraction);
    digits.insert(0, static_cast<size_t>(decimals) - digits.size(), '0');
    // The fraction is not zero here, so a digit other than '0' is always found.
    digits.erase(digits.find_last_not_of('0') + 1);
    buffer_ += '.';
    buffer_.append(digits);
  }

  void Flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

  std::ostream& out_;
  const bool indented_;
  std::string buffer_;
  // True once a value has been finished in the open container; the next member then starts with a
  // comma.
  bool needComma_ = false;
  std::vector<bool> oneLine_;  // per open container: its members stand on one line
};

// What a group reports upwards.
struct Totals {
  int64_t amount = 0;
  Fees fees;
  void Add(const Totals& o) {
    amount += o.amount;
    fees.Add(o.fees);
  }
};

// Wider numbers are kept whole, not cut: Padded(7, 3) is "007" and Padded(1234, 3) is "1234".
std::string Padded(int64_t number, size_t width) {
  std::string text = std::to_string(number);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

class Generator {
 public:
  Generator(std::ostream& out, uint64_t seed, SampleLayout layout) : writer_(out, layout), random_(seed) {}

  void Write(int64_t bills) {
    writer_.Open('{').OpenField("info", '{');
    writer_.Text("工程名称", "岚澄大厦")
        .Text("建设单位", "岚澄置业有限公司")
        .Text("编制单位", "样例造价咨询有限公司");
    writer_.Text("清单项目数", std::to_string(bills));
    writer_.Close('}');
    writer_.OpenField("root", '{').Text("kind", "group").Text("name", "岚澄大厦").Text("remark", "");
    writer_.OpenField("children", '[');
    Totals project;
    // Two divisions, and one more for each full 400 bills, up to the eight names there are: 1000
    // bills give 4, and 2400 or more give 8.
    const int64_t divisions =
        std::clamp<int64_t>(bills / 400 + 2, 1, static_cast<int64_t>(kDivisions.size()));
    for (int64_t d = 0; d < divisions && bills > 0; ++d) {
      // The remainder goes to the first divisions, one bill each, so the shares add up to bills
      // exactly: 1001 over 4 gives 251, 250, 250, 250. A single bill leaves the second division
      // with none, and it is skipped.
      const int64_t share = bills / divisions + (d < bills % divisions ? 1 : 0);
      if (share == 0) continue;
      const bool flat = divisions > 1 && d == divisions - 1;  // one division without sub-divisions
      project.Add(WriteDivision(kDivisions[static_cast<size_t>(d)], d % 2 == 0 ? kDecoration : kInstallation,
                                share, flat));
    }
    writer_.Close(']');
    WriteGroupFigures(project);
    writer_.Close('}').Close('}');
    writer_.Raw("\n");
  }

 private:
  Totals WriteDivision(std::string_view name, Trade trade, int64_t bills, bool flat) {
    // WriteBill reads this to choose its shapes, so it must be set before the first bill of the
    // division.
    trade_ = trade;
    writer_.Open('{').Text("kind", "group").Text("name", name).Text("remark", "");
    writer_.OpenField("children", '[');
    Totals totals;
    if (flat) {
      for (int64_t b = 0; b < bills; ++b) totals.Add(WriteBill());
    } else {
      // Capped by the number of bills, so that no sub-division is empty.
      const int64_t parts = std::min<int64_t>(bills, random_.Between(2, 5));
      // The names start at a random one of the trade's five and wrap around: first 3 with four
      // parts takes 3, 4, 0, 1. As parts is at most 5, none repeats within a division.
      const int64_t first = random_.Between(0, 4);
      for (int64_t p = 0; p < parts; ++p) {
        const int64_t share = bills / parts + (p < bills % parts ? 1 : 0);
        const std::string_view partName =
            kSubDivisions[static_cast<size_t>(trade.firstSubDivision + (first + p) % 5)];
        writer_.Open('{').Text("kind", "group").Text("name", partName).Text("remark", "");
        writer_.OpenField("children", '[');
        Totals part;
        for (int64_t b = 0; b < share; ++b) part.Add(WriteBill());
        writer_.Close(']');
        WriteGroupFigures(part);
        writer_.Close('}');
        totals.Add(part);
      }
    }
    writer_.Close(']');
    WriteGroupFigures(totals);
    writer_.Close('}');
    return totals;
  }

  // Called after the children array is closed, since the totals are known only then. This order
  // lets the document stream out without the children being held in memory.
  void WriteGroupFigures(const Totals& totals) {
    writer_.Money("total", totals.amount);
    WriteFees(totals.fees, totals.amount);
  }

  // The fee table of an entry whose total is `sum`.
  void WriteFees(const Fees& fees, int64_t sum) {
    writer_.OpenField("fees", '{')
        .Money("RGF", fees.rgf)
        .Money("ZCF", fees.zcf)
        .Money("FCF", fees.fcf)
        .Money("JXF", fees.jxf)
        .Money("GLF", fees.glf)
        .Money("LRF", fees.lrf)
        .Money("QZF", fees.Qzf())
        .Money("QZF1", fees.qzf1)
        .Money("QZF2", fees.qzf2)
        .Money("FXF", fees.fxf)
        .Money("SJF", fees.sjf)
        .Money("SUM", sum)
        .Money("AZF", sum - fees.zcf)
        .Money("GDF", fees.Qzf())
        .Close('}');
  }

  template <size_t N>
  void WriteFeeLines(const std::array<FeeRate, N>& lines) {
    // Rates are printed in percent: 1850 becomes 18.5 and 10000 becomes 100.
    writer_.OpenField("feeLines", '[');
    for (const FeeRate& line : lines) {
      writer_.Open('{', Members::OnOneLine)
          .Text("feeCode", line.code)
          .Text("feeName", line.name)
          .Text("feeBasis", line.basis);
      writer_.Decimal("rate", line.basisPoints, 2).Close('}');
    }
    writer_.Close(']');
  }

  Totals WriteBill() {
    ++billNumber_;
    const BillShape& shape =
        kBillShapes[static_cast<size_t>(random_.Between(trade_.firstBillShape, trade_.lastBillShape))];
    const int64_t quantity = random_.Between(shape.minQuantity, shape.maxQuantity);  // 1/100
    writer_.Open('{').Text("kind", "bill").Text("key", "QD" + Padded(billNumber_, 6));
    // The last three digits run from 001 to 999 and start again, so bill 1000 gets 001. The key
    // carries the running number itself and does not repeat.
    writer_.Text("code", std::string(shape.code9) + Padded((billNumber_ - 1) % 999 + 1, 3));
    writer_.Text("name", shape.name).Text("unit", shape.unit).Decimal("quantity", quantity, 2);
    WriteFeeLines(kBillFeeLines);

    writer_.OpenField("children", '[');
    Totals lines;
    const int64_t quotas = random_.Between(1, 3);
    for (int64_t q = 0; q < quotas; ++q) {
      const QuotaShape& quota = kQuotaShapes[shape.quotas[static_cast<size_t>(random_.Between(0, 1))]];
      // Turns 1/100 into 1/10000 of a unit: 2500, which is 25 units, becomes 250000.
      lines.Add(WriteQuota(quota, quantity * (kQuantityScale / 100), shape.unit));
    }
    // Two times out of three for shapes that allow it. The other shapes make no draw here, so
    // changing a shape's flag also shifts the draws that follow.
    if (shape.withMainMaterial && random_.Between(0, 2) > 0) lines.Add(WriteMainMaterial(quantity));
    writer_.Close(']');

    // The unit price is rounded first and the amount is worked out from it, as the file shows
    // both. Lines of 10000 cents over a quantity of 3 give a unit price of 3333 and an amount of
    // 9999.
    const int64_t unitPrice = RoundDiv(lines.amount * 100, quantity);  // cents per bill unit
    writer_.Money("unitPrice", unitPrice).Money("amount", RoundDiv(quantity * unitPrice, 100));
    writer_.Close('}');
    Totals bill;
    // The parent adds up the amount as printed above, not the lines' total, so a group's total
    // equals the sum of its entries' amounts.
    bill.amount = RoundDiv(quantity * unitPrice, 100);
    bill.fees = lines.fees;
    return bill;
  }

  // A quota item priced per quota unit; billQuantity in 1/10000 of a bill unit.
  Totals WriteQuota(const QuotaShape& shape, int64_t billQuantity, std::string_view billUnit) {
    // 123.45 bill units come in as 1234500; with divisor 100 that is 12345, printed as 1.2345.
    const int64_t quantity = billQuantity / shape.divisor;  // exact: bill quantities have 2 decimals
    std::string unit =
        shape.divisor == 1 ? std::string(billUnit) : std::to_string(shape.divisor) + std::string(billUnit);
    writer_.Open('{').Text("kind", "quota").Text("code", shape.code).Text("name", shape.name);
    writer_.Text("displayName", std::string(shape.code) + " " + std::string(shape.name));
    writer_.Text("unit", unit).Text("managementFeeBasis", "人工费+机械费");
    writer_.Decimal("quantity", quantity, 4);

    Fees unitFees;
    const int64_t lines = random_.Between(3, 12);
    const int64_t labour = random_.Between(1, 2);
    // There are at least 3 lines and at most 2 of labour, so the bound never goes below zero and
    // at least one line is left for a material.
    const int64_t machines = std::min<int64_t>(random_.Between(0, 3), lines - labour - 1);
    writer_.OpenField("resources", '[');
    for (int64_t i = 0; i < lines; ++i) {
      const ResourceKind& kind = i < labour             ? random_.Pick(kLabour)
                                 : i < lines - machines ? random_.Pick(kMaterials)
                                                        : random_.Pick(kMachines);
      const int64_t price = random_.Between(kind.minPrice, kind.maxPrice);
      const int64_t consumption = random_.Between(kind.minConsumption, kind.maxConsumption);
      // Only machine lines draw a rate, and one in three of them gets 1.2.
      const int64_t rate = kind.kind == 6 ? random_.Pick(std::array<int64_t, 3>{100, 100, 120}) : 100;
      // The divisor undoes the scales of consumption and rate: 10200 cents × 500 (0.5) × 100
      // (1.00) / 100000 is 5100 cents.
      const int64_t sum = RoundDiv(price * consumption * rate, 1000 * 100);
      writer_.Open('{', Members::OnOneLine)
          .Integer("kind", kind.kind)
          .Text("name", kind.name)
          .Text("unit", kind.unit);
      writer_.Money("price", price)
          .Decimal("amount", consumption, 3)
          .Decimal("rate", rate, 2)
          .Money("sum", sum);
      writer_.Close('}');
      // No resource line goes to zcf; that fee comes only from main-material entries.
      if (kind.kind == 1) unitFees.rgf += sum;
      else if (kind.kind == 6) unitFees.jxf += sum;
      else unitFees.fcf += sum;
    }
    writer_.Close(']');
    unitFees.Price();

    const int64_t unitPrice = unitFees.Sum();
    writer_.Money("unitPrice", unitPrice).Money("amount", RoundDiv(quantity * unitPrice, kQuantityScale));
    // These costs and the fee table below are for one quota unit; only the amount is multiplied by
    // the quantity.
    writer_.Money("labourCost", unitFees.rgf).Money("materialCost", unitFees.fcf + unitFees.zcf);
    writer_.Money("machineCost", unitFees.jxf)
        .Money("managementFee", unitFees.glf)
        .Money("profit", unitFees.lrf);
    WriteFees(unitFees, unitPrice);
    WriteFeeLines(kQuotaFeeLines);
    writer_.Close('}');

    Totals totals;
    totals.amount = RoundDiv(quantity * unitPrice, kQuantityScale);
    // The parent needs the fees of the whole quantity, not those of one unit printed above.
    totals.fees.AddScaled(unitFees, quantity);
    return totals;
  }

  // A main-material entry; billQuantity in 1/100.
  Totals WriteMainMaterial(int64_t billQuantity) {
    const MainMaterial& material = random_.Pick(kMainMaterials);
    // Two factors in 1/100 make 1/10000, so the product is brought to 1/1000: 2500 (25 units) at
    // rate 102 gives 25500, which is 25.5.
    const int64_t quantity = RoundDiv(billQuantity * material.rate * 10, 100);  // 1/1000
    const int64_t price = random_.Between(material.minPrice, material.maxPrice);
    const int64_t amount = RoundDiv(quantity * price, 1000);
    writer_.Open('{').Text("kind", "material").Text("code", material.code).Text("name", material.name);
    writer_.Text("unit", material.unit).Decimal("quantity", quantity, 3).Money("unitPrice", price);
    writer_.Money("amount", amount).Money("materialCost", amount).Decimal("rate", material.rate, 2);
    writer_.Money("profit", 0);
    // Unlike a quota's, this table covers the whole amount, not one unit, and has only the two
    // codes that apply.
    writer_.OpenField("fees", '{').Money("ZCF", amount).Money("SUM", amount).Close('}');
    writer_.Close('}');
    Totals totals;
    totals.amount = amount;
    totals.fees.zcf = amount;
    return totals;
  }

  Writer writer_;
  Random random_;
  Trade trade_ = kDecoration;
  int64_t billNumber_ = 0;
};

}  // namespace

// A negative count is taken as zero, which still gives a complete document with an empty children
// array. The generator is a temporary, so its writer flushes the rest to out before this returns.
void WriteSampleEstimate(std::ostream& out, int64_t bills, uint64_t seed, SampleLayout layout) {
  Generator(out, seed, layout).Write(std::max<int64_t>(bills, 0));
}

}  // namespace vexil::estimate
