' Fills a report template through Word's object model: opens the template, sets bookmark texts,
' adds rows, fills cells, merges cells and saves the document as .docx.
'
'   cscript //nologo fill-template.vbs TEMPLATE OUT.docx [CLASS]
'
' CLASS is the automation class of Word's application object: "Vexil.Word.Application" (the
' default), the document engine of vexil.dll, which needs no Word on the machine once
' `regsvr32 vexil.dll` has registered it; or "Word.Application" for an installed Word. The script
' is the same for both.
'
' TEMPLATE is report1.rep from vexil.dll's folder (the installation unit-price analysis): the fee
' rates stand in bookmarks, table 1 has an empty line row (row 5) above its totals row (row 6).
Option Explicit

Const wdLine = 5
Const wdExtend = 1
Const wdFormatXMLDocument = 12

Dim arguments, className
Set arguments = WScript.Arguments
If arguments.Count < 2 Then
  WScript.Echo "usage: cscript //nologo fill-template.vbs TEMPLATE OUT.docx [CLASS]"
  WScript.Quit 2
End If
className = "Vexil.Word.Application"
If arguments.Count > 2 Then className = arguments(2)

Dim word, doc, table
Set word = CreateObject(className)
Set doc = word.Documents.Add(arguments(0))

' The fee rates, one bookmark each; setting a bookmark's text replaces its placeholder.
doc.Bookmarks("GLRate").Range.Text = "8.5"
doc.Bookmarks("LRRate").Range.Text = "7"
doc.Bookmarks("QZ1Rate").Range.Text = "1.2"
doc.Bookmarks("QZ2Rate").Range.Text = "0.6"
doc.Bookmarks("YJFRate").Range.Text = "0.13"
doc.Bookmarks("SJRate").Range.Text = "3.41"

' One bill item priced by three lines: name, unit, quantity, unit price, amount.
Dim lines(2)
lines(0) = Array("Cable tray 100x50", "m", "120", "35.20", "4224.00")
lines(1) = Array("Cable YJV 4x25", "m", "240", "58.75", "14100.00")
lines(2) = Array("Tray bracket", "set", "60", "12.40", "744.00")

' Row 5 is the template's line row: each new row goes in above it, with its cells and format.
Set table = doc.Tables(1)
Dim i, row
For i = 1 To UBound(lines)
  table.Cell(5, 1).Select
  word.Selection.Rows.Add
Next
For i = 0 To UBound(lines)
  row = 5 + i
  table.Cell(row, 7).Range.Text = lines(i)(0)
  table.Cell(row, 8).Range.Text = lines(i)(1)
  table.Cell(row, 9).Range.Text = lines(i)(2)
  table.Cell(row, 10).Range.Text = lines(i)(3)
  table.Cell(row, 21).Range.Text = lines(i)(4)
Next

' The bill item's own columns (1 to 6) once for all its lines: each merged down its line rows.
Dim column
For column = 1 To 6
  table.Cell(5, column).Select
  word.Selection.MoveDown wdLine, UBound(lines), wdExtend
  word.Selection.Cells.Merge
Next
table.Cell(5, 1).Range.Text = "1"
table.Cell(5, 2).Range.Text = "030411003001"
table.Cell(5, 3).Range.Text = "Cable tray and cable"
table.Cell(5, 4).Range.Text = "m"
table.Cell(5, 5).Range.Text = "120"
table.Cell(5, 6).Range.Text = "170.57"

doc.SaveAs2 arguments(1), wdFormatXMLDocument
doc.Close False
word.Quit
WScript.Echo "saved " & arguments(1)
