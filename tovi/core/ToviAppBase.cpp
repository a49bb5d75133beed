/*
 * Keeps the global pointer to the application object, the image set and the named properties. Each
 * value type has its own map, so one id can hold a text and a boolean at the same time. The image
 * functions take the display lock; the property functions take none.
 */
#include "tovi/core/ToviAppBase.h"

#include "tovi/core/TextUtil.h"

namespace Tovi {

ToviAppBase* gToviAppBase = nullptr;

ToviAppBase::ToviAppBase() { gToviAppBase = this; }

ToviAppBase::~ToviAppBase() {
    // If a second object was made after this one, the pointer already names that one and has to
    // stay.
    if (gToviAppBase == this) gToviAppBase = nullptr;
}

void ToviAppBase::AddMemoryImage(MemoryImage* image) {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    mImageSet.insert(image);
}

void ToviAppBase::RemoveMemoryImage(MemoryImage* image) {
    // The display lock is recursive, so a thread that already holds it through GetDisplayLock can
    // call this without blocking itself.
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    mImageSet.erase(image);
    RemoveImageTexture(image);
}

void ToviAppBase::RemoveImageTexture(MemoryImage*) {}

bool ToviAppBase::ContainsMemoryImage(MemoryImage* image) {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    return mImageSet.count(image) != 0;
}

size_t ToviAppBase::GetMemoryImageCount() {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    return mImageSet.size();
}

void ToviAppBase::SetStringProperty(const std::string& id, const std::wstring& value) {
    mStringProperties[id] = value;
}

void ToviAppBase::SetBoolProperty(const std::string& id, bool value) { mBoolProperties[id] = value; }

void ToviAppBase::SetIntegerProperty(const std::string& id, int value) { mIntProperties[id] = value; }

void ToviAppBase::SetDoubleProperty(const std::string& id, double value) { mDoubleProperties[id] = value; }

std::string ToviAppBase::GetStringProperty(const std::string& id, const std::string& defaultValue) const {
    auto it = mStringProperties.find(id);
    return it == mStringProperties.end() ? defaultValue : WideToNarrow(it->second);
}

bool ToviAppBase::GetBoolProperty(const std::string& id, bool defaultValue) const {
    auto it = mBoolProperties.find(id);
    return it == mBoolProperties.end() ? defaultValue : it->second;
}

} // namespace Tovi
