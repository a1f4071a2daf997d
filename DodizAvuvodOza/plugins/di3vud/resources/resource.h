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

// The localised text table, a resource of type "NLSDATA".
#define IDR_NLSDATA 1005
