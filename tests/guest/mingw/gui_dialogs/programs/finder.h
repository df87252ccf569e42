/* The resource ids of finder.exe. */
#define IDD_FINDER 100
#define IDC_FRUITS 101
#define IDC_COLOUR 102
#define IDC_SIZES 103
#define IDC_FIND 104
#define IDC_RESULT 105
