// Identifiers of the module's resources.
#pragma once

// Built-in texts (string table), in English; the text table translates them.
#define IDS_EXPERT 4
#define IDS_QUALITY_HIGHEST 5
#define IDS_QUALITY_GOOD 6
#define IDS_QUALITY_LOWEST 7
#define IDS_CHANNEL_STEREO 8
#define IDS_CHANNEL_MONO 9
#define IDS_CHANNEL_JOINT_STEREO 10

// A dialog control that no code addresses.
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// The settings dialog and its controls.
#define IDD_MP3ENC_SETTINGS 403
#define IDC_CBR_RADIO 2167
#define IDC_WRITE_CRC 2178
#define IDC_PADDING_LABEL 2179
#define IDC_ORIGINAL 2183
#define IDC_PRIVATE 2184
#define IDC_COPYRIGHT 2188
#define IDC_CBR_LIST 2210
#define IDC_VBR_LIST 2211
#define IDC_QUALITY_LIST 2212
#define IDC_EXPERT_GROUP 2213
#define IDC_CHANNEL_MODE_LIST 2214
#define IDC_PADDING_LIST 2215
#define IDC_VBR_RADIO 4001
#define IDC_EXPERT_TOGGLE 4004

// The about box and its link.
#define IDD_MP3ENC_ABOUT 1001
#define IDC_LINK 1000

// The localised text table, a resource of type "NLSDATA".
#define IDR_NLSDATA 1005

// The link's hand cursor (a cursor group).
#define IDC_HAND_CURSOR 2005

// Initial list entries of a dialog's controls, in the resource type that the
// class library's dialogs read when they start (records of control id,
// message, length and data, ended by a zero id).
#define RT_DIALOG_INIT_DATA 240
#define DLGINIT_CB_ADDSTRING 0x0403
