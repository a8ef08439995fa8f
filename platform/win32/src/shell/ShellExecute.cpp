// ShellExecute "open": starts programs and hands everything else (documents,
// folders, addresses) to the desktop's opener.
//
// The file's extension decides, as on Windows: ".exe" and ".com" are
// programs, anything else is a document. A program that is a Windows image
// runs through Wine in the C: drive's prefix; a native program or script runs
// only when its execute bit is set. A file named like a program that is
// neither is refused with ERROR_BAD_FORMAT and never reaches the opener, so
// an error page saved under an installer's name opens nothing.
//
// The started process is independent of its starter, as a Windows program
// started by the shell is: it gets its own session with quiet standard
// streams and outlives the layer's process. It stays the layer's child while
// the layer runs, so that its exit code is known (ProcessExit.h): a thread
// reaps it as it ends, and no zombie stays behind. Before it runs, the
// process writes its launch record into its own environment (see
// ProcessImage.h), so the process list names it after the file that was
// started.
//
// Linux keeps only the low eight bits of an exit code, and a Windows
// installer's codes (3010, 1602, 1603) are wider. So when the caller wants
// the process handle, a Windows program runs under the prefix's cmd.exe,
// through a small batch file the layer writes into the prefix: it starts the
// program with "start /wait", which hands back the whole code, and writes
// that code into a file the handle's record reads when the process ends.
#include "process/CommandLineSplit.h"
#include "process/ProcessImage.h"
#include "process/ProcessExit.h"
#include "process/ProcessObject.h"
#include "text/TextCodec.h"
#include "files/WinePrefix.h"

#include <layer/PathMapping.h>

#include <errhandlingapi.h>
#include <shellapi.h>
#include <winerror.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr INT_PTR kLaunched = 42;
// Debian's wine64 package puts its loader here, off the search path.
constexpr char kDebianWineLoader[] = "/usr/lib/wine/wine64";
// ERROR_NO_ASSOCIATION: no program is registered for the file.
constexpr DWORD kNoAssociationError = 1155;

struct LaunchPlan {
    std::string program;             // Linux path handed to execve
    std::vector<std::string> argv;
    std::string workingFolder;       // empty: the caller's
    std::string launchedFile;        // the launch record's file; empty: none
    std::vector<std::string> extraEnvironment;
    std::string exitCodeFile;        // Linux path the whole exit code is written to; empty: none
};

// What the caller of a launch asks for.
struct LaunchRequest {
    // The caller keeps a handle to the process and may read its exit code.
    bool wantsProcess = false;
};

bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsExecutableFile(const std::string& path)
{
    return IsRegularFile(path) && access(path.c_str(), X_OK) == 0;
}

// A program on the Linux search path; empty when there is none.
std::string FindOnPath(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return IsExecutableFile(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(start, end - start);
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (IsExecutableFile(candidate))
            return candidate;
        start = end + 1;
    }
    return {};
}

bool IsUrl(const std::string& text)
{
    // scheme "://": a letter, then letters, digits, "+", "-" or ".". One
    // letter alone is a drive, not a scheme.
    auto colon = text.find("://");
    if (colon == std::string::npos || colon < 2)
        return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

bool IsOpenVerb(const std::string& verb)
{
    if (verb.empty())
        return true;
    std::string lower;
    for (char c : verb)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return lower == "open";
}

// Reads up to limit bytes from the start of a file into head; returns 0, or
// the errno of a file that cannot be read.
int ReadHead(const std::string& path, size_t limit, std::string& head)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    head.assign(limit, '\0');
    ssize_t length;
    while ((length = read(fd, head.data(), limit)) < 0 && errno == EINTR) {
    }
    int error = length < 0 ? errno : 0;
    close(fd);
    head.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return error;
}

// Finds the file a name means: a path is mapped as written; a bare name is
// looked for in the current folder, beside the executable and on the search
// path, as the shell looks in the current folder and the application paths.
std::string ResolveFile(const std::string& file)
{
    std::string mapped = win32::MapWindowsPath(file.c_str());
    if (!mapped.empty() && (IsRegularFile(mapped) || IsFolder(mapped)))
        return mapped;
    if (file.find_first_of("\\/:") != std::string::npos)
        return {};
    char exe[4096];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length > 0) {
        std::string folder(exe, static_cast<size_t>(length));
        std::string besideExe = folder.substr(0, folder.find_last_of('/') + 1) + file;
        if (IsRegularFile(besideExe))
            return besideExe;
    }
    return FindOnPath(file);
}

// Whether the file name ends in an extension Windows runs as a program.
// Like Windows, the shell goes by the name alone: what the file holds only
// decides how a program is run, never whether a document becomes one.
bool HasProgramExtension(const std::string& linuxPath)
{
    std::string name = linuxPath.substr(linuxPath.find_last_of('/') + 1);
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return false;
    std::string extension;
    for (char c : name.substr(dot + 1))
        extension.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return extension == "exe" || extension == "com";
}

// The Wine loader, or empty when Wine is not installed: KESTROVA_WINE when it
// is set; else wine, then wine64, on the search path; else the loader Debian's
// wine64 package installs off the search path.
std::string FindWineLoader()
{
    const char* configured = std::getenv("KESTROVA_WINE");
    if (configured && *configured)
        return IsExecutableFile(configured) ? std::string(configured) : std::string();
    for (const char* name : { "wine", "wine64" }) {
        std::string loader = FindOnPath(name);
        if (!loader.empty())
            return loader;
    }
    return IsExecutableFile(kDebianWineLoader) ? std::string(kDebianWineLoader) : std::string();
}

// Hands a file to the desktop's opener, as Windows hands a document to the
// program associated with its type.
INT_PTR PlanToOpen(const std::string& target, LaunchPlan& plan)
{
    std::string opener = FindOnPath("xdg-open");
    if (opener.empty())
        return SE_ERR_NOASSOC;
    plan.program = opener;
    plan.argv = { opener, target };
    return kLaunched;
}

// The batch file that relays a Windows program's whole exit code: it starts
// the program and waits for it ("start" hands back the program's code as its
// own), then writes the code into the file named by KESTROVA_EXIT_FILE. The
// redirection comes first so that a one-digit code is never read as a
// handle number.
constexpr char kExitRelayName[] = "kestrova-exit-relay.cmd";
constexpr char kExitRelayText[] = "@start \"\" /wait %*\r\n"
                                  "@>\"%KESTROVA_EXIT_FILE%\" echo %errorlevel%\r\n";

// Characters the batch file's command line would act on rather than pass on.
bool HasCommandMetacharacters(const std::vector<std::string>& parameters)
{
    for (const std::string& parameter : parameters) {
        if (parameter.find_first_of("&|<>^%!\r\n") != std::string::npos)
            return true;
    }
    return false;
}

// The Windows form of a Linux path as Wine sees it: inside the prefix's
// drive_c it is on C:, anything else is on Z:, Wine's drive for "/".
std::string WinePathOf(const std::string& linuxPath, const std::string& prefix)
{
    std::string driveC = prefix + "/drive_c";
    std::string windows;
    if (!prefix.empty() && linuxPath.compare(0, driveC.size() + 1, driveC + "/") == 0)
        windows = "C:" + linuxPath.substr(driveC.size());
    else
        windows = "Z:" + linuxPath;
    for (char& c : windows) {
        if (c == '/')
            c = '\\';
    }
    return windows;
}

// Writes the relay batch file into the folder unless it is there already;
// false when it cannot be written. Written beside and renamed, so that a
// start that runs meanwhile never sees half a file.
bool EnsureExitRelay(const std::string& folder)
{
    std::string path = folder + "/" + kExitRelayName;
    std::string present;
    if (ReadHead(path, sizeof kExitRelayText, present) == 0 && present == kExitRelayText)
        return true;
    std::string partial = path + "." + std::to_string(getpid()) + ".new";
    int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t length = sizeof kExitRelayText - 1;
    bool written = write(fd, kExitRelayText, length) == static_cast<ssize_t>(length);
    close(fd);
    if (!written || rename(partial.c_str(), path.c_str()) != 0) {
        unlink(partial.c_str());
        return false;
    }
    return true;
}

// Turns a plan that runs a Windows program directly through Wine into one
// that runs it under the relay, so that its whole exit code reaches the
// process record. Leaves the plan as it is when the relay cannot be used:
// the code then arrives cut to its low eight bits.
void PlanExitRelay(const std::string& linuxPath, const std::vector<std::string>& parameters,
                   const std::string& prefix, LaunchPlan& plan)
{
    if (HasCommandMetacharacters(parameters))
        return;
    // Wine's own temporary folder in the prefix; outside a prefix, Wine's
    // default prefix reaches the Linux temporary folder through Z:.
    std::string folder;
    if (!prefix.empty()) {
        folder = prefix + "/drive_c/windows/temp";
    } else {
        folder = "/tmp/kestrova-exit-relay-" + std::to_string(getuid());
        mkdir(folder.c_str(), 0700);
    }
    if (!IsFolder(folder) || !EnsureExitRelay(folder))
        return;
    static std::atomic<unsigned> counter { 0 };
    std::string exitFile = folder + "/kestrova-exit-" + std::to_string(getpid()) + "-"
        + std::to_string(counter.fetch_add(1)) + ".txt";
    unlink(exitFile.c_str());
    std::vector<std::string> argv = { plan.program, "cmd.exe", "/c", WinePathOf(folder, prefix) + "\\" + kExitRelayName,
                                      WinePathOf(linuxPath, prefix) };
    argv.insert(argv.end(), parameters.begin(), parameters.end());
    plan.argv = std::move(argv);
    plan.extraEnvironment.push_back("KESTROVA_EXIT_FILE=" + WinePathOf(exitFile, prefix));
    plan.exitCodeFile = exitFile;
}

// The plan for a program file: a Windows image runs through Wine in the C:
// drive's prefix; a native image or a script runs itself, but only when it
// carries its execute bit, which nothing the layer writes ever has. Anything
// else named like a program (an error page saved as an installer, say) is
// refused as Windows refuses a file that is not a valid image.
INT_PTR PlanProgram(const std::string& linuxPath, const std::vector<std::string>& parameters,
                    const LaunchRequest& request, LaunchPlan& plan)
{
    std::string head;
    int readError = ReadHead(linuxPath, 4, head);
    if (readError != 0)
        return readError == EACCES ? SE_ERR_ACCESSDENIED : SE_ERR_FNF;

    bool windowsImage = head.compare(0, 2, "MZ") == 0;
    std::string prefix;
    if (windowsImage) {
        std::string wine = FindWineLoader();
        if (wine.empty())
            return SE_ERR_NOASSOC;
        plan.program = wine;
        plan.argv = { wine, linuxPath };
        prefix = win32::WinePrefixOfDriveC();
        if (!prefix.empty())
            plan.extraEnvironment.push_back("WINEPREFIX=" + prefix);
    } else if (head.compare(0, 4, "\x7f" "ELF") == 0 || head.compare(0, 2, "#!") == 0) {
        // The kernel reads a script's interpreter line, as it does when the
        // script is run from a terminal.
        if (access(linuxPath.c_str(), X_OK) != 0)
            return ERROR_BAD_FORMAT;
        plan.program = linuxPath;
        plan.argv = { linuxPath };
    } else {
        return ERROR_BAD_FORMAT;
    }
    plan.argv.insert(plan.argv.end(), parameters.begin(), parameters.end());
    plan.launchedFile = linuxPath;
    if (windowsImage && request.wantsProcess)
        PlanExitRelay(linuxPath, parameters, prefix, plan);
    return kLaunched;
}

// The plan for a file or folder that exists, or the shell's error answer.
INT_PTR PlanForFile(const std::string& linuxPath, const std::vector<std::string>& parameters,
                    const LaunchRequest& request, LaunchPlan& plan)
{
    if (IsRegularFile(linuxPath) && HasProgramExtension(linuxPath))
        return PlanProgram(linuxPath, parameters, request, plan);
    return PlanToOpen(linuxPath, plan);
}

// Tells the parent through the status pipe why exec failed: the errno.
void WriteExecError(int fd, int error)
{
    ssize_t written = write(fd, &error, sizeof error);
    (void)written;
}

// Writes the decimal digits of value at out; returns the end. Async-signal
// safe, for use between fork and exec.
char* WriteDecimal(char* out, long value)
{
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

// Marks every descriptor above the standard streams close-on-exec, however
// high, so the started program inherits only its quiet streams. It runs
// between fork and exec, so it makes system calls only and allocates nothing.
void MarkDescriptorsCloseOnExec()
{
#ifdef SYS_close_range
    if (syscall(SYS_close_range, 3U, ~0U, 4U /* CLOSE_RANGE_CLOEXEC */) == 0)
        return;
#endif
    // Kernels before 5.11: walk the descriptors that are open.
    int folder = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    alignas(struct dirent64) char buffer[4096];
    for (;;) {
        ssize_t length = getdents64(folder, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            auto* entry = reinterpret_cast<struct dirent64*>(buffer + offset);
            offset += entry->d_reclen;
            int fd = 0;
            const char* digit = entry->d_name;
            if (*digit < '0' || *digit > '9')
                continue; // "." and ".."
            for (; *digit >= '0' && *digit <= '9'; ++digit)
                fd = fd * 10 + (*digit - '0');
            if (fd > 2 && fd != folder)
                fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    close(folder);
}

// Runs the plan; returns the shell's answer. When process is given and the
// start succeeded, it receives the started process's object.
INT_PTR Launch(const LaunchPlan& plan, std::shared_ptr<win32::ProcessObject>* process)
{
    // Everything the child needs is built here, because between fork and
    // exec only async-signal-safe calls are allowed.
    std::vector<std::string> environment;
    std::string recordKey = std::string(win32::kLaunchRecordVariable) + "=";
    for (char** variable = environ; variable && *variable; ++variable) {
        std::string entry = *variable;
        if (entry.compare(0, recordKey.size(), recordKey) == 0)
            continue;
        bool overridden = false;
        for (const auto& extra : plan.extraEnvironment)
            overridden = overridden || entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
        if (!overridden)
            environment.push_back(entry);
    }
    for (const auto& extra : plan.extraEnvironment)
        environment.push_back(extra);

    std::string recordSuffix = ":" + std::to_string(getpid()) + ":" + plan.launchedFile;
    std::vector<char> record(recordKey.size() + 24 + recordSuffix.size() + 1, '\0');
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    if (!plan.launchedFile.empty())
        envp.push_back(record.data());
    envp.push_back(nullptr);

    std::vector<std::string> arguments = plan.argv;
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int status[2];
    if (pipe2(status, O_CLOEXEC) != 0)
        return SE_ERR_OOM;

    pid_t child = fork();
    if (child < 0) {
        close(status[0]);
        close(status[1]);
        return SE_ERR_OOM;
    }
    if (child == 0) {
        close(status[0]);
        // A session of its own: the terminal's signals to the starter's group
        // never reach it.
        setsid();
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        for (int signal : { SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP })
            sigaction(signal, &standard, nullptr);

        if (!plan.launchedFile.empty()) {
            char* out = record.data();
            for (char c : recordKey)
                *out++ = c;
            out = WriteDecimal(out, getpid());
            for (char c : recordSuffix)
                *out++ = c;
            *out = '\0';
        }
        if (!plan.workingFolder.empty() && chdir(plan.workingFolder.c_str()) != 0) {
            WriteExecError(status[1], errno);
            _exit(127);
        }
        int quiet = open("/dev/null", O_RDWR);
        if (quiet >= 0) {
            dup2(quiet, 0);
            dup2(quiet, 1);
            dup2(quiet, 2);
            if (quiet > 2)
                close(quiet);
        }
        MarkDescriptorsCloseOnExec();
        execve(plan.program.c_str(), argv.data(), envp.data());
        WriteExecError(status[1], errno);
        _exit(127);
    }

    // The child is the layer's until it ends: a thread reaps it then and
    // keeps its exit code. The pipe reaches end of file once the started
    // program has replaced the child (its end is closed on exec) or the
    // child has failed.
    close(status[1]);
    int pidFd = -1;
    std::shared_ptr<win32::ProcessExit> exit = win32::AdoptChild(child, plan.exitCodeFile, &pidFd);
    INT_PTR answer = kLaunched;
    int error = 0;
    for (;;) {
        ssize_t length = read(status[0], &error, sizeof error);
        if (length < 0 && errno == EINTR)
            continue;
        if (length == static_cast<ssize_t>(sizeof error)) {
            answer = error == ENOENT ? SE_ERR_FNF
                : error == EACCES    ? SE_ERR_ACCESSDENIED
                : error == ENOMEM    ? SE_ERR_OOM
                : error == ENOEXEC   ? ERROR_BAD_FORMAT
                                     : SE_ERR_NOASSOC;
        }
        break;
    }
    close(status[0]);
    if (answer == kLaunched && process)
        *process = win32::ProcessObject::OfStartedChild(child, pidFd, std::move(exit));
    else if (pidFd >= 0)
        close(pidFd);
    return answer;
}

INT_PTR ShellExecuteUtf8(const char* verb, const char* file, const char* parameters, const char* directory,
                         std::shared_ptr<win32::ProcessObject>* process)
{
    LaunchRequest request;
    request.wantsProcess = process != nullptr;
    if (!IsOpenVerb(verb ? verb : ""))
        return SE_ERR_NOASSOC;
    std::string target = file ? file : "";
    if (target.empty())
        return SE_ERR_FNF;

    LaunchPlan plan;
    if (directory && *directory) {
        plan.workingFolder = win32::MapWindowsPath(directory);
        if (plan.workingFolder.empty() || !IsFolder(plan.workingFolder))
            return SE_ERR_PNF;
    }

    if (IsUrl(target)) {
        INT_PTR planned = PlanToOpen(target, plan);
        return planned <= 32 ? planned : Launch(plan, process);
    }

    std::string linuxPath = ResolveFile(target);
    if (linuxPath.empty())
        return SE_ERR_FNF;
    INT_PTR planned = PlanForFile(linuxPath, win32::SplitCommandLine(parameters ? parameters : ""), request, plan);
    if (planned <= 32)
        return planned;
    return Launch(plan, process);
}

HINSTANCE AsInstance(INT_PTR answer)
{
    return reinterpret_cast<HINSTANCE>(answer);
}

} // namespace

HINSTANCE WINAPI ShellExecuteA(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                               INT)
{
    return AsInstance(ShellExecuteUtf8(lpOperation, lpFile, lpParameters, lpDirectory, nullptr));
}

HINSTANCE WINAPI ShellExecuteW(HWND, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory,
                               INT)
{
    std::string verb = win32::WideToUtf8(lpOperation);
    std::string file = win32::WideToUtf8(lpFile);
    std::string parameters = win32::WideToUtf8(lpParameters);
    std::string directory = win32::WideToUtf8(lpDirectory);
    return AsInstance(ShellExecuteUtf8(verb.c_str(), file.c_str(), parameters.c_str(), directory.c_str(), nullptr));
}

BOOL WINAPI ShellExecuteExW(SHELLEXECUTEINFOW* pExecInfo)
{
    if (!pExecInfo || pExecInfo->cbSize != sizeof(SHELLEXECUTEINFOW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string verb = win32::WideToUtf8(pExecInfo->lpVerb);
    std::string file = win32::WideToUtf8(pExecInfo->lpFile);
    std::string parameters = win32::WideToUtf8(pExecInfo->lpParameters);
    std::string directory = win32::WideToUtf8(pExecInfo->lpDirectory);
    bool wantsProcess = (pExecInfo->fMask & SEE_MASK_NOCLOSEPROCESS) != 0;
    std::shared_ptr<win32::ProcessObject> process;
    INT_PTR answer = ShellExecuteUtf8(verb.c_str(), file.c_str(), parameters.c_str(), directory.c_str(),
                                      wantsProcess ? &process : nullptr);
    pExecInfo->hInstApp = AsInstance(answer);
    pExecInfo->hProcess = nullptr;
    if (answer <= 32) {
        SetLastError(static_cast<DWORD>(answer == SE_ERR_NOASSOC ? kNoAssociationError : answer));
        return FALSE;
    }
    // The handle is the started process's own, even when it has already
    // ended (the opener of a document, say): its exit code stays readable.
    if (process)
        pExecInfo->hProcess = win32::InsertHandle(process);
    return TRUE;
}
