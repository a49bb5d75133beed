#include "glintmoor/app/AppProgressFiles.h"

#include "tovi/core/Buffer.h"
#include "tovi/app/ToviAppBase.h"

namespace Tovi {

bool AppProgressFiles::Read(const std::string& name, std::string& bytes) {
    Buffer buffer;
    if (!mApp.ReadBufferFromFile(name, buffer)) return false;
    const uint8_t* data = buffer.Data();
    bytes.assign(reinterpret_cast<const char*>(data), data ? buffer.ByteLength() : 0);
    return true;
}

bool AppProgressFiles::Write(const std::string& name, const std::string& bytes) {
    return mApp.WriteBytesToFile(name, bytes.data(), bytes.size());
}

bool AppProgressFiles::Erase(const std::string& name) {
    return mApp.EraseFile(name);
}

}  // namespace Tovi
