// The ids of the probe module's dialog (probe_dialog.rc).
#pragma once

#define IDD_PROBE 200
#define IDC_PROBE_RATE 201
#define IDC_PROBE_LINK 202
