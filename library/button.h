// Buttons and button groups: the focus, its moves along each button's arrow
// and Tab links, and the dispatch of keys and clicks to the buttons'
// processors as actions.
#pragma once

#include <cstdint>

enum BtnStates_t : int16_t { B_STD = 0, B_IGNORE = 1, B_DN = 2, B_CLICKERR = 4 };
enum BtnShow_t : int16_t { B_NORMAL = 0, B_HIGHLIGHT = 1, B_LOWLIGHT = 2, B_INVISIBLE = 3 };
enum Act_t : int {
    B_NONE = 0,
    B_DESELECT = 1,
    B_TOUCH = 2,
    B_CLICK = 3,
    B_DBLCLICK = 4,
    B_KBD = 5,
    B_CR = 6,
    B_HIDE = 7,
    B_INITSELECT = 8,
    B_SELECTERR = 9,
    B_INIT = 10,
    B_TERM = 11
};
enum Bcmd_t : int { B_INITALL = 0, B_TERMALL = 1, B_PROCESS = 2 };

constexpr BtnStates_t operator|(BtnStates_t a, BtnStates_t b) {
    return static_cast<BtnStates_t>(static_cast<int16_t>(a) | static_cast<int16_t>(b));
}

// Focus links, in the order of `move`.
enum : int { B_MOVE_LEFT = 0, B_MOVE_RIGHT, B_MOVE_UP, B_MOVE_DOWN, B_MOVE_TAB, B_MOVE_BACKTAB };
// Link values besides a button index.
enum : int8_t { B_LINK_IGNORE = -1, B_LINK_RETURN = -2, B_LINK_LEAVE = -3 };

struct btn_s;
using BtnProc_t = int (*)(Act_t action, btn_s* btn);

struct btn_s {
    BtnStates_t state;
    BtnShow_t light;
    int id;    // key code that clicks it
    int DblId; // key code that double-clicks it, 0 none
    int Tid;   // key code that touches it
    void* pScratch;
    BtnProc_t processor;
    int8_t move[6]; // Left, Right, Up, Down, Tab, Shift-Tab
};
using Btn_t = btn_s;

struct BtnGrp_s {
    int count;
    btn_s* pCurrent; // null: the first button
    btn_s* pBtn;
    int initialized;
};
using BtnGrp_t = BtnGrp_s;

using BtnKeyFn = int (*)();

int Buttons(int cmd, BtnKeyFn keyfn, BtnGrp_s* grp);
int KeyInBtnGrp(BtnGrp_s* grp, int key);
int GetCurrentBtnID(BtnGrp_s* grp);
