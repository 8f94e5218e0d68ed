// Resource numbers of Plateon.fex: dialog templates, controls and cursors. Shared by the
// resource script and the dialog code.
#pragma once

// Templates by interface language; the taller ones are laid out for 576-line video.
#define IDD_PLATEON_EN 101
#define IDD_PLATEON_DE 103
#define IDD_PLATEON_ES 104
#define IDD_PLATEON_FR 108
#define IDD_PLATEON_576_EN 102
#define IDD_PLATEON_576_DE 107
#define IDD_PLATEON_576_ES 106
#define IDD_PLATEON_576_FR 105

#define IDC_PLATEON_TV_SAFE 1002
#define IDC_PLATEON_OPACITY 1003
#define IDC_PLATEON_ABOUT 1005
#define IDC_PLATEON_HELP 1007
#define IDC_PLATEON_OPACITY_LABEL 1008
#define IDC_PLATEON_LOCK_ASPECT 1009
#define IDC_PLATEON_CHOOSE 1001

#define IDC_CLOSED_HAND 1004
#define IDC_PLATEON_OPEN_HAND 1006
