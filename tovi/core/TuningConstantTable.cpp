#include "tovi/core/TuningConstantTable.h"

namespace Tovi {

TuningConstantTable& TuningConstantTable::Instance() {
    // Never destroyed: tuning values may be read while statics are torn down.
    static TuningConstantTable* table = new TuningConstantTable;
    return *table;
}

void TuningConstantTable::Register(const std::string& name, int32_t value) {
    std::lock_guard<std::mutex> guard(mLock);
    mValues[name] = value;
}

bool TuningConstantTable::Find(const std::string& name, int32_t& value) const {
    std::lock_guard<std::mutex> guard(mLock);
    auto it = mValues.find(name);
    if (it == mValues.end()) return false;
    value = it->second;
    return true;
}

}  // namespace Tovi
