/* Resource and command ids of snake.exe. */
#define IDM_SNAKE 100
#define IDA_SNAKE 100
#define IDB_FOOD 300
#define IDM_NEW 101
#define IDM_PAUSE 102
#define IDM_EXIT 103
#define IDM_SLOW 111
#define IDM_NORMAL 112
#define IDM_FAST 113
#define IDM_ABOUT 201
