/*
 * Turns a library name into a table of functions held in memory. Names are reduced to a lower-case
 * key, and overrides are consulted before the built-in tables. Each loaded Library holds its own
 * copy, so later overrides affect only later loads.
 */
#include "tovi/platform/sdl/Library.h"

#include <cctype>
#include <mutex>
#include <optional>

#include "tovi/platform/sdl/DirectSound.h"

namespace Tovi::Platform {

namespace {
std::mutex gLock;
// An entry holding nullopt marks a removed name; with no entry, the built-in table applies.
std::map<std::string, std::optional<Library::Table>> gOverrides;

std::string Key(const std::string& fileName) {
    // Either slash separates folders, so "Data/BASS.dll" gives "bass.dll".
    size_t cut = fileName.find_last_of("\\/");
    std::string key = cut == std::string::npos ? fileName : fileName.substr(cut + 1);
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

std::optional<Library::Table> BuiltIn(const std::string& key) {
    if (key == "dsound.dll") return DirectSoundLibraryTable();
    if (key == "bass.dll") return BassLibraryTable();
    if (key == "fmod.dll") return FmodLibraryTable();
    return std::nullopt;
}
}  // namespace

Library::Table DirectSoundLibraryTable() {
    return {{"DirectSoundCreate", reinterpret_cast<void*>(&DirectSoundCreate)}};
}

Library* Library::Load(const std::string& fileName) {
    std::string key = Key(fileName);
    std::optional<Table> table;
    {
        std::lock_guard<std::mutex> guard(gLock);
        auto it = gOverrides.find(key);
        table = it != gOverrides.end() ? it->second : BuiltIn(key);
    }
    if (!table) return nullptr;
    // The caller owns the result and releases it through Free.
    return new Library(key, std::move(*table));
}

void Library::Free(Library* library) {
    delete library;
}

void* Library::Symbol(const std::string& name) const {
    auto it = mTable.find(name);
    return it == mTable.end() ? nullptr : it->second;
}

void Library::Register(const std::string& fileName, Table table) {
    std::lock_guard<std::mutex> guard(gLock);
    gOverrides[Key(fileName)] = std::move(table);
}

void Library::Remove(const std::string& fileName) {
    std::lock_guard<std::mutex> guard(gLock);
    // Erasing instead would bring the built-in table back.
    gOverrides[Key(fileName)] = std::nullopt;
}

void Library::Restore(const std::string& fileName) {
    std::lock_guard<std::mutex> guard(gLock);
    gOverrides.erase(Key(fileName));
}

}  // namespace Tovi::Platform
