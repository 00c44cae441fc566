' Appended to a host written by host_from_estimate.py: walks the project as the component's host
' adapters read it (Count and Item, members by name) and writes every value to the UTF-16 file
' named by the first argument, one "path field=value" a line. Numbers are written exactly, as
' M*2^-E with M odd (or E = 0). estimate_dump.py writes the same lines from the estimate file.

Dim out_

Function Exact(x)
  Dim v, e, sign, high, low
  v = CDbl(x) : e = 0 : sign = ""
  If v < 0 Then sign = "-" : v = -v
  Do While v <> Int(v)
    v = v * 2 : e = e + 1
  Loop
  ' v is an integer below 2^53: in two parts of eight digits, as CStr prints them exactly.
  high = Int(v / 100000000) : low = v - high * 100000000
  If low < 0 Then high = high - 1 : low = low + 100000000
  If high > 0 Then
    Exact = sign & CStr(high) & Right("0000000" & CStr(low), 8) & "*2^-" & e
  Else
    Exact = sign & CStr(low) & "*2^-" & e
  End If
End Function

Sub Put(path, field, value)
  out_.WriteLine path & " " & field & "=" & value
End Sub

Sub PutFees(path, fees)
  Dim key
  For Each key In fees.Keys
    If VarType(fees(key)) = vbString Then
      Put path, "Fees(" & key & ")", "'" & fees(key)
    Else
      Put path, "Fees(" & key & ")", Exact(fees(key))
    End If
  Next
End Sub

Sub PutFeeLines(path, lines)
  Dim i, line
  For i = 1 To lines.Count
    Set line = lines.Item(i)
    Put path & "/FeeLines(" & i & ")", "Line", line.FeeCode & "|" & line.FeeName & "|" & line.FeeBasis & "|" & Exact(line.Rate)
  Next
End Sub

Sub PutEntry(path, entry)
  Dim i, r
  Put path, "Kind", CStr(entry.Kind)
  Put path, "Name", entry.Name
  Select Case entry.Kind
    Case 0
      Put path, "Remark", entry.Remark
      Put path, "Total", Exact(entry.Total)
      PutFees path, entry.Fees
      For i = 1 To entry.Count
        PutEntry path & "/" & i, entry.Item(i)
      Next
    Case 1
      Put path, "Key", entry.Key
      Put path, "Code", entry.Code
      Put path, "Unit", entry.Unit
      Put path, "Numbers", Exact(entry.Quantity) & " " & Exact(entry.UnitPrice) & " " & Exact(entry.Amount)
      Put path, "ChildCount", CStr(entry.ChildCount)
      PutFeeLines path, entry.FeeLines
      For i = 1 To entry.Count
        PutEntry path & "/" & i, entry.Item(i)
      Next
    Case 2
      Put path, "Texts", entry.Code & "|" & entry.DisplayName & "|" & entry.Unit & "|" & entry.ManagementFeeBasis
      Put path, "Numbers", Exact(entry.Quantity) & " " & Exact(entry.UnitPrice) & " " & Exact(entry.Amount) & " " & _
        Exact(entry.LabourCost) & " " & Exact(entry.MaterialCost) & " " & Exact(entry.MachineCost) & " " & _
        Exact(entry.ManagementFee) & " " & Exact(entry.Profit)
      PutFees path, entry.Fees
      PutFeeLines path, entry.FeeLines
      For i = 1 To entry.Resources.Count
        Set r = entry.Resources.Item(i)
        Put path & "/Resources(" & i & ")", "Resource", r.Kind & "|" & r.Name & "|" & r.Unit & "|" & Exact(r.Price) & " " & _
          Exact(r.Amount) & " " & Exact(r.Rate) & " " & Exact(r.Sum)
      Next
    Case 3
      Put path, "Texts", entry.Code & "|" & entry.Unit
      Put path, "Numbers", Exact(entry.Quantity) & " " & Exact(entry.UnitPrice) & " " & Exact(entry.Amount) & " " & _
        Exact(entry.MaterialCost) & " " & Exact(entry.Rate) & " " & Exact(entry.Profit)
      PutFees path, entry.Fees
  End Select
End Sub

Dim dumpFso, dumpDoc, dumpCaption, dumpChosen, dumpKey
Set dumpFso = CreateObject("Scripting.FileSystemObject")
Set out_ = dumpFso.CreateTextFile(WScript.Arguments(0), True, True)
Set dumpDoc = HostProject()
For Each dumpCaption In dumpDoc.Info.Values.Keys
  Put "Info", dumpCaption, dumpDoc.Info.GetValue(dumpCaption)
Next
Put "Info", "(absent)", dumpDoc.Info.GetValue("absent caption")
PutEntry "Root", dumpDoc.RootGroup
Set dumpChosen = HostSelection()
For Each dumpKey In dumpChosen.Keys
  Put "Selection", dumpKey, dumpChosen(dumpKey).Code
Next
out_.Close
WScript.Echo "dump written"
