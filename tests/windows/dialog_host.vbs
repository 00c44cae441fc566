' Appended to host_classes.vbs: the host of the dialog tests, a project of one group holding one
' bill item with one quota item, handed to Vexil.clsVexil's Init; the dialog's user is
' dialog_driver.exe. Arguments:
'   selection   "all" hands the bill item over as the host's selection, "none" an empty one
'   call        "init" (default) calls Init; a generator's name (ExportQDFX1, ...) or "Export KEY"
'               calls that instead, with no Init before it
' Prints "returned" when the call has returned, then "done".

Function Fees(rgf, sum)
  Dim d
  Set d = CreateObject("Scripting.Dictionary")
  d.Add "RGF", rgf
  d.Add "SUM", sum
  Set Fees = d
End Function

Dim doc, root, top, bill, quota, resource, selection
Set resource = New HostResourceItem
resource.Kind = 1 : resource.Name = "Labour" : resource.Unit = "day" : resource.Price = 120.5 : resource.Amount = 2

Set quota = New HostQuotaItem
quota.Kind = 2 : quota.Code = "Q-1" : quota.DisplayName = "Plaster" : quota.Unit = "m2"
quota.Quantity = 3 : quota.UnitPrice = 10.25 : quota.LabourCost = 7.5
Set quota.Fees = Fees(4.5, 30.75)
Set quota.Resources = New HostList
quota.Resources.Add resource

Set bill = New HostBillItem
bill.Kind = 1 : bill.Key = "B1" : bill.Code = "011" : bill.Name = "Wall" : bill.Unit = "m2"
bill.Quantity = 12 : bill.UnitPrice = 8.5 : bill.Amount = 102 : bill.ChildCount = 1
Set bill.Children = New HostList
bill.Children.Add quota

Set top = New HostBillGroup
top.Kind = 0 : top.Name = "Works" : top.Total = 102
Set top.Fees = Fees(0, 102)
Set top.Children = New HostList
top.Children.Add bill

Set root = New HostBillGroup
root.Kind = 0 : root.Name = "Root" : root.Total = 102
Set root.Fees = Fees(0, 102)
Set root.Children = New HostList
root.Children.Add top

Set doc = New HostProjectDoc
Set doc.RootGroup = root
' The project's name for every caption asked.
Set doc.Info = New HostProjectInfo
doc.Info.Otherwise = "Dialog test project"

Set selection = CreateObject("Scripting.Dictionary")
If WScript.Arguments(0) = "all" Then selection.Add "B1", bill

Dim vexil, what
Set vexil = CreateObject("Vexil.clsVexil")
what = "init"
If WScript.Arguments.Count > 1 Then what = WScript.Arguments(1)
Select Case what
  Case "init" : vexil.Init doc, selection
  Case "Export" : vexil.Export CStr(WScript.Arguments(2))
  Case "ExportQDFX" : vexil.ExportQDFX
  Case "ExportQDFX1" : vexil.ExportQDFX1
  Case "ExportQDFX2" : vexil.ExportQDFX2
  Case "ExportQDFX3" : vexil.ExportQDFX3
  Case "ExportQDFXHZ" : vexil.ExportQDFXHZ
End Select
WScript.Echo "returned"
WScript.Echo "done"
