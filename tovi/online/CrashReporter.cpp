/*
 * Catches fatal signals and escaping exceptions, writes a report to disk and starts the program
 * again to show it. Install and the setters fill one process-wide HandlerState ahead of time,
 * including a finished argument list. On a fault OnFault claims that state, has FormatReport fill
 * its buffer, saves the file, runs the hook, starts the report mode and lets the signal end the
 * process. OnTerminate only stores the exception's text and aborts, which leads into the same
 * path. The functions at the end work on ordinary strings: they take the arguments apart again and
 * make the report readable.
 */
#include "tovi/online/CrashReporter.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

#include "tovi/online/CrashMapFile.h"
#include "tovi/online/CrashSymbols.h"
#include "tovi/online/CrashText.h"
#include "tovi/platform/TextCodec.h"

extern char** environ;

namespace Tovi {

namespace {

struct NamedCode {
    uint32_t code;
    const char* name;
};

// kCxxExceptionCode and kAbortCode are not listed here, so reports of those two begin with
// "Unknown exception".
constexpr NamedCode kExceptionNames[] = {
    {0x40000005, "Segment Notification"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single step"},
    {0x00000000, "Wait 0"},
    {0x00000080, "Abandoned Wait 0"},
    {0x000000C0, "User APC"},
    {0x00000102, "Timeout"},
    {0x00000103, "Pending"},
    {0x80000001, "Guard Page Violation"},
    {0x80000002, "Data Type Misalignment"},
    {0xC0000005, "Access Violation"},
    {0xC0000006, "In Page Error"},
    {0xC0000017, "No Memory"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Divide by Zero"},
    {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"},
    {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},
    {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"},
    {0xC00000FD, "Stack Overflow"},
    {0xC000013A, "Ctrl+C Exit"},
};

// HandlerState::previous is indexed like this list, so entry i there belongs to signal i here.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr int kSignalCount = int(sizeof kSignals / sizeof kSignals[0]);
constexpr size_t kAltStackSize = 64 * 1024;
constexpr size_t kReportSize = 64 * 1024;
constexpr size_t kAppInfoSize = 8 * 1024;
// CopyText cuts longer paths to 4095 bytes and a terminator.
constexpr size_t kPathSize = 4096;
constexpr int kMaxFrames = 64;
constexpr unsigned kHookSeconds = 5;

// Everything the handler touches, made before any fault.
struct HandlerState {
    struct sigaction previous[kSignalCount];
    // Set only once every handler is in place; the destructor restores nothing before that.
    bool installed = false;
    char reportPath[kPathSize] = {};
    // Lies beside the report, so the rename stays within one directory and replaces the old file
    // in one step.
    char reportTemp[kPathSize] = {};
    char programPath[kPathSize] = {};
    char report[kReportSize] = {};
    // One copy is current while SetAppInfo fills the other; the lowest bit of appInfoIndex selects
    // the current one.
    char appInfo[2][kAppInfoSize] = {};
    std::atomic<int> appInfoIndex{0};
    // The hook writes here during the crash. As argv already points here, the command needs no
    // rebuilding then.
    char attach[kPathSize] = {};
    CrashReporter::AfterReportHook hook = nullptr;
    std::atomic<bool> terminated{false};
    char terminateText[1024] = {};  // what the escaping exception said
    // The id of the thread that reports, or 0 while there is none. It is not reset, as the process
    // ends after one report.
    std::atomic<long> owner{0};
    // Kept for OnHookTimeout, which is called with SIGALRM and not with the signal that caused the
    // crash.
    int signal = 0;
    CrashSymbols symbols;
    // The report mode's command: strings and the pointers handed to execve
    // (the attachment's slot points at `attach`).
    std::vector<std::string> prefix;
    std::vector<std::string> args;
    // Points into the strings of args, so it has to be rebuilt whenever args changes.
    std::vector<char*> argv;
    size_t attachSlot = 0;
    std::map<std::string, std::string> fields;

    // At exit the handlers before it come back before its buffers go.
    ~HandlerState() {
        if (!installed) return;
        for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &previous[i], nullptr);
        installed = false;
    }
};

HandlerState& State() {
    // Constructed on first use. Install uses it before it sets any handler, so a handler does not
    // have to construct it.
    static HandlerState state;
    return state;
}

void CopyText(char* to, size_t size, const std::string& from) {
    // The size must be at least 1, as one byte is kept for the terminator: "abcdef" into 4 bytes
    // becomes "abc".
    size_t n = std::min(size - 1, from.size());
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

// Returns a pointer into the path itself, so it allocates nothing and can run in the handler.
// "/opt/game/run" gives "run"; a path that ends in a slash gives an empty text.
const char* PathTail(const char* path) {
    const char* tail = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') tail = p + 1;
    return tail;
}

// Where an address lies: the module, its 1-based loadable segment and the
// offset in it, and the module's load address.
struct Location {
    uint64_t address = 0;
    bool found = false;
    bool mainProgram = false;
    const char* module = "";
    int segment = 0;
    uint64_t offset = 0;
    uint64_t base = 0;
};

// Called by dl_iterate_phdr for one module at a time; a nonzero result ends the search. With the
// module loaded at 0x400000 and its second loadable segment at 0x1000 in it, the address 0x401234
// gives segment 2, offset 0x234.
int FindModule(dl_phdr_info* info, size_t, void* data) {
    Location& loc = *static_cast<Location*>(data);
    int segment = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        // Counts loadable segments only, so the number differs from the index in the program
        // header table.
        ++segment;
        uint64_t start = info->dlpi_addr + ph.p_vaddr;
        if (loc.address >= start && loc.address < start + ph.p_memsz) {
            loc.found = true;
            // The loader reports the main program with an empty name, so the path given to Install
            // stands in for it.
            loc.mainProgram = !info->dlpi_name || !*info->dlpi_name;
            loc.module = loc.mainProgram ? State().programPath : info->dlpi_name;
            loc.segment = segment;
            loc.offset = loc.address - start;
            loc.base = info->dlpi_addr;
            return 1;
        }
    }
    return 0;
}

// When no module holds the address, found stays false, the module name is empty, and segment and
// offset are 0.
Location Locate(uint64_t address) {
    Location loc;
    loc.address = address;
    dl_iterate_phdr(FindModule, &loc);
    return loc;
}

// "SSSS:OOOOOOOO module symbol+0xD" for one address.
void AddFrame(CrashText& out, uint64_t pc, uint64_t lookup) {
    // The frame is looked up by one address and printed as another. For a return address, lookup
    // is one byte lower and so still inside the call; otherwise a call that ends its function
    // would be named after the next function. The difference is added back when printing: with pc
    // 0x401240 and a symbol at 0x401200, the displacement 0x3F is shown as 0x40.
    Location loc = Locate(lookup);
    out.Hex(pc, 16).Add(" ");
    if (!loc.found) {
        out.Add("????:???????? (unknown)\r\n");
        return;
    }
    out.Hex(uint64_t(loc.segment), 4)
        .Add(":")
        .Hex(loc.offset + (pc - lookup), 8)
        .Add(" ")
        .Add(PathTail(loc.module));
    uint64_t displacement = 0;
    const char* name = nullptr;
    // The program's own table is asked with an address relative to the load base, because the base
    // can change from run to run.
    if (loc.mainProgram) name = State().symbols.Find(lookup - loc.base, displacement);
    if (!name) {
        Dl_info dl{};
        // dladdr can succeed by finding the module alone, so the symbol's name and address are
        // checked as well.
        if (dladdr(reinterpret_cast<void*>(lookup), &dl) && dl.dli_sname && dl.dli_saddr) {
            name = dl.dli_sname;
            displacement = lookup - reinterpret_cast<uint64_t>(dl.dli_saddr);
        }
    }
    if (name) out.Add(" ").Add(name).Add("+0x").Hex(displacement + (pc - lookup), 1);
    out.Add("\r\n");
}

uint64_t ContextPc(const void* context) {
#if defined(__x86_64__)
    // Zero means unknown; FormatReport then leaves out the frame of the faulting instruction.
    return context ? uint64_t(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]) : 0;
#else
    (void)context;
    return 0;
#endif
}

uint64_t ContextSp(const void* context) {
#if defined(__x86_64__)
    // Zero switches off the stack overflow test in FormatReport.
    return context ? uint64_t(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RSP]) : 0;
#else
    (void)context;
    return 0;
#endif
}

void AddRegisters(CrashText& out, const void* context) {
#if defined(__x86_64__)
    if (!context) return;
    const greg_t* r = static_cast<const ucontext_t*>(context)->uc_mcontext.gregs;
    auto reg = [&](const char* name, int index, const char* after) {
        out.Add(name).Add(":").Hex(uint64_t(r[index]), 16).Add(after);
    };
    reg("RAX", REG_RAX, " ");
    reg("RBX", REG_RBX, " ");
    reg("RCX", REG_RCX, " ");
    reg("RDX", REG_RDX, "\r\n");
    reg("RSI", REG_RSI, " ");
    reg("RDI", REG_RDI, " ");
    reg("R8", REG_R8, " ");
    reg("R9", REG_R9, "\r\n");
    reg("R10", REG_R10, " ");
    reg("R11", REG_R11, " ");
    reg("R12", REG_R12, " ");
    reg("R13", REG_R13, "\r\n");
    reg("R14", REG_R14, " ");
    reg("R15", REG_R15, "\r\n");
    reg("RIP", REG_RIP, " ");
    reg("RSP", REG_RSP, "  ");
    reg("RBP", REG_RBP, "\r\n");
    // One 64-bit slot packs the selectors, 16 bits each, with CS lowest, then GS, then FS.
    uint64_t segs = uint64_t(r[REG_CSGSFS]);
    out.Add("CS:").Hex(segs & 0xFFFF, 4).Add(" GS:").Hex((segs >> 16) & 0xFFFF, 4);
    out.Add(" FS:").Hex((segs >> 32) & 0xFFFF, 4).Add("\r\n");
    out.Add("Flags:").Hex(uint64_t(r[REG_EFL]) & 0xFFFFFFFF, 8).Add("\r\n\r\n");
#else
    (void)out, (void)context;
#endif
}

bool WriteAll(int fd, const char* bytes, size_t count) {
    // write may take only part of the bytes or be interrupted by a signal, so this repeats until
    // all are out. A result of 0 counts as failure, or the loop might never end.
    while (count > 0) {
        ssize_t n = write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= size_t(n);
    }
    return true;
}

// The report and one line feed, whole: a temporary file renamed over the old one.
void WriteReportFile(const char* text, size_t length) {
    HandlerState& s = State();
    // An empty path means that no report file is wanted.
    if (!s.reportPath[0]) return;
    int fd = open(s.reportTemp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    bool ok = WriteAll(fd, text, length) && WriteAll(fd, "\n", 1);
    // fsync comes before the rename, so that the new name does not replace the old report before
    // the data is on disk. If any step failed, the temporary file is removed and the old report
    // stays.
    ok = fsync(fd) == 0 && ok;
    close(fd);
    if (ok)
        rename(s.reportTemp, s.reportPath);
    else
        unlink(s.reportTemp);
}

void StartReportMode() {
    HandlerState& s = State();
    if (s.argv.empty() || !s.argv[0]) return;
    pid_t pid = fork();
    if (pid == 0) {
        // The pointers were prepared by RefreshReportCommand, so nothing has to be allocated here.
        // The parent does not wait for the child.
        execve(s.argv[0], s.argv.data(), environ);
        // Reached only when execve fails. _exit skips the exit handlers and destructors, which
        // belong to the parent's state.
        _exit(127);
    }
}

[[noreturn]] void Finish(int signal) {
    // The signal's own end, so that the exit status (and a core dump) tells what happened.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(signal, &plain, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    // A signal is blocked while its own handler runs; without this, raise would only leave it
    // pending.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    // Reached only if the signal did not end the process; SIGSEGV, number 11, then gives status
    // 139.
    _exit(128 + signal);
}

// Takes over the rest of OnFault when the hook runs out of time. Finish does not return, so the
// hook is not resumed.
void OnHookTimeout(int) {
    StartReportMode();
    Finish(State().signal);
}

void OnFault(int signal, siginfo_t* info, void* context) {
    HandlerState& s = State();
    long me = syscall(SYS_gettid);
    long expected = 0;
    // Only the first thread changes the owner from 0 to its own id. On failure, expected receives
    // the id found there, which tells a second signal in the reporting thread from one in another
    // thread.
    if (!s.owner.compare_exchange_strong(expected, me)) {
        if (expected == me) _exit(128 + signal);  // a fault while reporting
        for (;;) pause();                         // another thread reports; this one waits for the end
    }
    s.signal = signal;
    size_t length = CrashReporter::FormatReport(s.report, sizeof s.report, signal, info, context);
    // Saved before the hook runs, so a hook that hangs or faults cannot cost the report.
    WriteReportFile(s.report, length);
    if (s.hook) {
        struct sigaction timeout {};
        timeout.sa_handler = OnHookTimeout;
        sigemptyset(&timeout.sa_mask);
        sigaction(SIGALRM, &timeout, nullptr);
        // The handler for SIGALRM must be in place before the timer starts, as the signal's
        // default action would end the process without the report mode.
        alarm(kHookSeconds);
        s.hook(s.attach, sizeof s.attach);
        // Cancels the timer; an alarm after this point could start the report mode a second time.
        alarm(0);
    }
    StartReportMode();
    Finish(signal);
}

void OnTerminate() {
    // Not a signal handler: the exception can still be asked what it was.
    HandlerState& s = State();
    std::string what = "Uncaught exception";
    // Null when terminate was called with no exception being handled; the general text then stays.
    if (std::exception_ptr e = std::current_exception()) {
        try {
            // Throwing it again is the way to reach its type. One not derived from std::exception
            // adds nothing to the text.
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            what += std::string(": ") + ex.what();
        } catch (...) {
        }
    }
    CopyText(s.terminateText, sizeof s.terminateText, what + "\r\n");
    // Set after the text is stored, because FormatReport prints the text once it sees this flag.
    s.terminated = true;
    // Raises SIGABRT, which brings OnFault in; the flag above makes the code kCxxExceptionCode
    // instead of kAbortCode.
    std::abort();
}

struct AltStack {
    std::unique_ptr<char[]> memory;
    // The body runs before the member is destroyed, so the kernel stops using the stack before its
    // memory is freed.
    ~AltStack() {
        if (!memory) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
    }
};

std::string Utf8(const std::wstring& text) {
    return Platform::TextCodec::WideToUtf8(text);
}

}  // namespace

const char* CrashReporter::ExceptionName(uint32_t code) {
    for (const NamedCode& n : kExceptionNames)
        if (n.code == code) return n.name;
    return nullptr;
}

// Maps a signal to the code that the report prints. siCode refines SIGBUS, SIGILL and SIGFPE,
// nearStack matters only for SIGSEGV and terminated only for SIGABRT.
uint32_t CrashReporter::CodeForSignal(int signal, int siCode, bool nearStack, bool terminated) {
    switch (signal) {
        case SIGSEGV:
            return nearStack ? 0xC00000FD : 0xC0000005;
        case SIGBUS:
            return siCode == BUS_ADRALN ? 0x80000002 : 0xC0000006;
        case SIGILL:
            return siCode == ILL_PRVOPC || siCode == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
        case SIGFPE:
            switch (siCode) {
                case FPE_INTDIV:
                    return 0xC0000094;
                case FPE_INTOVF:
                    return 0xC0000095;
                case FPE_FLTDIV:
                    return 0xC000008E;
                case FPE_FLTOVF:
                    return 0xC0000091;
                case FPE_FLTUND:
                    return 0xC0000093;
                case FPE_FLTRES:
                    return 0xC000008F;
                case FPE_FLTINV:
                    return 0xC0000090;
                default:
                    return 0xC0000090;
            }
        case SIGTRAP:
            return 0x80000003;
        case SIGABRT:
            return terminated ? kCxxExceptionCode : kAbortCode;
        default:
            return 0xFFFFFFFF;
    }
}

// Writes into the caller's buffer in one pass and takes everything else from HandlerState, so what
// the report should contain must be set before the fault.
size_t CrashReporter::FormatReport(char* buffer, size_t size, int signal, const siginfo_t* info,
                                   const void* context) {
    HandlerState& s = State();
    CrashText out(buffer, size);
    uint64_t pc = ContextPc(context);
    uint64_t sp = ContextSp(context);
    uint64_t faultAddress = info ? reinterpret_cast<uint64_t>(info->si_addr) : 0;
    // Within 64 KiB of the stack pointer on either side. With sp 0x7FFD00010000, a fault at
    // 0x7FFD0000FFF8 counts as near, while a null pointer does not. Adding to the fault address,
    // and not subtracting from sp, avoids a wrap below zero. The signal is tested because si_addr
    // has no such meaning for an abort.
    bool nearStack = signal == SIGSEGV && sp && faultAddress + 65536 >= sp && faultAddress < sp + 65536;
    uint32_t code = CodeForSignal(signal, info ? info->si_code : 0, nearStack, s.terminated);
    long thread = syscall(SYS_gettid);

    // What happened and where.
    const char* name = ExceptionName(code);
    if (name)
        out.Add("Exception: ").Add(name).Add(" (code 0x").Hex(code, 1, false).Add(")");
    else
        out.Add("Unknown exception: (code 0x").Hex(code, 1, false).Add(")");
    out.Add(" at address ").Hex(pc, 16).Add(" in thread ").Hex(uint64_t(thread), 1).Add("\r\n");
    if (signal == SIGABRT && s.terminated) out.Add(s.terminateText);
    Location loc = Locate(pc);
    out.Add("Module: ").Add(PathTail(loc.module)).Add("\r\n");
    // TitleOf searches for this label, so the two texts must stay the same.
    out.Add("Logical Address: ").Hex(uint64_t(loc.segment), 4).Add(":").Hex(loc.offset, 8).Add("\r\n\r\n");

    // The stack: the faulting instruction, then the callers (return
    // addresses, named by the call before them).
    out.Add("Call stack:\r\n");
    if (pc) AddFrame(out, pc, pc);
    void* frames[kMaxFrames];
    int count = backtrace(frames, kMaxFrames);
    // backtrace starts inside the handler. If the faulting pc is found at index 3, the list goes
    // on at 4, as that frame is already written; if it is not found, all frames are kept.
    int first = 0;
    for (int i = 0; i < count; ++i)
        if (reinterpret_cast<uint64_t>(frames[i]) == pc) first = i + 1;
    for (int i = first; i < count; ++i) {
        uint64_t ret = reinterpret_cast<uint64_t>(frames[i]);
        if (ret) AddFrame(out, ret, ret - 1);
    }
    out.Add("\r\n");

    AddRegisters(out, context);

    struct utsname un {};
    if (uname(&un) == 0)
        out.Add("System: ")
            .Add(un.sysname)
            .Add(" ")
            .Add(un.release)
            .Add(" ")
            .Add(un.version)
            .Add(" ")
            .Add(un.machine)
            .Add("\r\n");
    const char* app = s.appInfo[s.appInfoIndex.load() & 1];
    if (*app) out.Add("\r\n").Add(app);
    // The report ends without a line break of its own: the file adds one.
    size_t length = out.Length();
    while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r')) buffer[--length] = '\0';
    return length;
}

bool CrashReporter::Install(const std::string& reportPath, const std::string& program) {
    HandlerState& s = State();
    CopyText(s.reportPath, sizeof s.reportPath, reportPath);
    // An empty path must stay empty and not become ".tmp".
    CopyText(s.reportTemp, sizeof s.reportTemp, reportPath.empty() ? std::string() : reportPath + ".tmp");
    CopyText(s.programPath, sizeof s.programPath, program);
    // Without a program there is no command for the report mode, but the running executable still
    // supplies the symbols.
    s.symbols.Load(program.empty() ? "/proc/self/exe" : program);
    // The first backtrace loads the unwinder; done here, where that is safe.
    void* warm[2];
    backtrace(warm, 2);
    // Needs the paths copied above, as they become part of the command.
    RefreshReportCommand();
    PrepareThread();
    // A later call renews paths, symbols and command only. Setting the handlers again would store
    // OnFault itself as the previous handler.
    if (!s.installed) {
        for (int i = 0; i < kSignalCount; ++i) {
            struct sigaction a {};
            a.sa_sigaction = OnFault;
            // SA_ONSTACK runs the handler on the alternate stack of a thread that has one; after a
            // stack overflow there is no room on the normal one. SA_SIGINFO passes the address and
            // the registers.
            a.sa_flags = SA_SIGINFO | SA_ONSTACK;
            sigemptyset(&a.sa_mask);
            if (sigaction(kSignals[i], &a, &s.previous[i]) != 0) return false;
        }
        std::set_terminate(OnTerminate);
        s.installed = true;
    }
    return true;
}

bool CrashReporter::Installed() {
    return State().installed;
}

void CrashReporter::PrepareThread() {
    // The alternate stack belongs to one thread, so each thread that should survive its own
    // overflow has to call this itself. Further calls do nothing.
    thread_local AltStack stack;
    if (stack.memory) return;
    stack.memory.reset(new char[kAltStackSize]);
    stack_t ss{};
    ss.ss_sp = stack.memory.get();
    ss.ss_size = kAltStackSize;
    // Dropping the memory lets a later call try again and keeps the destructor from disabling a
    // stack that was not set.
    if (sigaltstack(&ss, nullptr) != 0) stack.memory.reset();
}

void CrashReporter::SetReportCommandPrefix(const std::vector<std::string>& prefix) {
    State().prefix = prefix;
    RefreshReportCommand();
}

void CrashReporter::RefreshReportCommand() {
    HandlerState& s = State();
    s.args.clear();
    s.argv.clear();
    if (s.prefix.empty() && !s.programPath[0]) return;
    s.args = s.prefix.empty() ? std::vector<std::string>{s.programPath} : s.prefix;
    // The order from here on is the one that ParseReportModeArguments reads by position; change
    // both together.
    s.args.push_back(kReportModeOption);
    s.args.push_back(s.reportPath);
    // Without a prefix the list is program, option, report path, and so the slot is 3.
    s.attachSlot = s.args.size();
    s.args.push_back("");
    s.args.push_back(ReportHost());
    s.args.push_back(OfferSending() ? "1" : "0");
    s.args.push_back(s.appInfo[s.appInfoIndex.load() & 1][0] ? "1" : "0");
    s.args.push_back(Utf8(ErrorText()));
    s.args.push_back(Utf8(PleaseHelpText()));
    s.args.push_back(Utf8(ConnectFailedText()));
    s.args.push_back(ProductName());
    s.args.push_back(ProductVersion());
    for (const auto& [name, value] : s.fields) {
        s.args.push_back(name);
        s.args.push_back(value);
    }
    // Pointers are taken only when the list is complete, since push_back can move the strings.
    for (std::string& a : s.args) s.argv.push_back(a.data());
    s.argv[s.attachSlot] = s.attach;
    // execve needs a null pointer at the end of the list.
    s.argv.push_back(nullptr);
}

void CrashReporter::SetAppInfo(const std::string& text) {
    HandlerState& s = State();
    bool had = s.appInfo[s.appInfoIndex.load() & 1][0] != '\0';
    // Fills the copy that is not in use and switches the index afterwards, so a fault during the
    // copying still finds the former text whole.
    int next = (s.appInfoIndex.load() + 1) & 1;
    CopyText(s.appInfo[next], kAppInfoSize, text);
    s.appInfoIndex = next;
    // The command holds only whether there is a text. Going from one text to another needs no
    // rebuild; going to or from an empty one does.
    if (had != !text.empty()) RefreshReportCommand();
}

void CrashReporter::SetReportFields(const std::map<std::string, std::string>& fields) {
    State().fields = fields;
}

void CrashReporter::SetAfterReportHook(AfterReportHook hook) {
    State().hook = hook;
}

bool CrashReporter::ParseReportModeArguments(const std::vector<std::string>& args, ReportModeSettings& out) {
    size_t at = 0;
    while (at < args.size() && args[at] != kReportModeOption) ++at;
    // The option and ten fixed values make 11. When the option is missing, the difference is 0 and
    // this fails too, with the output untouched.
    if (args.size() - at < 11) return false;
    out.reportPath = args[at + 1];
    out.attachPath = args[at + 2];
    out.host = args[at + 3];
    out.offerSending = args[at + 4] == "1";
    out.hadApplication = args[at + 5] == "1";
    out.errorText = Platform::TextCodec::Utf8ToWide(args[at + 6]);
    out.pleaseHelpText = Platform::TextCodec::Utf8ToWide(args[at + 7]);
    out.connectFailedText = Platform::TextCodec::Utf8ToWide(args[at + 8]);
    out.product = args[at + 9];
    out.version = args[at + 10];
    out.fields.clear();
    // Names and values come in pairs; a last name without a value is dropped, and of equal names
    // the last one counts.
    for (size_t i = at + 11; i + 1 < args.size(); i += 2) out.fields[args[i]] = args[i + 1];
    return !out.reportPath.empty();
}

// "Logical Address: 0002:00000234" gives "Exception at 0002:00000234"; a report without that label
// gives just "Exception".
std::string CrashReporter::TitleOf(const std::string& report) {
    const std::string key = "Logical Address: ";
    size_t at = report.find(key);
    if (at == std::string::npos) return "Exception";
    size_t end = report.find_first_of("\r\n", at);
    return "Exception at " + report.substr(at + key.size(), end == std::string::npos ? std::string::npos
                                                                                     : end - at - key.size());
}

std::string CrashReporter::ReadableReport(std::string raw, const std::string& mapText) {
    while (!raw.empty() && raw.back() == '\n') raw.pop_back();
    // Names stored in the report are demangled first; AddMapFileLines demangles the ones it
    // inserts by itself.
    std::string report = DemangleNames(raw);
    if (!mapText.empty()) CrashMapFile::AddMapFileLines(report, mapText);
    return report;
}

std::string CrashReporter::DemangleNames(const std::string& report) {
    std::string out;
    size_t i = 0;
    while (i < report.size()) {
        // AddFrame puts a blank before a name and "+0x" after it, which marks both ends here: "
        // _Z3foov+0x1C" becomes " foo()+0x1C".
        size_t at = report.find(" _Z", i);
        if (at == std::string::npos) break;
        size_t end = report.find_first_of("+ \r\n", at + 1);
        if (end == std::string::npos) end = report.size();
        std::string mangled = report.substr(at + 1, end - at - 1);
        int status = 0;
        char* plain = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
        out.append(report, i, at + 1 - i);
        out += status == 0 && plain ? plain : mangled;
        std::free(plain);
        i = end;
    }
    // Copies what follows the last name, or the whole report when it holds none.
    out.append(report, i, std::string::npos);
    return out;
}

}  // namespace Tovi
