// The program's task.
#include "win/kernel.h"

// GetCurrentTask (KERNEL)
// The program is one task with one thread and one queue; its handle is always 1.
HTASK WINAPI GetCurrentTask(void) {
    return 1;
}
