' A bookmark object kept across many pastes, as an automation client keeps it: a template's
' story pasted twice into a new document, Bookmarks.Item("BillName") kept, the story pasted
' PASTES times more (far past the point where the engine seals finished pages), then the kept
' object's End and Start read, and the collection asked again. Each line says "right" or what
' was wrong, then the marker line (cscript exits 0 on a script error). With a third argument,
' "open", the documents are left open when the script ends.
'   cscript //nologo held_bookmark.vbs TEMPLATE PASTES [open]
Option Explicit
Dim word, source, doc, kept, k, pastes, startBefore, endBefore, value

Sub Report(what, got, want)
  If got = want Then
    WScript.Echo what & ": right"
  Else
    WScript.Echo what & ": wrong, " & got & " instead of " & want
  End If
End Sub

pastes = CLng(WScript.Arguments(1))
Set word = CreateObject("Vexil.Word.Application")
Set source = word.Documents.Add(WScript.Arguments(0))
word.Selection.WholeStory
word.Selection.Copy
Set doc = word.Documents.Add
word.Selection.Paste
word.Selection.Paste
Set kept = doc.Bookmarks.Item("BillName")
startBefore = kept.Start
endBefore = kept.End
If startBefore >= 0 And endBefore > startBefore Then
  WScript.Echo "the bookmark holds text before the pastes: right"
Else
  WScript.Echo "the bookmark holds text before the pastes: wrong, " & startBefore & "-" & endBefore
End If
For k = 1 To pastes
  word.Selection.Paste
Next
' End first: asked first, it was the one that came back -1.
value = kept.End
Report "the kept bookmark's End", value, endBefore
value = kept.Start
Report "the kept bookmark's Start", value, startBefore
Report "the collection's BillName End", doc.Bookmarks.Item("BillName").End, endBefore
Report "the kept bookmark's Start, asked again", kept.Start, startBefore
If WScript.Arguments.Count < 3 Then
  doc.Close False
  source.Close False
End If
WScript.Echo "end"
