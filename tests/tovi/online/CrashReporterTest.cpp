/*
 * Checks crash reports from the signal tables up to a real crash. The small tests call the code
 * mapping, the title and the name demangling directly. The large ones fork a child that installs
 * the reporter and dies, and the parent then reads the report file and the arguments of the
 * command the reporter started. The crash has to happen in a child because it ends the process.
 */
#include "tovi/online/CrashReporter.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/Eventually.h"
#include "support/TempDir.h"

namespace {

using Tovi::CrashReporter;

// One signal can give several codes: SIGSEGV becomes a stack overflow when the fault lies near the
// stack, and SIGABRT gets a code of its own when it came from terminate. Both abort codes have no
// name, so a report calls them unknown.
TEST(CrashReporter, SignalsMapToExceptionCodesAndNames) {
    struct Case {
        int signal, siCode;
        bool nearStack, terminated;
        uint32_t code;
        const char* name;  // null: reported as unknown
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, false, 0xC0000005, "Access Violation"},
        {SIGSEGV, SEGV_ACCERR, true, false, 0xC00000FD, "Stack Overflow"},
        {SIGBUS, BUS_ADRALN, false, false, 0x80000002, "Data Type Misalignment"},
        {SIGBUS, BUS_ADRERR, false, false, 0xC0000006, "In Page Error"},
        {SIGILL, ILL_ILLOPC, false, false, 0xC000001D, "Illegal Instruction"},
        {SIGILL, ILL_PRVOPC, false, false, 0xC0000096, "Privileged Instruction"},
        {SIGFPE, FPE_INTDIV, false, false, 0xC0000094, "Integer Divide by Zero"},
        {SIGFPE, FPE_INTOVF, false, false, 0xC0000095, "Integer Overflow"},
        {SIGFPE, FPE_FLTDIV, false, false, 0xC000008E, "Divide by Zero"},
        {SIGFPE, FPE_FLTUND, false, false, 0xC0000093, "Float Underflow"},
        {SIGTRAP, TRAP_BRKPT, false, false, 0x80000003, "Breakpoint"},
        {SIGABRT, 0, false, true, 0xE06D7363, nullptr},
        {SIGABRT, 0, false, false, 0x40000015, nullptr},
    };
    for (const Case& c : cases) {
        uint32_t code = CrashReporter::CodeForSignal(c.signal, c.siCode, c.nearStack, c.terminated);
        EXPECT_EQ(code, c.code) << c.signal << "/" << c.siCode;
        const char* name = CrashReporter::ExceptionName(code);
        if (c.name)
            EXPECT_STREQ(name, c.name);
        else
            EXPECT_EQ(name, nullptr);
    }
    EXPECT_EQ(CrashReporter::ExceptionName(0xFFFFFFFF), nullptr);  // the table's end is never matched
}

TEST(CrashReporter, TitleAndReadableNames) {
    std::string report = "Exception: x\r\nModule: zubo\r\nLogical Address: 0002:0001B3C4\r\n\r\n";
    EXPECT_EQ(CrashReporter::TitleOf(report), "Exception at 0002:0001B3C4");
    // The offset after the plus sign is kept apart from the name and put back behind it. Plain
    // names, and names that start like mangled ones but don't decode, stay as they are.
    EXPECT_EQ(CrashReporter::DemangleNames("00 0002:00000010 zubo _ZN4Tovi3FooEv+0x1F\r\n"
                                           "00 0001:00000000 libc.so.6 abort+0x2\r\n _Znot_a_name+0x1"),
              "00 0002:00000010 zubo Tovi::Foo()+0x1F\r\n00 0001:00000000 libc.so.6 abort+0x2\r\n "
              "_Znot_a_name+0x1");
}

// Inlining would remove this function's own frame, and the report is searched for its name.
__attribute__((noinline)) void FaultHere() {
    // Because the address is volatile, the compiler can't see a constant null pointer and drop or
    // replace the store.
    static volatile uintptr_t zero = 0;
    *reinterpret_cast<volatile int*>(zero) = 42;
}

// On a thread of its own, where nothing catches it.
void ThrowOnAThread() {
    // An exception that leaves a thread's function calls std::terminate, so the process aborts
    // before join returns. On the main thread the test framework could catch it.
    std::thread([] { throw std::runtime_error("the level file vanished"); }).join();
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WaitForFile(const std::filesystem::path& path) {
    // Existing is not enough: the shell creates the file when it sets up the redirection, before
    // printf has written to it.
    return ZuboTest::Eventually([&] { return std::filesystem::exists(path) && !ReadText(path).empty(); });
}

// Runs body in a child process with the reporter installed; the report
// mode's command records its arguments in "started". The child's end status.
int CrashInChild(const ZuboTest::TempDir& dir, void (*body)()) {
    // The child works on its own copy of the reporter's settings, so the parent's stay at their
    // defaults.
    pid_t pid = fork();
    if (pid == 0) {
        CrashReporter::ReportHost() = "reports.example:8080";
        // The last "sh" becomes $0 of the script, so the arguments the reporter appends start at
        // $1 and are printed one to a line.
        CrashReporter::SetReportCommandPrefix(
            {"/bin/sh", "-c", "printf '%s\\n' \"$@\" > \"" + (dir / "started").string() + "\"", "sh"});
        CrashReporter::SetAppInfo("Product: Test\r\nVersion: 1.0\r\n");
        // A failed install ends with status 3 and no signal, which the callers notice through
        // WIFSIGNALED.
        if (!CrashReporter::Install((dir / "crash.txt").string(), "/proc/self/exe")) _exit(3);
        body();
        // _exit skips destructors and exit handlers; otherwise a child whose body returned would
        // carry on with the parent's cleanup.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(CrashReporter, FaultingChildWritesACompleteReportAndStartsTheReportMode) {
    ZuboTest::TempDir dir;
    // The older report has to be replaced, not added to: the new text must start at position 0.
    dir.Write("crash.txt", "an older report\n");
    int status = CrashInChild(dir, FaultHere);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    std::string report = ReadText(dir / "crash.txt");
    EXPECT_EQ(report.rfind("Exception: Access Violation (code 0xc0000005) at address ", 0), 0u) << report;
    EXPECT_NE(report.find("FaultHere"), std::string::npos) << report;  // the faulting function is named
    EXPECT_NE(report.find("\r\nLogical Address: "), std::string::npos);
    EXPECT_NE(report.find("\r\nRIP:"), std::string::npos);
    EXPECT_NE(report.find("\r\nSystem: Linux"), std::string::npos);
    EXPECT_NE(report.find("\r\n\r\nProduct: Test\r\nVersion: 1.0\n"), std::string::npos);
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report.back(), '\n');
    // The application's info ends in a line break of its own, yet the report must close with one
    // newline, not an empty line.
    EXPECT_NE(report[report.size() - 2], '\n');
    EXPECT_FALSE(std::filesystem::exists(dir / "crash.txt.tmp"));

    // The command runs in a process of its own, so the crashed child's end does not mean that it
    // has finished.
    ASSERT_TRUE(WaitForFile(dir / "started"));
    std::vector<std::string> args;
    std::istringstream lines(ReadText(dir / "started"));
    for (std::string line; std::getline(lines, line);) args.push_back(line);
    CrashReporter::ReportModeSettings settings;
    // Parsing the recorded arguments shows that the crash side and the report mode agree on their
    // form. The text comparison below works because the child never changed the default.
    ASSERT_TRUE(CrashReporter::ParseReportModeArguments(args, settings));
    EXPECT_EQ(settings.reportPath, (dir / "crash.txt").string());
    EXPECT_EQ(settings.host, "reports.example:8080");
    EXPECT_TRUE(settings.hadApplication);
    EXPECT_EQ(settings.errorText, CrashReporter::ErrorText());
}

TEST(CrashReporter, EscapingExceptionIsReportedWithItsText) {
    ZuboTest::TempDir dir;
    int status = CrashInChild(dir, ThrowOnAThread);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    std::string report = ReadText(dir / "crash.txt");
    EXPECT_EQ(report.rfind("Unknown exception: (code 0xe06d7363) at address ", 0), 0u) << report;
    EXPECT_NE(report.find("Uncaught exception: the level file vanished\r\n"), std::string::npos) << report;
    EXPECT_TRUE(WaitForFile(dir / "started"));
}

}  // namespace
