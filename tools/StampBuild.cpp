// Writes the build number and date into a finished program file, over the
// placeholder of its build text: "00000000" and a run of 72 capital letters
// that fill the 80-byte field. The number goes in as 8 decimal digits, the
// date after it, ended by zero bytes to the end of the field.
//
//   stamp_build PROGRAM STAMP_FILE
//
// STAMP_FILE holds the number and the date on one line ("1312 2026-12-17"),
// as cmake/BuildStamp.cmake writes it. A program without the placeholder, or
// with more than one, is refused: nothing is written then.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

constexpr size_t kDigits = 8, kFieldSize = 80;

int Fail(const std::string& text) {
    std::fprintf(stderr, "stamp_build: %s\n", text.c_str());
    return 1;
}

// Where the placeholder stands in the bytes; npos when it is not there, and
// kMany when it is there more than once.
constexpr size_t kMany = std::string::npos - 1;
size_t FindPlaceholder(const std::string& bytes) {
    const std::string zeros(kDigits, '0');
    size_t found = std::string::npos;
    for (size_t at = bytes.find(zeros); at != std::string::npos && at + kFieldSize <= bytes.size();
         at = bytes.find(zeros, at + 1)) {
        size_t i = at + kDigits;
        while (i < at + kFieldSize && bytes[i] >= 'A' && bytes[i] <= 'Z') ++i;
        if (i < at + kFieldSize) continue;
        if (found != std::string::npos) return kMany;
        found = at;
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: stamp_build PROGRAM STAMP_FILE\n");
        return 2;
    }
    std::ifstream stampFile(argv[2]);
    std::string line;
    std::getline(stampFile, line);
    std::istringstream fields(line);
    long number = -1;
    std::string date;
    fields >> number;
    std::getline(fields >> std::ws, date);
    if (!stampFile || number < 0 || number > 99999999)
        return Fail(std::string("no build number of at most 8 digits in ") + argv[2]);
    if (date.size() >= kFieldSize - kDigits) return Fail("the build date does not fit the build text");

    std::fstream program(argv[1], std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(program)), std::istreambuf_iterator<char>());
    if (!program) return Fail(std::string("cannot read ") + argv[1]);
    const size_t at = FindPlaceholder(bytes);
    if (at == std::string::npos) return Fail(std::string("no build text placeholder in ") + argv[1]);
    if (at == kMany) return Fail(std::string("more than one build text placeholder in ") + argv[1]);

    char digits[kDigits + 1];
    std::snprintf(digits, sizeof digits, "%08ld", number);
    std::string field = digits + date;
    field.resize(kFieldSize, '\0');
    program.clear();
    program.seekp(std::streamoff(at));
    program.write(field.data(), std::streamsize(field.size()));
    program.close();
    if (!program) return Fail(std::string("cannot write ") + argv[1]);
    return 0;
}
