' Word's errors from the engine's automation server, as a VBScript client sees them: a member
' Word lacks, an argument of the wrong type, a cell outside the table. One line per case, then
' the marker line (cscript exits 0 on a script error).
'   cscript //nologo word_errors.vbs TEMPLATE
Option Explicit
Dim word, doc, table, cell
Set word = CreateObject("Vexil.Word.Application")
Set doc = word.Documents.Add(WScript.Arguments(0))
Set table = doc.Tables(1)

Sub Answer(what)
  WScript.Echo what & ": " & Err.Number & " " & Err.Description
  Err.Clear
End Sub

On Error Resume Next
doc.Frobnicate
Answer "member Word lacks"
Set cell = table.Cell("first", 1)
Answer "wrong argument type"
Set cell = table.Cell(99, 1)
Answer "cell outside the table"
Set cell = table.Cell(6, 22)
Answer "column outside the table"
doc.Bookmarks("NoSuchMark").Select
Answer "missing bookmark"
On Error GoTo 0
WScript.Echo "end"
