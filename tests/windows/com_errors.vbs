' Appended to host_classes.vbs. Errors both ways. A host whose first bill item raises from Key:
' the bill walk of the installation analysis (catalog key QDFX1, run by the test server's
' VEXIL_TEST_REPORTS) logs it with the host's number; a second bill item repeats a key in other
' letter case. Then errors the component raises, as the script sees them in Err. Ends with a
' marker line.

Class BrokenBill
  Public Property Get Kind()
    Kind = 1
  End Property
  Public Property Get Key()
    Err.Raise 1234, "Host", "Key of the bill cannot be read"
  End Property
End Class

Dim doc, root, works, first, second, third
Set first = New HostBillItem
first.Kind = 1 : first.Key = "b1"
Set second = New HostBillItem
second.Kind = 1 : second.Key = "B1"
Set works = New HostBillGroup
works.Kind = 0 : works.Name = "Works"
Set works.Children = New HostList
works.Children.Add New BrokenBill
works.Children.Add first
works.Children.Add second
Set root = New HostBillGroup
root.Kind = 0
Set root.Children = New HostList
root.Children.Add works
Set doc = New HostProjectDoc
Set doc.RootGroup = root

Dim vexil
Set vexil = CreateObject("Vexil.clsVexil")
vexil.Init doc, Nothing
WScript.Echo "init returned"

On Error Resume Next
vexil.Init doc, 5
WScript.Echo "Init with a number: " & Err.Number & " " & Err.Description & " (" & Err.Source & ")"
Err.Clear
vexil.Export
WScript.Echo "Export without its argument: " & Err.Number
Err.Clear
vexil.NoSuchMember
WScript.Echo "unknown member: " & Err.Number
Err.Clear
Dim key
key = "NONE"
vexil.Export key
WScript.Echo "Export of a variable: " & Err.Number
Err.Clear
vexil.Export (key)
WScript.Echo "Export of a value: " & Err.Number
Err.Clear
vexil.Export "none"
WScript.Echo "Export of a literal: " & Err.Number
On Error GoTo 0
WScript.Echo "done"
