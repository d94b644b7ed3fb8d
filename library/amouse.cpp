/*
 * Reads the pointer into a mouse_struct and tests such readings against a box or an earlier
 * reading.
 */
#include "amouse.h"

#include "mouse.h"
#include "pc/pc.h"

int get_mouse_status(mouse_struct* m) {
    const int b = pd_read(&m->x, &m->y);
    m->left_button = (b & PD_LEFT) ? 1 : 0;
    m->center_button = 0;
    m->right_button = (b & PD_RIGHT) ? 2 : 0;
    m->any_button = (m->left_button || m->center_button || m->right_button) ? 1 : 0;
    return m->any_button;
}

int mouse_in_box(int x1, int y1, int x2, int y2, mouse_struct* m) {
    return x1 <= m->x && m->x <= x2 && y1 <= m->y && m->y <= y2 ? 1 : 0;
}

// A held button counts as activity even when the pointer rests; a release alone does not.
int mouse_active(mouse_struct* curr, mouse_struct* old) {
    return curr->x != old->x || curr->y != old->y || curr->any_button ? 1 : 0;
}

void get_key_or_click() {
    pd_show();
    mouse_struct m{};
    for (;;) {
        if (pc::kbhit()) {
            (void)pc::getch();
            // The key has been consumed, so the caller cannot tell which it was.
            return;
        }
        if (get_mouse_status(&m)) return;
    }
}
