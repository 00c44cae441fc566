' The host's project model as VBScript classes, for every script host of the Windows tests: the
' hosts host_from_estimate.py writes and the hand-built ones (com_host.vbs, com_errors.vbs,
' dialog_host.vbs). cscript has no include: a test script is appended to this file (cat) and the
' whole runs as one script. Members a host leaves unset stay Empty.
Option Explicit

' A 1-based list: Count and Item(i). Script class instances cannot declare _NewEnum, so the
' component walks them by Count and Item.
Class HostList
  Private items_
  Private count_
  Private Sub Class_Initialize()
    count_ = 0
    ReDim items_(8)
  End Sub
  Public Sub Add(item)
    count_ = count_ + 1
    If count_ > UBound(items_) Then ReDim Preserve items_(2 * count_)
    Set items_(count_) = item
  End Sub
  Public Property Get Count()
    Count = count_
  End Property
  Public Default Property Get Item(index)
    If index < 1 Or index > count_ Then Err.Raise 9
    Set Item = items_(index)
  End Property
End Class

' GetValue answers from Values, and with Otherwise for a caption Values does not hold.
Class HostProjectInfo
  Public Values
  Public Otherwise
  Private Sub Class_Initialize()
    Set Values = CreateObject("Scripting.Dictionary")
    Otherwise = ""
  End Sub
  Public Function GetValue(caption)
    If Values.Exists(caption) Then GetValue = Values(caption) Else GetValue = Otherwise
  End Function
End Class

Class HostProjectDoc
  Public RootGroup
  Public Info
End Class

Class HostBillGroup
  Public Kind
  Public Name
  Public Remark
  Public Total
  Public Fees
  Public Children
  Public Property Get Count()
    Count = Children.Count
  End Property
  Public Property Get Item(index)
    Set Item = Children.Item(index)
  End Property
End Class

Class HostBillItem
  Public Kind
  Public Name
  Public Key
  Public Code
  Public Unit
  Public Quantity
  Public UnitPrice
  Public Amount
  Public ChildCount
  Public FeeLines
  Public Children
  Public Property Get Count()
    Count = Children.Count
  End Property
  Public Property Get Item(index)
    Set Item = Children.Item(index)
  End Property
End Class

Class HostQuotaItem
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

Class HostMaterialEntry
  Public Kind
  Public Name
  Public Code
  Public Unit
  Public Quantity
  Public UnitPrice
  Public Amount
  Public MaterialCost
  Public Rate
  Public Profit
  Public Fees
  Public RecalculateCalls
  ' The values were set by the host and are current: the request is only counted.
  Public Sub Recalculate(doc)
    RecalculateCalls = RecalculateCalls + 1
  End Sub
End Class

' An entry of a kind the component does not read: a kind and a name only.
Class HostOtherEntry
  Public Kind
  Public Name
End Class

Class HostResourceItem
  Public Kind
  Public Name
  Public Unit
  Public Price
  Public Amount
  Public Rate
  Public Sum
End Class

Class HostDetailLine
  Public FeeCode
  Public FeeName
  Public FeeBasis
  Public Rate
End Class
