/*
 * Keeps one focused button per group and turns key codes into actions for the buttons' processors.
 * A group must get B_INITALL first; until then other commands only pass on a key from keyfn.
 * B_PROCESS then reads keys in a loop and hands each to move_key, other_key or the focused button,
 * until a processor returns non-zero, a key is left to the caller or keyfn gives 0. The focus
 * stays in pCurrent between calls.
 */
#include "button.h"

#include "getkey.h"

namespace {

int call(btn_s* b, Act_t action) {
    return (b != nullptr && b->processor != nullptr) ? b->processor(action, b) : 0;
}

bool ignored(const btn_s* b) {
    return (b->state & B_IGNORE) != 0;
}

// B_DESELECT goes to the button that has the focus, not to btn, which becomes current without
// being called. Touch, click and keyboard actions move the focus first, so the old button is
// deselected before the new one acts. The remaining actions leave the focus alone.
int BtnAction(BtnGrp_s* grp, btn_s* btn, Act_t action) {
    if (action == B_DESELECT) {
        call(grp->pCurrent, B_DESELECT);
        grp->pCurrent = btn;
        return 0;
    }
    if (action == B_TOUCH || action == B_CLICK || action == B_DBLCLICK || action == B_KBD) {
        if (grp->pCurrent != nullptr && grp->pCurrent != btn) call(grp->pCurrent, B_DESELECT);
        grp->pCurrent = btn;
    }
    return call(btn, action);
}

// The `move` slot of a movement key, else -1.
int move_slot(int key) {
    switch (key) {
    case KEY_LEFT:
        return B_MOVE_LEFT;
    case KEY_RIGHT:
        return B_MOVE_RIGHT;
    case KEY_UP:
        return B_MOVE_UP;
    case KEY_DOWN:
        return B_MOVE_DOWN;
    case KEY_TAB:
        return B_MOVE_TAB;
    case KEY_SHIFT_TAB:
        return B_MOVE_BACKTAB;
    default:
        return -1;
    }
}

// What one movement key does from the working button.
enum class Step { next_key, again, done };

// Tab, Right and Down enter at the first button, the other movement keys at the last. The target
// gets B_KBD and is deselected at once, so it stays current for the next call without remaining
// selected. An ignored target gets no B_KBD, and the key itself is returned.
Step leave_group(BtnGrp_s* grp, int key, int& result) {
    const bool forward = key == KEY_TAB || key == KEY_RIGHT || key == KEY_DOWN;
    btn_s* target = forward ? &grp->pBtn[0] : &grp->pBtn[grp->count - 1];
    if (!ignored(target)) {
        result = BtnAction(grp, target, B_KBD);
        BtnAction(grp, target, B_DESELECT);
    } else {
        BtnAction(grp, target, B_DESELECT);
        result = key;
    }
    return Step::done;
}

// work is the button whose links are followed; it runs ahead of pCurrent while ignored buttons are
// skipped. If Right leads from button 0 to an ignored button 1, work becomes 1 and the same key
// then follows button 1's Right link, with the focus still on 0.
Step move_key(BtnGrp_s* grp, btn_s*& work, int key, int& result) {
    const int m = work->move[move_slot(key)];
    if (m >= 0 && m < grp->count) {
        btn_s* target = &grp->pBtn[m];
        if (ignored(target)) {
            work = target;
            return Step::again;
        }
        result = BtnAction(grp, target, B_KBD);
        return result != 0 ? Step::done : Step::next_key;
    }
    if (m == B_LINK_LEAVE) return leave_group(grp, key, result);
    if (m == B_LINK_RETURN) {
        result = key;
        return Step::done;
    }
    // Ignore, or a link outside the group: no move.
    return Step::next_key;
}

// The first button in array order that matches takes the key, and id is tested before DblId and
// Tid. An unmatched key ends processing and goes back to the caller.
Step other_key(BtnGrp_s* grp, int key, int& result) {
    for (int i = 0; i < grp->count; ++i) {
        btn_s* b = &grp->pBtn[i];
        Act_t action = B_NONE;
        if (key == b->id)
            action = B_CLICK;
        else if (key == b->DblId)
            action = B_DBLCLICK;
        else if (key == b->Tid)
            action = B_TOUCH;
        else
            continue;
        // Sent before the ignore test, so an ignored button with B_CLICKERR still reports the
        // error, and its key is then swallowed.
        if ((b->state & B_CLICKERR) != 0 && action != B_TOUCH) BtnAction(grp, b, B_SELECTERR);
        if (ignored(b)) return Step::next_key;
        result = BtnAction(grp, b, action);
        return result != 0 ? Step::done : Step::next_key;
    }
    result = key;
    return Step::done;
}

int BtnProcess(BtnKeyFn keyfn, BtnGrp_s* grp) {
    btn_s* work = grp->pCurrent;
    int key = 0;
    bool pending = false;
    // Ignored buttons may link to each other in a ring, so the hops made for one key are counted.
    int hops = 0;
    for (;;) {
        if (!pending) {
            key = keyfn ? keyfn() : 0;
            work = grp->pCurrent;
            hops = 0;
        }
        pending = false;
        if (key == 0) return 0;
        int result = 0;
        Step s;
        if (move_slot(key) >= 0)
            s = move_key(grp, work, key, result);
        else if (key == KEY_ENTER)
            s = (result = BtnAction(grp, grp->pCurrent, B_CR)) != 0 ? Step::done : Step::next_key;
        else
            s = other_key(grp, key, result);
        if (s == Step::done) return result;
        // Hops through ignored buttons: at most one per button, then the key
        // is dropped as no move.
        if (s == Step::again && ++hops <= grp->count) pending = true;
    }
}

} // namespace

int Buttons(int cmd, BtnKeyFn keyfn, BtnGrp_s* grp) {
    if (grp == nullptr || grp->pBtn == nullptr || grp->count <= 0 ||
        (!grp->initialized && cmd != B_INITALL))
        return keyfn ? keyfn() : 0;
    if (grp->pCurrent == nullptr) grp->pCurrent = &grp->pBtn[0];
    if (cmd == B_PROCESS) return BtnProcess(keyfn, grp);
    if (cmd == B_INITALL) {
        grp->initialized = 1;
        for (int i = 0; i < grp->count; ++i) call(&grp->pBtn[i], B_INIT);
        return call(grp->pCurrent, B_INITSELECT);
    }
    // Any command other than B_PROCESS and B_INITALL ends the group, which then needs B_INITALL
    // again.
    grp->initialized = 0;
    for (int i = 0; i < grp->count; ++i) call(&grp->pBtn[i], B_TERM);
    return 0;
}

int KeyInBtnGrp(BtnGrp_s* grp, int key) {
    if (grp == nullptr || grp->pBtn == nullptr) return 0;
    for (int i = 0; i < grp->count; ++i) {
        const btn_s& b = grp->pBtn[i];
        if (b.id == key || b.DblId == key || b.Tid == key) return 1;
    }
    return 0;
}

int GetCurrentBtnID(BtnGrp_s* grp) {
    if (grp == nullptr || grp->pCurrent == nullptr) return 0;
    return grp->pCurrent->id;
}
