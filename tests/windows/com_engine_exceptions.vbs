' Appended to host_classes.vbs: a host of one bill item with one quota item runs the reports
' (the test server's VEXIL_TEST_REPORTS) through Init as many times as the first argument says,
' printing what each run raised in Err, and goes on after each. Ends with a marker line.

Dim quota, bill, works, root, doc, selection
Set quota = New HostQuotaItem
quota.Kind = 2 : quota.Code = "Q-1" : quota.DisplayName = "Plaster" : quota.Unit = "m2"
quota.Quantity = 3 : quota.UnitPrice = 10.25 : quota.LabourCost = 7.5
Set quota.Fees = CreateObject("Scripting.Dictionary")
Set quota.Resources = New HostList
Set bill = New HostBillItem
bill.Kind = 1 : bill.Key = "B1" : bill.Code = "011" : bill.Name = "Wall" : bill.Unit = "m2"
bill.Quantity = 12 : bill.UnitPrice = 8.5 : bill.ChildCount = 1
Set bill.Children = New HostList
bill.Children.Add quota
Set works = New HostBillGroup
works.Kind = 0 : works.Name = "Works" : works.Total = 102
Set works.Children = New HostList
works.Children.Add bill
Set root = New HostBillGroup
root.Kind = 0 : root.Name = "Root" : root.Total = 102
Set root.Children = New HostList
root.Children.Add works
Set doc = New HostProjectDoc
Set doc.RootGroup = root
Set doc.Info = New HostProjectInfo
Set selection = CreateObject("Scripting.Dictionary")
selection.Add "B1", bill

Dim vexil, run
Set vexil = CreateObject("Vexil.clsVexil")
On Error Resume Next
For run = 1 To CInt(WScript.Arguments(0))
  Err.Clear
  vexil.Init doc, selection
  WScript.Echo "run " & run & ": " & Err.Number & " " & Err.Description
Next
On Error GoTo 0
Set vexil = Nothing
WScript.Echo "done"
