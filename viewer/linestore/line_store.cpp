// The program-wide LineStore record.
#include "linestore/line_store.h"

LineStoreRecord LineStore;

void ResetLineStore() {
    LineStore = LineStoreRecord{};
}
