/* Resource ids of the program: strings, icons, bitmaps and the About box.
   Plain #defines, so that both the resource compiler and C++ can read them. */
#ifndef KRAVOLT_RESOURCE_H
#define KRAVOLT_RESOURCE_H

/* Strings */
#define IDS_TITLE 100    /* the title, also the class and caption name */
#define IDS_NEW_GAME 200 /* system-menu text of the New Game command */
#define IDS_ABOUT 201    /* system-menu text of the About command */

/* Icon groups */
#define IDI_GAME 10 /* class icon, also shown in the About box */
#define IDI_BOSS 20 /* drawn in the client area while hidden */

/* Status-line cells; a cell's code is its bitmap id */
#define IDB_CELL_BLANK 50
#define IDB_CELL_BOMB 51
#define IDB_CELL_LEVEL 52
#define IDB_CELL_LIFE 53
#define IDB_CELL_DIGIT_0 54 /* digits 0 to 9 are 54 to 63 */
#define IDB_CELL_DIGIT_1 55
#define IDB_CELL_DIGIT_2 56
#define IDB_CELL_DIGIT_3 57
#define IDB_CELL_DIGIT_4 58
#define IDB_CELL_DIGIT_5 59
#define IDB_CELL_DIGIT_6 60
#define IDB_CELL_DIGIT_7 61
#define IDB_CELL_DIGIT_8 62
#define IDB_CELL_DIGIT_9 63
#define IDB_CELL_MORE 64
#define IDB_CELL_SCORE 65
#define IDB_CELL_SHIELD 66
#define IDB_CELL_SIZE 67
#define IDB_CELL_MINUS 68
#define IDB_CELL_PLUS 69
#define IDB_CELL_FIRST IDB_CELL_BLANK
#define IDB_CELL_COUNT 20

/* Caption pictures */
#define IDB_CAPTION_PICTURE 80     /* 16x16, left end of the caption band */
#define IDB_BUTTONS_MAXIMIZED 90   /* 54x18: minimise, restore, close */
#define IDB_BUTTONS_NORMAL 91      /* 54x18: minimise, maximise, close */

/* The About box */
#define IDD_ABOUT 500
#define IDC_ABOUT_HELP 501
#define IDC_ABOUT_HIGH_SCORE 502

#endif
