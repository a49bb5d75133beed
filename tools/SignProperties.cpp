// Signs properties files: writes "<file>.sig" beside each file given, holding
// the 24 hexadecimal digits that the application's signature check accepts.
//
//   sign_properties [--build N] [--key MODULUS_HEX PRIVATE_EXPONENT_HEX] FILE...
//
// --build gives the signature build number of the program that will read the
// files (0 unless the program's signature build text was patched). --key signs
// with another key pair than the project's own.
//
// The project's private exponent is kept here in plain sight: the 96-bit key
// only catches accidental edits of the files, it is no secret and no security.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tovi/core/PropertiesSignature.h"

namespace {

const char kPrivateExponentHex[] = "3DAE8F1FF0BC8955FF6D6EB9";

int Usage() {
    std::fprintf(stderr,
                 "usage: sign_properties [--build N] [--key MODULUS_HEX PRIVATE_EXPONENT_HEX] "
                 "FILE...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int32_t build = 0;
    std::string modulus = Tovi::kSignatureModulusHex;
    std::string exponent = kPrivateExponentHex;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--build" && i + 1 < argc) {
            char* end = nullptr;
            long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 0 || value > 99999999) return Usage();
            build = int32_t(value);
        } else if (arg == "--key" && i + 2 < argc) {
            modulus = argv[++i];
            exponent = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) return Usage();

    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "sign_properties: cannot read %s\n", file.c_str());
            return 1;
        }
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string signature = Tovi::MakeSignature(build, reinterpret_cast<const uint8_t*>(bytes.data()),
                                                    bytes.size(), exponent, modulus);
        std::ofstream out(file + ".sig", std::ios::binary | std::ios::trunc);
        out << signature;
        out.close();
        if (!out) {
            std::fprintf(stderr, "sign_properties: cannot write %s.sig\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
