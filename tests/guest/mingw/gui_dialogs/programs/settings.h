/* The resource ids of settings.exe, shared by its program and its script. */
#define IDM_MAIN 100
#define IDM_OPTIONS 101
#define IDM_EXIT 102
#define IDD_OPTIONS 200
#define IDC_NAME 201
#define IDC_SOUND 202
#define IDC_MUSIC 203
#define IDC_EASY 204
#define IDC_NORMAL 205
#define IDC_HARD 206
#define IDC_VOLUME 207
#define IDC_OPEN 300
