#pragma once
#include <map>
#include <string>

namespace Tovi::Platform {

// Libraries that the framework loads by name ("dsound.dll", "bass.dll",
// "fmod.dll", ...) are function tables built into the layer, looked up by the
// names the framework uses. A test may register a table of its own under a
// name (a partial one reaches the binding's failure paths) or remove one.
class Library {
public:
    using Table = std::map<std::string, void*>;

    // The library of that file name (folders and case are ignored), or null.
    static Library* Load(const std::string& fileName);
    static void Free(Library* library);
    // The function of that exact name, or null.
    void* Symbol(const std::string& name) const;
    // Sets fn to the function of that name as its type; false when missing.
    template <typename Fn>
    bool Bind(const std::string& name, Fn& fn) const {
        fn = reinterpret_cast<Fn>(Symbol(name));
        return fn != nullptr;
    }

    // Replaces the table of a library name; Remove makes the name unloadable;
    // Restore brings back the built-in table (or none).
    static void Register(const std::string& fileName, Table table);
    static void Remove(const std::string& fileName);
    static void Restore(const std::string& fileName);

    const std::string& Name() const { return mName; }

private:
    Library(std::string name, Table table) : mName(std::move(name)), mTable(std::move(table)) {}
    std::string mName;
    Table mTable;
};

// The built-in tables, defined beside their shims.
Library::Table DirectSoundLibraryTable();
Library::Table BassLibraryTable();
Library::Table FmodLibraryTable();

}  // namespace Tovi::Platform
