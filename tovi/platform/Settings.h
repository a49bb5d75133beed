#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tovi::Platform {

// The persistent settings store: a tree of keys ("SOFTWARE\Ombrix\Zubo",
// "SOFTWARE\Ombrix\Zubo\Test3D"), each holding named, typed values. Key paths
// and value names are compared ignoring ASCII case.
//
// One text file per root holds the whole tree. The parsed tree is kept in
// memory, shared by every Settings object of the same file in the process,
// and read again only when the file changed on disk. A change that alters
// the stored values refreshes the tree, applies itself and writes the file
// whole through a temporary file and a rename, under an exclusive lock on a
// companion lock file, so that two processes (the game and the screen-saver
// launcher) can share the store without losing each other's values. Reads
// need no lock (a file is only ever replaced whole), so they work in a
// read-only folder. A change that could not be written stays in memory and
// is written with the next change; failures are reported to SaveFailures.
//
// A file larger than kMaxFileSize is moved aside (its name followed by
// ".too-large") and the store starts empty.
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
    // No value is larger (a text with its closing zero byte): a larger one is refused when
    // written and skipped when read, and so goes from the file with its next write.
    static constexpr size_t kMaxValueSize = 64u << 10;
    // Appended to the name of a file that was too large, when it is moved aside.
    static constexpr const char* kSetAsideSuffix = ".too-large";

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
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The file of a root's store.
    static std::filesystem::path RootFile(Root root);
    const std::filesystem::path& File() const { return mFile; }

    // From here until CommitBatch, the writes and erasures of this object are
    // held in memory (its reads see them); CommitBatch then stores them with
    // one write of the file, or none when they change nothing. False (with
    // the reason in error) when the file could not be written.
    void BeginBatch();
    bool CommitBatch(std::string* error = nullptr);

    // Sets a value, creating its key. False when the store could not be read
    // or written, when a number is not exactly 4 bytes, or when the value is
    // larger than kMaxValueSize; error (when given) then names the failed step.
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
    struct Store;
    // A write (or an erasure) of one value.
    struct Change {
        std::string key;  // normalised
        bool erase = false;
        Value value;
    };
    enum class Load { Ok, Missing, Failed };

    // The one store of a file in the process.
    static std::shared_ptr<Store> StoreOf(const std::filesystem::path& file);
    // Brings the store's tree up to the file on disk. With locked, the
    // caller holds the exclusive file lock.
    static Load Refresh(Store& store, bool locked, std::string* error);
    // Moves a file that is too large aside; false with the reason when it could not.
    static bool SetAside(Store& store, bool locked, std::string& why);
    static bool ApplyTo(Tree& tree, const Change& change);
    static bool Differs(const Tree& tree, const Change& change);
    bool Apply(const std::vector<Change>& changes, std::string* error);
    bool Find(std::string_view key, std::string_view name, Value& value);
    // This object's held change of a value, or null.
    const Change* Held(std::string_view key, std::string_view name) const;

    std::filesystem::path mFile;
    std::shared_ptr<Store> mStore;
    bool mBatching = false;
    std::vector<Change> mHeld;
};

}  // namespace Tovi::Platform
