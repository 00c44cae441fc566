#!/usr/bin/env python3
"""Writes a VBScript host from an estimate file: the classes of host_classes.vbs beside this
script, which play the host's project model (ProjectDoc, ProjectInfo, BillGroup, BillItem,
QuotaItem, MaterialEntry, ResourceItem, DetailList, DetailLine and Fees as a
Scripting.Dictionary with text keys), and the code that builds the estimate's tree from them, so
the same estimate feeds `vexil export` on Linux and vexil.dll under a Windows script host.

    host_from_estimate.py ESTIMATE OUT.vbs [--select KEY ...]
    host_from_estimate.py ESTIMATE OUT.js [--select KEY ...]

OUT.js is the same host in JScript (Wine's cscript runs a .js file as JScript): objects whose
data members are plain properties, not functions, and every text an escaped literal; it
defines the same HostProject() and HostSelection().

Writes OUT.vbs (ASCII) and, beside it, OUT.txt: every text that is not plain ASCII, as UTF-16
(little-endian, no byte order mark). Wine's VBScript reads scripts in the ANSI code page and has
no ChrW, so such texts cannot stand in the script; the script reads the file as Unicode and
cuts its texts out of it by position. Numbers are written so that VBScript computes exactly the
double the estimate reader reads: an integer literal where the value is an integer below 2^53,
else the value's binary fraction (M / 2 ^ E), which VBScript divides exactly.

The script defines, for a driver appended after it (its first statement is Option Explicit):
    HostProject()    the project document (a new tree each call)
    HostSelection()  the chosen bill items of --select in the tree HostProject built last, in
                     that order, in a Scripting.Dictionary keyed by their Key (the collection a
                     host hands to Init)

The estimate is read as estimate/estimate.h describes it: kinds by name or number (other numbers
give an entry that has only a name), missing numbers 0, missing texts "", null as missing, a
bill's childCount as given or else the number of its quota and material children.
"""

import argparse
import json
import math
import os
import sys

KINDS = {"group": 0, "bill": 1, "quota": 2, "material": 3}

FUNCTIONS = r"""
Dim hostTexts_
hostTexts_ = Empty

' The texts the script cannot hold: characters offset.. of the UTF-16 file beside it.
Function HostText(offset, length)
  If IsEmpty(hostTexts_) Then
    Dim fso, folder, stream
    Set fso = CreateObject("Scripting.FileSystemObject")
    folder = fso.GetParentFolderName(WScript.ScriptFullName)
    Set stream = fso.OpenTextFile(fso.BuildPath(folder, "%(texts)s"), 1, False, -1)
    If stream.AtEndOfStream Then hostTexts_ = "" Else hostTexts_ = stream.ReadAll()
    stream.Close
    If Len(hostTexts_) <> %(texts_length)d Then Err.Raise 5, "HostText", "%(texts)s holds " & Len(hostTexts_) & " characters, not %(texts_length)d"
  End If
  HostText = Mid(hostTexts_, offset, length)
End Function

Function NewFees()
  Set NewFees = CreateObject("Scripting.Dictionary")
End Function

Function NewGroup(kind, name, remark, total, fees)
  Dim e
  Set e = New HostBillGroup
  e.Kind = kind : e.Name = name : e.Remark = remark : e.Total = total
  Set e.Fees = fees
  Set e.Children = New HostList
  Set NewGroup = e
End Function

Function NewBill(key, code, name, unit, quantity, unitPrice, amount, childCount)
  Dim e
  Set e = New HostBillItem
  e.Kind = CLng(1) : e.Key = key : e.Code = code : e.Name = name : e.Unit = unit
  e.Quantity = quantity : e.UnitPrice = unitPrice : e.Amount = amount : e.ChildCount = childCount
  Set e.FeeLines = New HostList
  Set e.Children = New HostList
  Set NewBill = e
End Function

Function NewQuota(code, name, displayName, unit, basis, quantity, unitPrice, amount, labour, material, machine, management, profit, fees)
  Dim e
  Set e = New HostQuotaItem
  e.Kind = CLng(2) : e.Code = code : e.Name = name : e.DisplayName = displayName : e.Unit = unit
  e.ManagementFeeBasis = basis : e.Quantity = quantity : e.UnitPrice = unitPrice : e.Amount = amount
  e.LabourCost = labour : e.MaterialCost = material : e.MachineCost = machine
  e.ManagementFee = management : e.Profit = profit
  Set e.Fees = fees
  Set e.FeeLines = New HostList
  Set e.Resources = New HostList
  Set NewQuota = e
End Function

Function NewMaterial(code, name, unit, quantity, unitPrice, amount, materialCost, rate, profit, fees)
  Dim e
  Set e = New HostMaterialEntry
  e.Kind = CLng(3) : e.Code = code : e.Name = name : e.Unit = unit : e.Quantity = quantity
  e.UnitPrice = unitPrice : e.Amount = amount : e.MaterialCost = materialCost : e.Rate = rate
  e.Profit = profit : e.RecalculateCalls = 0
  Set e.Fees = fees
  Set NewMaterial = e
End Function

Function NewOther(kind, name)
  Dim e
  Set e = New HostOtherEntry
  e.Kind = kind : e.Name = name
  Set NewOther = e
End Function

Function NewResource(kind, name, unit, price, amount, rate, sum)
  Dim e
  Set e = New HostResourceItem
  e.Kind = kind : e.Name = name : e.Unit = unit : e.Price = price : e.Amount = amount
  e.Rate = rate : e.Sum = sum
  Set NewResource = e
End Function

Function NewFeeLine(code, name, basis, rate)
  Dim e
  Set e = New HostDetailLine
  e.FeeCode = code : e.FeeName = name : e.FeeBasis = basis : e.Rate = rate
  Set NewFeeLine = e
End Function
"""


def host_classes():
    """The shared host classes; the file begins the script (its Option Explicit first)."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "host_classes.vbs"), encoding="ascii") as f:
        return f.read()


class EstimateError(Exception):
    pass


def entry_kind(entry):
    """The kind number of an entry of the estimate (its name or its integer), for both writers."""
    if not isinstance(entry, dict):
        raise EstimateError(f"expected an entry, found {json.dumps(entry)[:40]}")
    kind = entry.get("kind")
    if isinstance(kind, str):
        if kind not in KINDS:
            raise EstimateError(f'unknown kind "{kind}"')
        return KINDS[kind]
    return Writer.integer(kind, "kind")


class Writer:
    """The statements that build the tree, and the UTF-16 texts they refer to."""

    def __init__(self):
        self.lines = []
        self.texts = []  # UTF-16 code units, as str pieces
        self.text_length = 0  # in UTF-16 code units
        self.text_positions = {}
        self.temporaries = 0
        self.bills = set()  # the keys of the bill items, in hostBills_ once each
        self.functions = []  # the lines of the functions that build one bill item each

    def text(self, value):
        if value is None:
            value = ""
        if not isinstance(value, str):
            raise EstimateError(f"expected a text, found {json.dumps(value)}")
        if all(32 <= ord(c) < 127 for c in value):
            return '"' + value.replace('"', '""') + '"'
        if value not in self.text_positions:
            units = len(value.encode("utf-16-le")) // 2
            self.text_positions[value] = (self.text_length + 1, units)
            self.texts.append(value)
            self.text_length += units
        offset, units = self.text_positions[value]
        return f"HostText({offset}, {units})"

    @staticmethod
    def number(value):
        if value is None:
            value = 0
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            raise EstimateError(f"expected a number, found {json.dumps(value)}")
        value = float(value)
        if not math.isfinite(value):
            raise EstimateError(f"number out of range: {value}")
        if value == int(value) and abs(value) < 2**53:
            return f"CDbl({int(value)})" if value != 0 or math.copysign(1, value) > 0 else "(-CDbl(0))"
        numerator, denominator = value.as_integer_ratio()
        exponent = denominator.bit_length() - 1  # denominator is 2 ^ exponent
        # 2 ^ 1024 overflows: divide in steps, each exact while the quotient stays normal.
        steps = []
        while exponent > 1000:
            steps.append(1000)
            exponent -= 1000
        steps.append(exponent)
        return "(" + str(numerator) + "".join(f" / 2 ^ {s}" for s in steps) + ")"

    @staticmethod
    def integer(value, what):
        if value is None:
            return 0
        if isinstance(value, bool) or not isinstance(value, (int, float)) or value != int(value):
            raise EstimateError(f"{what}: expected an integer, found {json.dumps(value)}")
        if not -(2**31) <= value < 2**31:
            raise EstimateError(f"{what}: {value} does not fit 32 bits")
        return int(value)

    def temporary(self):
        self.temporaries += 1
        return f"e{self.temporaries}"

    def emit(self, line):
        self.lines.append("  " + line)

    def fees(self, table):
        variable = self.temporary()
        self.emit(f"Dim {variable} : Set {variable} = NewFees()")
        for code, value in (table or {}).items():
            if isinstance(value, str):
                written = self.text(value)
            else:
                written = self.number(value)
            self.emit(f"{variable}.Add {self.text(code)}, {written}")
        return variable

    def fee_lines(self, owner, lines):
        for line in lines or []:
            line = line or {}
            self.emit(
                f"{owner}.FeeLines.Add NewFeeLine({self.text(line.get('feeCode'))}, "
                f"{self.text(line.get('feeName'))}, {self.text(line.get('feeBasis'))}, "
                f"{self.number(line.get('rate'))})"
            )

    def entry(self, entry, parent):
        kind = entry_kind(entry)
        get = entry.get
        number, text = self.number, self.text
        variable = self.temporary()
        if kind == 0:
            fees = self.fees(get("fees"))
            self.emit(
                f"Dim {variable} : Set {variable} = NewGroup(CLng(0), {text(get('name'))}, "
                f"{text(get('remark'))}, {number(get('total'))}, {fees})"
            )
            for child in get("children") or []:
                self.entry(child, variable)
        elif kind == 1:
            # Each bill item is built by a function of its own: Wine's VBScript fails (silently)
            # on a function of about a thousand local variables.
            outer = self.lines
            self.lines = []
            function = f"HostBill{len(self.functions) + 1}"
            children = get("children") or []
            count = get("childCount")
            if count is None:
                count = sum(1 for c in children if self.kind_of(c) in (2, 3))
            count = self.integer(count, "childCount")
            self.emit(
                f"Dim {variable} : Set {variable} = NewBill({text(get('key'))}, {text(get('code'))}, "
                f"{text(get('name'))}, {text(get('unit'))}, {number(get('quantity'))}, "
                f"{number(get('unitPrice'))}, {number(get('amount'))}, CLng({count}))"
            )
            self.fee_lines(variable, get("feeLines"))
            key = get("key") or ""
            if key not in self.bills:
                self.bills.add(key)
                self.emit(f"hostBills_.Add {text(key)}, {variable}")
            for child in children:
                self.entry(child, variable)
            self.emit(f"Set {function} = {variable}")
            self.functions.append([f"Function {function}()", *self.lines, "End Function", ""])
            self.lines = outer
            self.emit(f"Dim {variable} : Set {variable} = {function}()")
        elif kind == 2:
            fees = self.fees(get("fees"))
            self.emit(
                f"Dim {variable} : Set {variable} = NewQuota({text(get('code'))}, {text(get('name'))}, "
                f"{text(get('displayName'))}, {text(get('unit'))}, {text(get('managementFeeBasis'))}, "
                f"{number(get('quantity'))}, {number(get('unitPrice'))}, {number(get('amount'))}, "
                f"{number(get('labourCost'))}, {number(get('materialCost'))}, {number(get('machineCost'))}, "
                f"{number(get('managementFee'))}, {number(get('profit'))}, {fees})"
            )
            self.fee_lines(variable, get("feeLines"))
            for resource in get("resources") or []:
                resource = resource or {}
                r = resource.get
                self.emit(
                    f"{variable}.Resources.Add NewResource(CLng({self.integer(r('kind'), 'resource kind')}), "
                    f"{text(r('name'))}, {text(r('unit'))}, {number(r('price'))}, {number(r('amount'))}, "
                    f"{number(r('rate'))}, {number(r('sum'))})"
                )
        elif kind == 3:
            fees = self.fees(get("fees"))
            self.emit(
                f"Dim {variable} : Set {variable} = NewMaterial({text(get('code'))}, {text(get('name'))}, "
                f"{text(get('unit'))}, {number(get('quantity'))}, {number(get('unitPrice'))}, "
                f"{number(get('amount'))}, {number(get('materialCost'))}, {number(get('rate'))}, "
                f"{number(get('profit'))}, {fees})"
            )
        else:
            self.emit(f"Dim {variable} : Set {variable} = NewOther(CLng({kind}), {text(get('name'))})")
        if parent:
            self.emit(f"{parent}.Children.Add {variable}")
        return variable

    @staticmethod
    def kind_of(entry):
        kind = (entry or {}).get("kind")
        return KINDS.get(kind, -1) if isinstance(kind, str) else kind


def host_script(estimate, select, texts_name):
    if not isinstance(estimate, dict):
        raise EstimateError("the estimate is not a JSON object")
    writer = Writer()
    root = estimate.get("root")
    if root is not None and Writer.kind_of(root) != 0:
        raise EstimateError("expected the root to be a group")
    writer.emit("Set hostBills_ = CreateObject(\"Scripting.Dictionary\")")
    writer.emit("Dim info : Set info = New HostProjectInfo")
    for caption, value in (estimate.get("info") or {}).items():
        writer.emit(f"info.Values.Add {writer.text(caption)}, {writer.text(value)}")
    if root is None:
        root_variable = writer.temporary()
        writer.emit(f'Dim {root_variable} : Set {root_variable} = NewGroup(CLng(0), "", "", CDbl(0), NewFees())')
    else:
        root_variable = writer.entry(root, None)
    writer.emit("Dim doc : Set doc = New HostProjectDoc")
    writer.emit(f"Set doc.RootGroup = {root_variable}")
    writer.emit("Set doc.Info = info")
    writer.emit("Set HostProject = doc")

    selection = []
    for key in select:
        if key not in writer.bills:
            raise EstimateError(f'--select {key}: no bill item has this key')
        if key in selection:
            raise EstimateError(f"--select {key}: given twice")
        selection.append(key)

    chosen = [f"  chosen.Add {writer.text(k)}, hostBills_.Item({writer.text(k)})" for k in selection]
    texts = "".join(writer.texts)
    parts = [
        "' Written by tests/windows/host_from_estimate.py; do not edit.",
        *host_classes().splitlines(),
        FUNCTIONS % {"texts": texts_name, "texts_length": writer.text_length},
        "Dim hostBills_",
        "",
        *(line for function in writer.functions for line in function),
        "' The project document: a new tree on each call.",
        "Function HostProject()",
        *writer.lines,
        "End Function",
        "",
        "' The chosen bill items of the tree HostProject built last, keyed by their Key, in the order",
        "' chosen.",
        "Function HostSelection()",
        '  If IsEmpty(hostBills_) Then Err.Raise 5, "HostSelection", "HostProject has not run"',
        "  Dim chosen",
        '  Set chosen = CreateObject("Scripting.Dictionary")',
        *chosen,
        "  Set HostSelection = chosen",
        "End Function",
        "",
    ]
    return "\r\n".join(parts), texts


JS_FUNCTIONS = r"""// Written by tests/windows/host_from_estimate.py; do not edit.
// The host's project model as JScript objects whose data members are plain properties (not
// functions): a 1-based list answers Count and Item(i); fees are a Scripting.Dictionary.

function HostList() { this.items = []; this.Count = 0; }
HostList.prototype.Add = function (item) { this.items.push(item); this.Count = this.items.length; };
HostList.prototype.Item = function (index) {
  if (index < 1 || index > this.items.length) throw new Error("HostList: no item " + index);
  return this.items[index - 1];
};

function Fees(pairs) {
  var d = new ActiveXObject("Scripting.Dictionary");
  for (var i = 0; i < pairs.length; i += 2) d.Add(pairs[i], pairs[i + 1]);
  return d;
}

function Lines(owner, lines) {
  for (var i = 0; i < lines.length; i += 4)
    owner.FeeLines.Add({ FeeCode: lines[i], FeeName: lines[i + 1], FeeBasis: lines[i + 2], Rate: lines[i + 3] });
}

function WithChildren(e, children) {
  e.Children = new HostList();
  for (var i = 0; i < children.length; i++) e.Children.Add(children[i]);
  e.Count = e.Children.Count;
  e.Item = function (index) { return this.Children.Item(index); };
  return e;
}

function Group(name, remark, total, fees, children) {
  return WithChildren({ Kind: 0, Name: name, Remark: remark, Total: total, Fees: fees }, children);
}

function Bill(key, code, name, unit, quantity, unitPrice, amount, childCount, feeLines, children) {
  var e = WithChildren({ Kind: 1, Key: key, Code: code, Name: name, Unit: unit, Quantity: quantity,
    UnitPrice: unitPrice, Amount: amount, ChildCount: childCount, FeeLines: new HostList() }, children);
  Lines(e, feeLines);
  if (!hostBills_.Exists(key)) hostBills_.Add(key, e);
  return e;
}

function Quota(code, name, displayName, unit, basis, quantity, unitPrice, amount, labour, material, machine,
               management, profit, fees, feeLines, resources) {
  var e = { Kind: 2, Code: code, Name: name, DisplayName: displayName, Unit: unit, ManagementFeeBasis: basis,
    Quantity: quantity, UnitPrice: unitPrice, Amount: amount, LabourCost: labour, MaterialCost: material,
    MachineCost: machine, ManagementFee: management, Profit: profit, Fees: fees, FeeLines: new HostList(),
    Resources: new HostList() };
  Lines(e, feeLines);
  for (var i = 0; i < resources.length; i += 7)
    e.Resources.Add({ Kind: resources[i], Name: resources[i + 1], Unit: resources[i + 2], Price: resources[i + 3],
      Amount: resources[i + 4], Rate: resources[i + 5], Sum: resources[i + 6] });
  return e;
}

// The values were set by the host and are current: the request is only counted.
function Material(code, name, unit, quantity, unitPrice, amount, materialCost, rate, profit, fees) {
  return { Kind: 3, Code: code, Name: name, Unit: unit, Quantity: quantity, UnitPrice: unitPrice, Amount: amount,
    MaterialCost: materialCost, Rate: rate, Profit: profit, Fees: fees, RecalculateCalls: 0,
    Recalculate: function (doc) { this.RecalculateCalls++; } };
}

function Other(kind, name) { return { Kind: kind, Name: name }; }

var hostBills_ = null;

// The project document: a new tree on each call.
function HostProject() {
  hostBills_ = new ActiveXObject("Scripting.Dictionary");
  var info = new ActiveXObject("Scripting.Dictionary");
%(info)s
  var doc = { RootGroup: %(root)s, Info: { Values: info, GetValue: function (caption) {
    return info.Exists(caption) ? info.Item(caption) : ""; } } };
  return doc;
}

// The chosen bill items of the tree HostProject built last, keyed by their Key, in the order
// chosen.
function HostSelection() {
  if (hostBills_ === null) throw new Error("HostProject has not run");
  var chosen = new ActiveXObject("Scripting.Dictionary");
%(chosen)s
  return chosen;
}
"""


class JsWriter:
    """The same tree as one JScript expression: texts as escaped literals, numbers exact."""

    def __init__(self):
        self.keys = set()

    @staticmethod
    def text(value):
        if value is None:
            value = ""
        if not isinstance(value, str):
            raise EstimateError(f"expected a text, found {json.dumps(value)}")
        out = []
        for unit in memoryview(value.encode("utf-16-le")).cast("H"):
            c = chr(unit)
            if c in '"\\':
                out.append("\\" + c)
            elif 32 <= unit < 127:
                out.append(c)
            else:
                out.append(f"\\u{unit:04x}")
        return '"' + "".join(out) + '"'

    @staticmethod
    def number(value):
        # JScript reads a decimal literal inexactly: an integer below 2^53, or M / 2^E with the
        # power of two from Math.pow, is the estimate reader's double exactly.
        written = Writer.number(value)
        if written.startswith("CDbl("):
            return written[len("CDbl("):-1]
        if written == "(-CDbl(0))":
            return "(-0)"
        numerator, *steps = written.strip("()").split(" / 2 ^ ")
        return "(" + numerator + "".join(f" / Math.pow(2, {e})" for e in steps) + ")"

    def value(self, value):
        return self.text(value) if isinstance(value, str) else self.number(value)

    def fees(self, table):
        pairs = []
        for code, value in (table or {}).items():
            pairs += [self.text(code), self.value(value)]
        return "Fees([" + ", ".join(pairs) + "])"

    def fee_lines(self, lines):
        items = []
        for line in lines or []:
            line = line or {}
            items += [self.text(line.get("feeCode")), self.text(line.get("feeName")),
                      self.text(line.get("feeBasis")), self.number(line.get("rate"))]
        return "[" + ", ".join(items) + "]"

    def entry(self, entry, depth=1):
        kind = entry_kind(entry)
        get = entry.get
        text, number = self.text, self.number
        indent = "\n" + "  " * (depth + 1)

        def children():
            return "[" + ",".join(indent + self.entry(c, depth + 1) for c in get("children") or []) + "]"

        if kind == 0:
            return (f"Group({text(get('name'))}, {text(get('remark'))}, {number(get('total'))}, "
                    f"{self.fees(get('fees'))}, {children()})")
        if kind == 1:
            kids = get("children") or []
            count = get("childCount")
            if count is None:
                count = sum(1 for c in kids if Writer.kind_of(c) in (2, 3))
            count = Writer.integer(count, "childCount")
            self.keys.add(get("key") or "")
            return (f"Bill({text(get('key'))}, {text(get('code'))}, {text(get('name'))}, {text(get('unit'))}, "
                    f"{number(get('quantity'))}, {number(get('unitPrice'))}, {number(get('amount'))}, {count}, "
                    f"{self.fee_lines(get('feeLines'))}, {children()})")
        if kind == 2:
            resources = []
            for resource in get("resources") or []:
                r = (resource or {}).get
                resources += [str(Writer.integer(r("kind"), "resource kind")), text(r("name")), text(r("unit")),
                              number(r("price")), number(r("amount")), number(r("rate")), number(r("sum"))]
            return (f"Quota({text(get('code'))}, {text(get('name'))}, {text(get('displayName'))}, "
                    f"{text(get('unit'))}, {text(get('managementFeeBasis'))}, {number(get('quantity'))}, "
                    f"{number(get('unitPrice'))}, {number(get('amount'))}, {number(get('labourCost'))}, "
                    f"{number(get('materialCost'))}, {number(get('machineCost'))}, {number(get('managementFee'))}, "
                    f"{number(get('profit'))}, {self.fees(get('fees'))}, {self.fee_lines(get('feeLines'))}, "
                    f"[{', '.join(resources)}])")
        if kind == 3:
            return (f"Material({text(get('code'))}, {text(get('name'))}, {text(get('unit'))}, "
                    f"{number(get('quantity'))}, {number(get('unitPrice'))}, {number(get('amount'))}, "
                    f"{number(get('materialCost'))}, {number(get('rate'))}, {number(get('profit'))}, "
                    f"{self.fees(get('fees'))})")
        return f"Other({kind}, {text(get('name'))})"


def js_host_script(estimate, select):
    if not isinstance(estimate, dict):
        raise EstimateError("the estimate is not a JSON object")
    writer = JsWriter()
    root = estimate.get("root")
    if root is not None and Writer.kind_of(root) != 0:
        raise EstimateError("expected the root to be a group")
    info = [f"  info.Add({writer.text(caption)}, {writer.text(value)});"
            for caption, value in (estimate.get("info") or {}).items()]
    root_expression = writer.entry(root) if root is not None else 'Group("", "", 0, Fees([]), [])'
    chosen = []
    for key in select:
        if key not in writer.keys:
            raise EstimateError(f'--select {key}: no bill item has this key')
        line = f"  chosen.Add({writer.text(key)}, hostBills_.Item({writer.text(key)}));"
        if line in chosen:
            raise EstimateError(f"--select {key}: given twice")
        chosen.append(line)
    script = JS_FUNCTIONS % {"info": "\n".join(info), "root": root_expression, "chosen": "\n".join(chosen)}
    return script.replace("\n", "\r\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("estimate")
    parser.add_argument("output", help="the .vbs to write (its texts go beside it, .txt) or the .js")
    parser.add_argument("--select", nargs="*", default=[], metavar="KEY", help="bill keys, in the order chosen")
    options = parser.parse_args()
    if options.output.endswith(".js"):
        try:
            with open(options.estimate, encoding="utf-8") as f:
                script = js_host_script(json.load(f), options.select)
        except (OSError, ValueError, EstimateError) as error:
            print(f"{options.estimate}: {error}", file=sys.stderr)
            return 1
        with open(options.output, "w", encoding="ascii", newline="") as f:
            f.write(script)
        return 0
    if not options.output.endswith(".vbs"):
        parser.error("the output must be a .vbs or a .js file")
    texts_path = options.output[: -len(".vbs")] + ".txt"
    texts_name = texts_path.replace("\\", "/").rsplit("/", 1)[-1]
    try:
        with open(options.estimate, encoding="utf-8") as f:
            estimate = json.load(f)
        script, texts = host_script(estimate, options.select, texts_name)
    except (OSError, ValueError, EstimateError) as error:
        print(f"{options.estimate}: {error}", file=sys.stderr)
        return 1
    with open(options.output, "w", encoding="ascii", newline="") as f:
        f.write(script)
    with open(texts_path, "wb") as f:
        f.write(texts.encode("utf-16-le"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
