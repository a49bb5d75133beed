#include "tovi/core/TuningFileTable.h"

namespace Tovi {

TuningFileTable& TuningFileTable::Instance() {
    // Never destroyed, like the cells it leads to.
    static TuningFileTable* table = new TuningFileTable;
    return *table;
}

}  // namespace Tovi
