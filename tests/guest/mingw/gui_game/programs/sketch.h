/* Command ids of sketch.exe's menu. */
#define IDM_SKETCH 100
#define IDM_CLEAR 201
#define IDM_BLACK 211
#define IDM_RED 212
#define IDM_BLUE 213
