#define IDD_SETTINGS 100
#define IDC_CITY 101
#define IDC_SIZES 102
#define IDC_COUNT 103
#define IDC_SPIN 104
#define IDC_BAR 105
