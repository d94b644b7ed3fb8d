// The questionnaire, printed letter and driving-game set-up screens are not
// on this disk yet: each returns Esc at once.
#include "getkey.h"
#include "vakoglim.h"

int drive_setup(int) {
    return KEY_ESC;
}
int back_to_mode13(int) {
    return KEY_ESC;
}
int customer_intro(int) {
    return KEY_ESC;
}
int customer_feed(int) {
    return KEY_ESC;
}
int cust_quest_1(int) {
    return KEY_ESC;
}
int cust_quest_2(int) {
    return KEY_ESC;
}
int cust_quest_3(int) {
    return KEY_ESC;
}
int cust_quest_4(int) {
    return KEY_ESC;
}
int cust_quest_5(int) {
    return KEY_ESC;
}
int cust_quest_6(int) {
    return KEY_ESC;
}
int cust_quest_7(int) {
    return KEY_ESC;
}
int cust_quest_8(int) {
    return KEY_ESC;
}
int cust_quest_9(int) {
    return KEY_ESC;
}
int cust_quest_10(int) {
    return KEY_ESC;
}
int cust_quest_11(int) {
    return KEY_ESC;
}
int cust_quest_12(int) {
    return KEY_ESC;
}
int cust_quest_13(int) {
    return KEY_ESC;
}
int final_screen(int) {
    return KEY_ESC;
}
