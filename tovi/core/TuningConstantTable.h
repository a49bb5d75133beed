#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace Tovi {

// Names a tuning literal may use instead of a number (the game registers its
// resource ids as "<NAME>_ID").
class TuningConstantTable {
public:
    static TuningConstantTable& Instance();
    // Inserts the name or overwrites its value.
    void Register(const std::string& name, int32_t value);
    bool Find(const std::string& name, int32_t& value) const;

private:
    mutable std::mutex mLock;
    std::map<std::string, int32_t> mValues;
};

}  // namespace Tovi
