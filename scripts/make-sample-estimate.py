#!/usr/bin/env python3
"""Writes examples/sample-estimate.json, the bundled estimate of 岚澄大厦.

The bill items, quota items and resource lines are listed below; every figure above them is
priced here the way an estimating application prices a bill of quantities, in exact decimals
rounded half up to cents:

  resource line   sum = price x amount x rate (amount: consumption per quota unit)
  quota item      per quota unit: RGF, FCF, JXF = sums of its labour, material, machine lines;
                  GLF = (RGF+JXF) x 18.5 %, LRF = (RGF+JXF) x 14 %;
                  direct = RGF+ZCF+FCF+JXF+GLF+LRF; QZF1 = direct x 1.5 %, QZF2 = direct x 2.2 %,
                  FXF = direct x 0.5 %, SJF = (direct+QZF) x 3.54 %; unit price = SUM of them all;
                  amount = quantity x unit price
  material entry  quantity = bill quantity x rate (consumption per bill unit);
                  amount = quantity x unit price
  bill item       unit price = (sum of its lines' amounts) / quantity; amount = quantity x unit price
  group           total = sum of its bill items' amounts; each fee = sum over its quota items of
                  quantity x unit fee, plus its main materials for ZCF; SUM = total,
                  AZF = total - ZCF, GDF = QZF

Run it from the repository root: python3 scripts/make-sample-estimate.py
"""

import json
import pathlib
from decimal import ROUND_HALF_UP, Decimal as D

CENT = D("0.01")
RATES = {"GLF": D("18.5"), "LRF": D("14"), "QZF1": D("1.5"), "QZF2": D("2.2"), "FXF": D("0.5"), "SJF": D("3.54")}
FEE_CODES = ["RGF", "ZCF", "FCF", "JXF", "GLF", "LRF", "QZF", "QZF1", "QZF2", "FXF", "SJF", "SUM", "AZF", "GDF"]

BILL_FEE_LINES = [
    ("RGF", "人工费", "分部分项人工费", D("100")),
    ("CLF", "材料费", "分部分项材料费", D("100")),
    ("JXF", "机械费", "分部分项机械费", D("100")),
    ("GLF", "管理费", "人工费+机械费", RATES["GLF"]),
    ("LRF", "利润费", "人工费+机械费", RATES["LRF"]),
    ("QZF1", "强制性费用", "分部分项合计", RATES["QZF1"]),
    ("QZF2", "社会保险费", "分部分项合计", RATES["QZF2"]),
    ("FXF", "风险费", "分部分项合计", RATES["FXF"]),
    ("SJF", "堤防费及税金", "分部分项合计+强制性费用", RATES["SJF"]),
]
QUOTA_FEE_LINES = [
    ("RGF", "人工费", "RGF", D("100")),
    ("CLF", "材料费", "ZCF+FCF", D("100")),
    ("JXF", "机械费", "JXF", D("100")),
    ("GLF", "管理费", "RGF+JXF", RATES["GLF"]),
    ("LRF", "利润费", "RGF+JXF", RATES["LRF"]),
    ("QZF", "强制性费用", "RGF+FCF+JXF+GLF+LRF", RATES["QZF1"] + RATES["QZF2"]),
    ("SJF", "堤防费及税金", "RGF+FCF+JXF+GLF+LRF+QZF", RATES["SJF"]),
]

# Resource lines: (kind, name, unit, price, consumption per quota unit[, rate]).
# Kind 1 labour, 6 machine, anything else material (2 materials, 4 turnover stock, 5 other).
L = 1
M = 2
O = 5
J = 6

# Quota items: code -> (name, unit divisor, resource lines).
QUOTAS = {
    "A9-1": ("水泥砂浆找平层 混凝土或硬基层上 20mm", 100, [
        (L, "技工", "工日", "135", "3.42"), (L, "普工", "工日", "92", "4.87"),
        (M, "水泥砂浆 1:3", "m3", "268.50", "2.02"), (M, "水", "m3", "4.38", "0.6"),
        (J, "灰浆搅拌机 200L", "台班", "215.26", "0.34")]),
    "A9-83": ("陶瓷地砖楼地面 周长2400mm以内 水泥砂浆粘贴", 100, [
        (L, "技工", "工日", "135", "11.36"), (L, "普工", "工日", "92", "6.12"),
        (M, "水泥砂浆 1:2.5", "m3", "292.40", "1.01"), (M, "白水泥", "kg", "0.62", "10.3"),
        (M, "棉纱头", "kg", "11.80", "1"), (M, "锯木屑", "m3", "9.50", "0.6"), (M, "水", "m3", "4.38", "2.6"),
        (J, "灰浆搅拌机 200L", "台班", "215.26", "0.17"), (J, "石料切割机", "台班", "41.87", "1.26")]),
    "A9-30": ("花岗岩楼地面 水泥砂浆粘贴", 100, [
        (L, "综合工日", "工日", "102", "19.85"),
        (M, "水泥砂浆 1:3", "m3", "268.50", "3.03"), (M, "素水泥浆", "m3", "518.20", "0.1"),
        (M, "白水泥", "kg", "0.62", "10"), (M, "石料切割锯片", "片", "32.60", "0.35"), (M, "水", "m3", "4.38", "2.6"),
        (J, "灰浆搅拌机 200L", "台班", "215.26", "0.52"), (J, "石料切割机", "台班", "41.87", "1.6")]),
    "A9-120": ("陶瓷地砖踢脚线 水泥砂浆粘贴", 100, [
        (L, "技工", "工日", "135", "4.21"), (L, "普工", "工日", "92", "1.76"),
        (M, "水泥砂浆 1:2", "m3", "318.70", "0.19"), (M, "白水泥", "kg", "0.62", "1.6"), (M, "水", "m3", "4.38", "0.4"),
        (J, "石料切割机", "台班", "41.87", "0.42")]),
    "A10-1": ("墙面抹水泥砂浆 砖墙 (14+6)mm", 100, [
        (L, "技工", "工日", "135", "7.68"), (L, "普工", "工日", "92", "5.86"),
        (M, "水泥砂浆 1:3", "m3", "268.50", "1.62"), (M, "水泥砂浆 1:2.5", "m3", "292.40", "0.69"),
        (M, "水", "m3", "4.38", "0.7"), (J, "灰浆搅拌机 200L", "台班", "215.26", "0.39")]),
    "A10-8": ("墙面抹混合砂浆 砖墙 (15+5)mm", 100, [
        (L, "综合工日", "工日", "102", "13.02"),
        (M, "混合砂浆 1:1:6", "m3", "246.30", "1.73"), (M, "混合砂浆 1:0.3:3", "m3", "283.90", "0.58"),
        (M, "水", "m3", "4.38", "0.69"), (J, "灰浆搅拌机 200L", "台班", "215.26", "0.39")]),
    "A10-51": ("墙面镶贴面砖 水泥砂浆粘贴 周长1200mm以内", 100, [
        (L, "技工", "工日", "135", "28.64"), (L, "普工", "工日", "92", "9.75"),
        (M, "水泥砂浆 1:2", "m3", "318.70", "0.82"), (M, "白水泥", "kg", "0.62", "15"),
        (M, "YJ-III 粘结剂", "kg", "4.35", "42.1"), (M, "棉纱头", "kg", "11.80", "1"),
        (O, "其他材料费", "元", "1", "18.6"),
        (J, "灰浆搅拌机 200L", "台班", "215.26", "0.14"), (J, "石料切割机", "台班", "41.87", "1.35")]),
    "A11-22": ("装配式U型轻钢天棚龙骨 不上人型 面层规格600×600mm 平面", 100, [
        (L, "技工", "工日", "135", "12.45"), (L, "普工", "工日", "92", "3.11"),
        (M, "轻钢龙骨 不上人型 (平面)", "m2", "21.60", "101.5"), (M, "吊筋 Φ8", "kg", "4.15", "32.8"),
        (M, "膨胀螺栓 M8", "套", "0.56", "130"), (M, "射钉", "个", "0.12", "155"),
        (J, "交流弧焊机 32kV·A", "台班", "98.46", "0.12"), (J, "电锤 520W", "台班", "8.32", "1.24")]),
    "A11-86": ("纸面石膏板天棚面层 安装在U型轻钢龙骨上", 100, [
        (L, "技工", "工日", "135", "8.72"), (L, "普工", "工日", "92", "2.18"),
        (M, "自攻螺钉", "个", "0.03", "3450"), (M, "嵌缝膏", "kg", "3.60", "38"), (M, "接缝纸带", "m", "0.28", "158"),
        (J, "电动空气压缩机 0.6m3/min", "台班", "39.72", "0.3")]),
    "A14-199": ("抹灰面乳胶漆 天棚 二遍", 100, [
        (L, "技工", "工日", "135", "6.54"), (L, "普工", "工日", "92", "1.64"),
        (M, "乳胶漆", "kg", "18.60", "28.62"), (M, "成品腻子粉", "kg", "1.25", "204"),
        (M, "砂纸", "张", "0.48", "20"), (O, "其他材料费", "元", "1", "12.4")]),
    "C2-264": ("成套配电箱安装 悬挂嵌入式 半周长1.5m以内", 1, [
        (L, "综合工日", "工日", "116", "2.24"),
        (M, "铜接线端子 DT-16", "个", "3.62", "6.09"), (M, "塑料软管 De20", "m", "1.85", "1.2"),
        (M, "电力复合脂", "kg", "21.60", "0.04"), (M, "镀锌扁钢 -40×4", "kg", "4.86", "1.5"),
        (J, "交流弧焊机 32kV·A", "台班", "98.46", "0.1"), (J, "载重汽车 5t", "台班", "487.20", "0.02"),
        (J, "汽车式起重机 8t", "台班", "728.19", "0.02", "1.2")]),
    "C2-641": ("铜芯电力电缆敷设 电缆(截面35mm2以下)", 100, [
        (L, "综合工日", "工日", "116", "9.64"),
        (M, "镀锌电缆卡子 3×35", "套", "1.86", "40.04"), (M, "标志牌", "个", "0.85", "6"),
        (M, "镀锌铁丝 8#", "kg", "6.10", "0.94"), (M, "电缆吊挂", "套", "3.20", "6.5"),
        (J, "载重汽车 5t", "台班", "487.20", "0.07"), (J, "汽车式起重机 8t", "台班", "728.19", "0.07"),
        (J, "电动卷扬机 单筒慢速 30kN", "台班", "168.35", "0.2")]),
    "C2-688": ("户内干包式电力电缆终端头制作安装 截面35mm2以下", 1, [
        (L, "综合工日", "工日", "116", "0.95"),
        (M, "铜接线端子 DT-35", "个", "6.82", "5.08"), (M, "聚氯乙烯粘胶带", "卷", "2.60", "1.2"),
        (M, "焊锡", "kg", "86.40", "0.08"), (M, "汽油 90#", "kg", "8.60", "0.2")]),
    "C2-1123": ("砖、混凝土结构暗配 焊接钢管 公称直径20mm以内", 100, [
        (L, "技工", "工日", "155", "4.36"), (L, "普工", "工日", "92", "1.85"),
        (M, "镀锌锁紧螺母 3×3/4", "个", "0.54", "15.45"), (M, "塑料护口 15~20mm", "个", "0.12", "15.45"),
        (M, "镀锌铁丝 13#~17#", "kg", "6.40", "0.25"), (M, "钢锯条", "根", "0.62", "3"),
        (J, "交流弧焊机 32kV·A", "台班", "98.46", "0.21"), (J, "钢材电动煨弯机 Φ500以内", "台班", "31.86", "0.12")]),
    "C2-1192": ("管内穿线 照明线路 导线截面 铜芯2.5mm2以内", 100, [
        (L, "综合工日", "工日", "116", "2.29"),
        (M, "焊锡", "kg", "86.40", "0.2"), (M, "焊锡膏", "kg", "42.30", "0.01"),
        (M, "钢丝 Φ1.6", "kg", "7.20", "0.09"), (M, "棉纱头", "kg", "11.80", "0.2")]),
    "C2-1465": ("吸顶式荧光灯安装 单管", 10, [
        (L, "综合工日", "工日", "116", "1.62"),
        (M, "塑料胀管 M6~8", "个", "0.08", "62.4"), (M, "木螺钉 M4×65", "个", "0.09", "63.4"),
        (M, "铜芯塑料绝缘线 BV-2.5", "m", "1.62", "7.12"), (M, "冲击钻头 Φ8", "个", "4.20", "0.43")]),
    "C2-1632": ("扳式暗开关安装 单控 单联", 10, [
        (L, "综合工日", "工日", "116", "0.85"),
        (M, "铜芯塑料绝缘线 BV-2.5", "m", "1.62", "3.05"), (M, "木螺钉 M2~4×6~65", "个", "0.06", "20.8"),
        (M, "接线盒 86型", "个", "1.35", "10.2")]),
    "C2-1650": ("单相暗插座安装 15A 5孔", 10, [
        (L, "综合工日", "工日", "116", "1.13"),
        (M, "铜芯塑料绝缘线 BV-2.5", "m", "1.62", "4.58"), (M, "木螺钉 M2~4×6~65", "个", "0.06", "20.8"),
        (M, "接线盒 86型", "个", "1.35", "10.2")]),
    "C2-1798": ("一般铁构件 制作", 1, [
        (L, "技工", "工日", "155", "8.62"), (L, "普工", "工日", "92", "4.48"),
        (M, "型钢", "t", "4210", "1.05"), (M, "电焊条 J422 Φ3.2", "kg", "7.25", "24.5"),
        (M, "氧气", "m3", "5.60", "6.8"), (M, "乙炔气", "kg", "26.80", "2.5"), (M, "防锈漆", "kg", "15.20", "11.6"),
        (J, "交流弧焊机 32kV·A", "台班", "98.46", "3.86"), (J, "台式钻床 Φ25", "台班", "9.68", "1.2"),
        (J, "型钢剪断机 500mm", "台班", "186.52", "0.22")]),
    "C8-121": ("室内给水塑料管(热熔连接) 公称外径25mm以内", 10, [
        (L, "技工", "工日", "155", "0.68"), (L, "普工", "工日", "92", "0.54"),
        (M, "给水室内塑料管件 De25", "个", "1.86", "15.2"), (M, "铁砂布", "张", "1.02", "0.5"),
        (M, "电", "kW·h", "0.86", "1.5"), (J, "热熔焊接机 SH-63", "台班", "18.60", "0.26")]),
    "C8-150": ("室内排水塑料管(粘接) 公称外径110mm以内", 10, [
        (L, "技工", "工日", "155", "1.12"), (L, "普工", "工日", "92", "0.86"),
        (M, "排水塑料管件 De110", "个", "12.60", "10.56"), (M, "聚氯乙烯热熔密封胶", "kg", "22.50", "0.21"),
        (M, "膨胀螺栓 M12", "套", "1.28", "4.1"), (O, "其他材料费", "元", "1", "6.4")]),
    "C8-241": ("螺纹阀门安装 公称直径25mm以内", 1, [
        (L, "综合工日", "工日", "116", "0.17"),
        (M, "聚四氟乙烯生料带", "m", "0.36", "1.24"), (M, "机油", "kg", "9.80", "0.01"),
        (M, "钢锯条", "根", "0.62", "0.04")]),
    "C8-380": ("坐式大便器安装 连体水箱", 10, [
        (L, "技工", "工日", "155", "3.12"), (L, "普工", "工日", "92", "1.34"),
        (M, "角型阀(带铜活) DN15", "个", "18.50", "10.1"), (M, "金属软管 DN15×500", "根", "12.80", "10.1"),
        (M, "膨胀螺栓 M6", "套", "0.42", "41.2"), (M, "密封膏", "kg", "16.20", "0.6")]),
    "C8-365": ("洗脸盆安装 台下式 冷热水", 10, [
        (L, "技工", "工日", "155", "3.86"), (L, "普工", "工日", "92", "1.52"),
        (M, "角型阀(带铜活) DN15", "个", "18.50", "20.2"), (M, "金属软管 DN15×500", "根", "12.80", "20.2"),
        (M, "排水栓(带链堵) DN32", "套", "14.60", "10.1"), (M, "存水弯 塑料 DN32", "个", "6.80", "10.05")]),
    "C9-84": ("水喷淋镀锌钢管(沟槽连接) 公称直径100mm以内", 10, [
        (L, "技工", "工日", "155", "1.72"), (L, "普工", "工日", "92", "0.96"),
        (M, "沟槽管件 DN100", "个", "38.60", "1.8"), (M, "橡胶密封圈 DN100", "个", "4.20", "2.1"),
        (M, "润滑剂", "kg", "16.80", "0.05"),
        (J, "滚槽机", "台班", "28.40", "0.24"), (J, "砂轮切割机 Φ400", "台班", "24.36", "0.12"),
        (J, "电动试压泵 3MPa", "台班", "22.84", "0.02")]),
    "C9-112": ("水喷淋(雾)喷头安装 有吊顶 公称直径15mm以内", 10, [
        (L, "综合工日", "工日", "116", "1.84"),
        (M, "聚四氟乙烯生料带", "m", "0.36", "4.12"), (M, "镀锌丝堵 DN15", "个", "0.86", "10.1"),
        (M, "喷头装饰盘", "个", "2.40", "10.1")]),
    "A4-1": ("混凝土散水 面层一次抹光 厚60mm", 100, [
        (L, "技工", "工日", "135", "6.48"), (L, "普工", "工日", "92", "9.62"),
        (M, "预拌混凝土 C20", "m3", "412", "6.12"), (M, "水泥砂浆 1:1", "m3", "368.40", "0.51"),
        (M, "沥青砂浆", "m3", "1265", "0.04"), (M, "水", "m3", "4.38", "3.8"),
        (J, "混凝土振捣器 平板式", "台班", "14.46", "0.51"), (J, "灰浆搅拌机 200L", "台班", "215.26", "0.09")]),
    "A4-3": ("混凝土垫层", 10, [
        (L, "综合工日", "工日", "102", "6.35"),
        (M, "预拌混凝土 C15", "m3", "398", "10.1"), (M, "塑料薄膜", "m2", "0.86", "47.7"),
        (M, "水", "m3", "4.38", "3.95"), (J, "混凝土振捣器 平板式", "台班", "14.46", "0.79")]),
}

# Main materials: code -> (name, unit, unit price).
MATERIALS = {
    "ZC09-0101": ("陶瓷地砖 600×600", "m2", "86.50"),
    "ZC09-0118": ("陶瓷踢脚砖 600×120", "m", "18.60"),
    "ZC09-0205": ("花岗岩板 芝麻灰 20mm", "m2", "168"),
    "ZC10-0302": ("釉面砖 300×600", "m2", "62.40"),
    "ZC11-0410": ("纸面石膏板 9.5mm", "m2", "21.80"),
    "ZC02-0507": ("照明配电箱 AL1 (600×400×180)", "台", "2180"),
    "ZC02-0612": ("电力电缆 YJV-4×25+1×16", "m", "118.60"),
    "ZC02-0633": ("焊接钢管 SC20", "m", "9.85"),
    "ZC02-0681": ("铜芯聚氯乙烯绝缘线 BV-2.5", "m", "2.36"),
    "ZC02-0722": ("LED平板灯 600×600 36W", "套", "186"),
    "ZC02-0751": ("单联单控开关 86型", "个", "12.80"),
    "ZC02-0758": ("五孔插座 10A 86型", "个", "15.60"),
    "ZC08-0121": ("PP-R给水管 De25 S4", "m", "8.65"),
    "ZC08-0150": ("UPVC排水管 De110", "m", "31.40"),
    "ZC08-0241": ("铜截止阀 J11W-16T DN25", "个", "58.60"),
    "ZC08-0380": ("连体坐便器", "套", "1260"),
    "ZC08-0365": ("台下式洗脸盆", "套", "468"),
    "ZC09-0084": ("内外壁热镀锌钢管 DN100", "m", "96.80"),
    "ZC09-0112": ("玻璃球闭式喷头 ZSTX-15 68℃", "个", "16.50"),
}

# Bill items: (code, name, unit, quantity, [quota items], [(material code, consumption per bill unit)]).
DIVISIONS = [
    ("装饰工程", "精装修部分", [
        ("楼地面工程", "", [
            ("011102003001", "块料楼地面", "m2", "856.40", ["A9-1", "A9-83"], [("ZC09-0101", "1.025")]),
            ("011102001001", "石材楼地面", "m2", "120.00", ["A9-1", "A9-30"], [("ZC09-0205", "1.02")]),
            ("011105003001", "块料踢脚线", "m", "215.60", ["A9-120"], [("ZC09-0118", "1.02")]),
        ]),
        ("墙柱面工程", "", [
            ("011201001001", "墙面一般抹灰", "m2", "1580.00", ["A10-8"], []),
            ("011204003001", "块料墙面", "m2", "642.30", ["A10-1", "A10-51"], [("ZC10-0302", "1.035")]),
        ]),
        ("天棚工程", "", [
            ("011302001001", "吊顶天棚", "m2", "735.20", ["A11-22", "A11-86"], [("ZC11-0410", "1.05")]),
            ("011406001001", "抹灰面油漆", "m2", "735.20", ["A14-199"], []),
        ]),
    ]),
    ("安装工程", "电气、给排水及消防", [
        ("电气设备安装工程", "", [
            ("030404017001", "配电箱", "台", "6", ["C2-264"], [("ZC02-0507", "1")]),
            ("030408001001", "电力电缆", "m", "386.50", ["C2-641", ("C2-688", "12", "个")], [("ZC02-0612", "1.01")]),
            ("030411001001", "配管", "m", "1250.00", ["C2-1123"], [("ZC02-0633", "1.03")]),
            ("030411004001", "配线", "m", "3680.00", ["C2-1192"], [("ZC02-0681", "1.16")]),
            ("030412005001", "荧光灯", "套", "148", ["C2-1465"], [("ZC02-0722", "1.01")]),
            ("030404034001", "照明开关", "个", "96", ["C2-1632"], [("ZC02-0751", "1.02")]),
            ("030404035001", "插座", "个", "132", ["C2-1650"], [("ZC02-0758", "1.02")]),
            ("030413001001", "铁构件", "t", "0.856", ["C2-1798"], []),
        ]),
        ("给排水工程", "", [
            ("031001006001", "塑料管", "m", "420.80", ["C8-121"], [("ZC08-0121", "1.016")]),
            ("031001006002", "塑料管", "m", "268.40", ["C8-150"], [("ZC08-0150", "0.952")]),
            ("031003001001", "螺纹阀门", "个", "36", ["C8-241"], [("ZC08-0241", "1.01")]),
            ("031004006001", "大便器", "套", "24", ["C8-380"], [("ZC08-0380", "1.01")]),
            ("031004003001", "洗脸盆", "套", "24", ["C8-365"], [("ZC08-0365", "1.01")]),
        ]),
        ("消防工程", "", [
            ("030901001001", "水喷淋钢管", "m", "560.00", ["C9-84"], [("ZC09-0084", "1.02")]),
            ("030901003001", "水喷淋(雾)喷头", "个", "210", ["C9-112"], [("ZC09-0112", "1.01")]),
        ]),
    ]),
    ("室外附属工程", "无分部", [
        ("010507001001", "散水、坡道", "m2", "86.50", ["A4-1"], []),
        ("010501001001", "垫层", "m3", "12.60", ["A4-3"], []),
    ]),
]


def cents(x):
    return x.quantize(CENT, rounding=ROUND_HALF_UP)


def percent(base, rate):
    return cents(base * rate / 100)


def number(x):
    """A JSON number without trailing zeros: 12.50 becomes 12.5, 3.00 becomes 3."""
    x = x.normalize()
    return int(x) if x == x.to_integral_value() else float(str(x))


def fee_lines(lines):
    return [{"feeCode": c, "feeName": n, "feeBasis": b, "rate": number(r)} for c, n, b, r in lines]


def fee_table(f):
    return {code: number(f.get(code, D(0))) for code in FEE_CODES}


def unit_fees(resources):
    f = {"RGF": D(0), "ZCF": D(0), "FCF": D(0), "JXF": D(0)}
    lines = []
    for kind, name, unit, price, amount, *rate in resources:
        price, amount, rate = D(price), D(amount), D(rate[0] if rate else "1")
        total = cents(price * amount * rate)
        f["RGF" if kind == L else "JXF" if kind == J else "FCF"] += total
        lines.append({"kind": kind, "name": name, "unit": unit, "price": number(price), "amount": number(amount),
                      "rate": number(rate), "sum": number(total)})
    f["GLF"] = percent(f["RGF"] + f["JXF"], RATES["GLF"])
    f["LRF"] = percent(f["RGF"] + f["JXF"], RATES["LRF"])
    direct = f["RGF"] + f["ZCF"] + f["FCF"] + f["JXF"] + f["GLF"] + f["LRF"]
    f["QZF1"] = percent(direct, RATES["QZF1"])
    f["QZF2"] = percent(direct, RATES["QZF2"])
    f["QZF"] = f["QZF1"] + f["QZF2"]
    f["FXF"] = percent(direct, RATES["FXF"])
    f["SJF"] = percent(direct + f["QZF"], RATES["SJF"])
    f["SUM"] = direct + f["QZF"] + f["FXF"] + f["SJF"]
    f["AZF"] = f["SUM"] - f["ZCF"]
    f["GDF"] = f["QZF"]
    return f, lines


def quota_entry(quota, bill_quantity, bill_unit, group_fees):
    """quota: a code, measured as the bill item is; or (code, quantity, unit) measured apart."""
    if isinstance(quota, tuple):
        code, quantity, unit = quota[0], D(quota[1]), quota[2]
        name, _, resources = QUOTAS[code]
    else:
        code = quota
        name, divisor, resources = QUOTAS[code]
        unit = bill_unit if divisor == 1 else f"{divisor}{bill_unit}"
        quantity = bill_quantity / divisor
    f, lines = unit_fees(resources)
    amount = cents(quantity * f["SUM"])
    for fee in ("RGF", "ZCF", "FCF", "JXF", "GLF", "LRF", "QZF1", "QZF2", "FXF", "SJF"):
        group_fees[fee] = group_fees.get(fee, D(0)) + cents(quantity * f[fee])
    entry = {
        "kind": "quota", "code": code, "name": name, "displayName": f"{code} {name}", "unit": unit,
        "managementFeeBasis": "人工费+机械费", "quantity": number(quantity), "unitPrice": number(f["SUM"]),
        "amount": number(amount), "labourCost": number(f["RGF"]), "materialCost": number(f["FCF"] + f["ZCF"]),
        "machineCost": number(f["JXF"]), "managementFee": number(f["GLF"]), "profit": number(f["LRF"]),
        "fees": fee_table(f), "feeLines": fee_lines(QUOTA_FEE_LINES), "resources": lines,
    }
    return entry, amount


def material_entry(code, rate, bill_quantity, group_fees):
    name, unit, price = MATERIALS[code]
    rate, price = D(rate), D(price)
    quantity = (bill_quantity * rate).quantize(D("0.001"), rounding=ROUND_HALF_UP)
    amount = cents(quantity * price)
    group_fees["ZCF"] = group_fees.get("ZCF", D(0)) + amount
    entry = {
        "kind": "material", "code": code, "name": name, "unit": unit, "quantity": number(quantity),
        "unitPrice": number(price), "amount": number(amount), "materialCost": number(amount),
        "rate": number(rate), "profit": 0, "fees": {"ZCF": number(amount), "SUM": number(amount)},
    }
    return entry, amount


def bill_entry(serial, bill, group_fees):
    code, name, unit, quantity, quotas, materials = bill
    quantity = D(quantity)
    children, lines_total = [], D(0)
    for quota in quotas:
        entry, amount = quota_entry(quota, quantity, unit, group_fees)
        children.append(entry)
        lines_total += amount
    for material, rate in materials:
        entry, amount = material_entry(material, rate, quantity, group_fees)
        children.append(entry)
        lines_total += amount
    unit_price = cents(lines_total / quantity)
    amount = cents(quantity * unit_price)
    return {
        "kind": "bill", "key": f"QD{serial:03d}", "code": code, "name": name, "unit": unit,
        "quantity": number(quantity), "unitPrice": number(unit_price), "amount": number(amount),
        "feeLines": fee_lines(BILL_FEE_LINES), "children": children,
    }, amount


def group_entry(name, remark, children, total, fees):
    fees = dict(fees)
    fees["QZF"] = fees.get("QZF1", D(0)) + fees.get("QZF2", D(0))
    fees["SUM"] = total
    fees["AZF"] = total - fees.get("ZCF", D(0))
    fees["GDF"] = fees["QZF"]
    return {"kind": "group", "name": name, "remark": remark, "total": number(total), "fees": fee_table(fees),
            "children": children}


def add_fees(into, fees):
    for code, value in fees.items():
        into[code] = into.get(code, D(0)) + value


def main():
    serial = 0
    divisions, project_total, project_fees = [], D(0), {}
    for name, remark, parts in DIVISIONS:
        children, division_total, division_fees = [], D(0), {}
        flat = len(parts[0]) == 6  # bill items straight below the division
        groups = [(None, None, parts)] if flat else parts
        for part_name, part_remark, bills in groups:
            entries, part_total, part_fees = [], D(0), {}
            for bill in bills:
                serial += 1
                entry, amount = bill_entry(serial, bill, part_fees)
                entries.append(entry)
                part_total += amount
            if flat:
                children = entries
            else:
                children.append(group_entry(part_name, part_remark, entries, part_total, part_fees))
            division_total += part_total
            add_fees(division_fees, part_fees)
        divisions.append(group_entry(name, remark, children, division_total, division_fees))
        project_total += division_total
        add_fees(project_fees, division_fees)
    estimate = {
        "info": {
            "工程名称": "岚澄大厦", "建设单位": "岚澄置业有限公司", "施工单位": "岚澄建设集团有限公司",
            "编制单位": "岚澄工程造价咨询有限公司", "编制人": "林晓岚", "编制日期": "2026-11-18",
            "工程地点": "岚澄市滨江新区", "计价依据": "建设工程工程量清单计价规范",
        },
        "root": group_entry("岚澄大厦", "", divisions, project_total, project_fees),
    }
    path = pathlib.Path(__file__).resolve().parent.parent / "examples" / "sample-estimate.json"
    path.parent.mkdir(exist_ok=True)
    path.write_text(json.dumps(estimate, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
    print(f"{path}: {serial} bill items, total {project_total}")


if __name__ == "__main__":
    main()
