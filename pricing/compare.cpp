// Screen of a later issue, reached from the overview screen: draws nothing
// and returns at once.
#include "driver.h"

int compare(int) {
    return 0;
}
