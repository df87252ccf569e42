/* The resource ids of converter.exe. */
#define IDD_CONVERTER 100
#define IDC_VALUE 101
#define IDC_UNIT 102
#define IDC_CONVERT 103
#define IDC_RESULT 104
