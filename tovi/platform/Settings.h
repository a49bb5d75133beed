#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace Tovi::Platform {

// The persistent settings store: a tree of keys ("SOFTWARE\Ombrix\Zubo",
// "SOFTWARE\Ombrix\Zubo\Test3D"), each holding named, typed values. Key paths
// and value names are compared ignoring ASCII case.
//
// One text file per root holds the whole tree. Every change reads the file,
// applies itself and writes the file whole through a temporary file and a
// rename, all under an exclusive lock on a companion lock file, so that two
// processes (the game and the screen-saver launcher) can share the store
// without losing each other's values. Reads take a shared lock.
//
// File format, one item a line:
//   [key path]                  starts a key
//   name=sz:text                a text value (the stored bytes minus one
//                               trailing zero byte)
//   name=dword:-12              a 32-bit number
//   name=hex:00ff               binary bytes
//   name=hex(7):00ff            bytes of any other type code
// In key paths, names and texts, '%' followed by two hexadecimal digits stands
// for a byte that could not be written plainly (controls, '%', '=', '[', ']', ';', '#').
class Settings {
public:
    // Type codes of stored values. The numbers are kept in replay files.
    static constexpr uint32_t kText = 1;
    static constexpr uint32_t kBinary = 3;
    static constexpr uint32_t kNumber = 4;

    // Store files are never read beyond this size.
    static constexpr size_t kMaxFileSize = 16u << 20;

    enum class Root { LocalMachine, CurrentUser };

    struct Value {
        std::string name;  // as first written
        uint32_t type = kBinary;
        std::string bytes;
    };
    struct Key {
        std::string path;                     // as first written
        std::map<std::string, Value> values;  // by lower-cased name
    };
    using Tree = std::map<std::string, Key>;  // by lower-cased path

    // The store of a root, in Paths::ConfigDir() ("LocalMachine.settings",
    // "CurrentUser.settings").
    explicit Settings(Root root = Root::LocalMachine);
    // A store kept in the given file.
    explicit Settings(std::filesystem::path file);

    const std::filesystem::path& File() const { return mFile; }

    // Sets a value, creating its key. False when the store could not be read
    // or written, or when a number is not exactly 4 bytes; error (when given)
    // then names the failed step.
    bool Write(std::string_view key, std::string_view name, uint32_t type, const void* data, size_t size,
               std::string* error = nullptr);
    // Reads a value into a buffer of capacity bytes. size gives the capacity
    // and receives the stored length. False when the value is missing, or
    // when it is larger than the capacity (size then holds the length needed
    // and the buffer is untouched).
    bool Read(std::string_view key, std::string_view name, uint32_t& type, void* buffer, uint32_t& size);
    // Removes a value; false when it did not exist or the store failed.
    bool Erase(std::string_view key, std::string_view name);
    bool KeyExists(std::string_view key);

    // Typed forms. A value of another type reads as missing; the out-argument
    // changes only on success.
    bool WriteText(std::string_view key, std::string_view name, std::string_view text);
    bool WriteNumber(std::string_view key, std::string_view name, int32_t number);
    bool ReadText(std::string_view key, std::string_view name, std::string& text);
    bool ReadNumber(std::string_view key, std::string_view name, int32_t& number);

    // The file format. Parse keeps every well-formed line and skips the
    // others; it returns false (with the first problem and its line in error)
    // when any line was skipped.
    static bool Parse(std::string_view text, Tree& tree, std::string* error = nullptr);
    static std::string Format(const Tree& tree);

private:
    enum class Load { Ok, Missing, Failed };
    Load LoadTree(Tree& tree, std::string* error);
    bool Find(std::string_view key, std::string_view name, Value& value);

    std::filesystem::path mFile;
};

}  // namespace Tovi::Platform
