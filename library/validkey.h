// Valid keys and touch points: which key codes a screen accepts, which screen
// rectangles stand for key codes, and the waits that return one valid input.
// A click inside a touch rectangle yields the rectangle's key code, exactly as
// if that key had been typed.
#pragma once

#include <array>
#include <cstdint>

// Valid-key set: one flag per 8-bit key code, and one saved copy of it.
extern std::array<uint8_t, 256> valid_key_list;
extern std::array<uint8_t, 256> save_list;

// One touch record. A removed record has all five fields negated and keeps its
// place in the list; `removed` tells it apart from the end mark, which is the
// record after the live ones and has `ulx` -1.
struct tp_rec {
    int16_t ulx = -1, uly = -1, lrx = -1, lry = -1;
    int16_t key = -1;
    bool removed = false;
};

constexpr int kTpSlots = 256;
constexpr int kTpLive = kTpSlots - 1; // the end mark takes the last slot
constexpr int kTpPositions = 50;      // recorded text positions two corners come from

extern std::array<tp_rec, kTpSlots> tp_xys;
extern int tp_count; // live records (active and removed) before the end mark

extern int valid_dump;    // 1: each valid_key first discards type-ahead
extern int valid_timeout; // 0: wait without limit; else seconds
// The picture program's help screen, called by get_valid on F1 there; its
// result replaces the key (0 keeps the wait going).
extern int (*valid_help_func)();

void valid_clear();
void valid_all();
void valid_add(unsigned char key);
void valid_sub(unsigned char key);
void valid_add_range(unsigned char from_key, unsigned char to_key);
void valid_list(const int* keylist, int count);
void valid_add_arrows_and_cr();
void valid_sub_arrows_and_cr();
void valid_save();
void valid_restore();
int key_is_valid(int in_key);

void delete_tp_list();
// Appending and set_tp_on_rects return 0, or -1 when the list is full or the
// recorded positions run out (nothing more is appended then).
int APPEND_TP(int tp, int ulx, int uly, int lrx, int lry);
int set_tp_on_rects(int keycount, const int* vkey_list, int tp_start);
void REPLACE_TP(int tp, int ulx, int uly, int lrx, int lry);
void remove_tp(int tp);
void restore_tp(int tp);
void destroy_tp(int tp);
int tp_is_valid(int mouse_x, int mouse_y);
int check_tp(int x, int y);
int get_xy_index(int x, int y);
int get_xy_valid_index(int x, int y);
int tp_key_is_valid(int key);
int tp_key_is_alive(int key);
int get_tp_value(int index);
int get_tp_index(int key);

int valid_key();
int get_valid();
int valid_check();
int mini_wait_valid(int clicks, int defkey, int isptr, ...);
