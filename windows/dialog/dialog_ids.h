/* Resource and control identifiers of the report selection dialog, shared by dialog.rc, the
   dialog's code and the test driver that clicks it. Plain C: windres reads it too. */
#ifndef VEXIL_WINDOWS_DIALOG_DIALOG_IDS_H
#define VEXIL_WINDOWS_DIALOG_DIALOG_IDS_H

#define IDD_FRMRPTSEL 101

/* Not IDOK and IDCANCEL: the dialog manager binds those to Enter and Esc. */
#define IDC_TVWLISTRPT 1001
#define IDC_CMD_OK 1002
#define IDC_CMD_EXIT 1003
#define IDC_CMD_ALL 1004
#define IDC_CMD_CLEAR 1005
#define IDC_CHK_UNION 1006

/* The registered window message that asks the dialog of the DLL's test build (not the
   product's) to run the whole-project analysis (ExportQDFX) while it is up, as a host calling
   the method during Init would. */
#define VEXIL_WHOLE_PROJECT_MESSAGE L"Vexil.frmRptSel.ExportQDFX"

#endif
