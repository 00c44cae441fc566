' Appended to a host written by host_from_estimate.py: the host hands its project and its chosen
' bill items to Vexil.clsVexil and waits in Init while the report dialog is used (same_bytes.sh
' drives it). The documents the runs leave open are saved by the component into %VEXIL_OUT%.

Dim hostDoc, hostBills, vexil
Set hostDoc = HostProject()
Set hostBills = HostSelection()
Set vexil = CreateObject("Vexil.clsVexil")
WScript.Echo "init"
vexil.Init hostDoc, hostBills
WScript.Echo "init returned"
Set vexil = Nothing
WScript.Echo "done"
