' Appended to host_classes.vbs: a host written in VBScript, a project of one group holding one
' bill item with one quota item, handed to Vexil.clsVexil. The test server dumps what the host
' adapters read (VEXIL_TEST_DUMP); this script prints what it sees of the component. Ends with a
' marker line.

Class FeeTables
  Public Function Make(rgf, sum)
    Dim d
    Set d = CreateObject("Scripting.Dictionary")
    d.Add "RGF", rgf
    d.Add "SUM", sum
    Set Make = d
  End Function
End Class

Dim feesMaker, doc, root, top, bill, quota, resource, selection
Set feesMaker = New FeeTables

Set resource = New HostResourceItem
resource.Kind = 1 : resource.Name = "Labour" : resource.Unit = "day" : resource.Price = 120.5 : resource.Amount = 2

Set quota = New HostQuotaItem
quota.Kind = 2 : quota.Code = "Q-1" : quota.DisplayName = "Plaster" : quota.Unit = "m2"
quota.Quantity = 3 : quota.UnitPrice = 10.25 : quota.LabourCost = 7.5
Set quota.Fees = feesMaker.Make(4.5, "30.75")
Set quota.Resources = New HostList
quota.Resources.Add resource

Set bill = New HostBillItem
bill.Kind = 1 : bill.Key = "B1" : bill.Code = "011" : bill.Name = "Wall" : bill.Unit = "m2"
bill.Quantity = 12 : bill.UnitPrice = 8.5 : bill.ChildCount = 1
Set bill.Children = New HostList
bill.Children.Add quota

Set top = New HostBillGroup
top.Kind = 0 : top.Name = "Works" : top.Total = 102
Set top.Children = New HostList
top.Children.Add bill

Set root = New HostBillGroup
root.Kind = 0 : root.Name = "Root" : root.Total = 102
Set root.Children = New HostList
root.Children.Add top

Set doc = New HostProjectDoc
Set doc.RootGroup = root
Set doc.Info = New HostProjectInfo
doc.Info.Values.Add "Name", "Script project"

Set selection = CreateObject("Scripting.Dictionary")
selection.Add "B1", bill

Dim vexil
Set vexil = CreateObject("Vexil.clsVexil")
If WScript.Arguments.Count > 0 Then
  If WScript.Arguments(0) = "byvalue" Then
    vexil.Init (doc), (selection)
  Else
    vexil.Init doc, selection
  End If
End If
WScript.Echo "init returned"

Dim record
Set record = CreateObject("Vexil.clsVexilRCJ")
record.Name = "Cement" : record.Price = 0.5 : record.Sum = "2.25"
WScript.Echo "record " & record.Name & " " & record.Unit & "|" & record.Price & " " & record.Sum & " " & record.Rate
WScript.Echo "done"
