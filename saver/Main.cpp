#include <string>
#include <vector>

#include "saver/SaverProgram.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return Tovi::SaverProgram::Main(args);
}
