' A host written in VBScript: a project of one group holding one bill item with one quota item,
' handed to Vexil.clsVexil. The test server dumps what the host adapters read (VEXIL_TEST_DUMP);
' this script prints what it sees of the component. Ends with a marker line.
Option Explicit

Class FeeTables
  Public Function Make(rgf, sum)
    Dim d
    Set d = CreateObject("Scripting.Dictionary")
    d.Add "RGF", rgf
    d.Add "SUM", sum
    Set Make = d
  End Function
End Class

Class HostResource
  Public Kind
  Public Name
  Public Unit
  Public Price
  Public Amount
  Public Rate
  Public Sum
End Class

Class HostList
  Private items_
  Private count_
  Private Sub Class_Initialize()
    count_ = 0
    ReDim items_(10)
  End Sub
  Public Sub Add(item)
    count_ = count_ + 1
    Set items_(count_) = item
  End Sub
  Public Property Get Count()
    Count = count_
  End Property
  Public Property Get Item(i)
    Set Item = items_(i)
  End Property
End Class

Class HostQuota
  Public Kind
  Public Name
  Public Code
  Public DisplayName
  Public Unit
  Public ManagementFeeBasis
  Public Quantity
  Public UnitPrice
  Public Amount
  Public LabourCost
  Public MaterialCost
  Public MachineCost
  Public ManagementFee
  Public Profit
  Public Fees
  Public FeeLines
  Public Resources
End Class

Class HostBill
  Public Kind
  Public Name
  Public Key
  Public Code
  Public Unit
  Public Quantity
  Public UnitPrice
  Public Amount
  Public FeeLines
  Public Children
  Public Property Get ChildCount()
    ChildCount = Children.Count
  End Property
  Public Property Get Count()
    Count = Children.Count
  End Property
  Public Property Get Item(i)
    Set Item = Children.Item(i)
  End Property
End Class

Class HostGroup
  Public Kind
  Public Name
  Public Remark
  Public Total
  Public Fees
  Public Children
  Public Property Get Count()
    Count = Children.Count
  End Property
  Public Property Get Item(i)
    Set Item = Children.Item(i)
  End Property
End Class

Class HostInfo
  Public Function GetValue(caption)
    If caption = "Name" Then GetValue = "Script project" Else GetValue = ""
  End Function
End Class

Class HostDoc
  Public RootGroup
  Public Info
End Class

Dim feesMaker, doc, root, top, bill, quota, resource, selection
Set feesMaker = New FeeTables

Set resource = New HostResource
resource.Kind = 1 : resource.Name = "Labour" : resource.Unit = "day" : resource.Price = 120.5 : resource.Amount = 2

Set quota = New HostQuota
quota.Kind = 2 : quota.Code = "Q-1" : quota.DisplayName = "Plaster" : quota.Unit = "m2"
quota.Quantity = 3 : quota.UnitPrice = 10.25 : quota.LabourCost = 7.5
Set quota.Fees = feesMaker.Make(4.5, "30.75")
Set quota.Resources = New HostList
quota.Resources.Add resource

Set bill = New HostBill
bill.Kind = 1 : bill.Key = "B1" : bill.Code = "011" : bill.Name = "Wall" : bill.Unit = "m2"
bill.Quantity = 12 : bill.UnitPrice = 8.5
Set bill.Children = New HostList
bill.Children.Add quota

Set top = New HostGroup
top.Kind = 0 : top.Name = "Works" : top.Total = 102
Set top.Children = New HostList
top.Children.Add bill

Set root = New HostGroup
root.Kind = 0 : root.Name = "Root" : root.Total = 102
Set root.Children = New HostList
root.Children.Add top

Set doc = New HostDoc
Set doc.RootGroup = root
Set doc.Info = New HostInfo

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
