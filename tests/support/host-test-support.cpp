/*
 * Runs the program named by KALO_HOST as a child process and collects its exit status and output.
 * Starting and waiting are separate steps, so that several hosts can be running before the first
 * is waited for. Both streams go to numbered files in a scratch folder, which must exist until the
 * wait has read them back.
 */
#include "tests/support/host-test-support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "kalo-host-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in the string itself, so `pattern` holds the real
    // folder name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

namespace
{
struct Started
{
    pid_t pid = -1;
    std::string outPath;
    std::string errPath;
};

Started StartHost(const std::vector<std::string>& args, const std::string& folder,
                  const ScratchFolder& capture, size_t n, const std::vector<std::string>& wrapper = {})
{
    // Checked before the fork, so that the exception is thrown in the test process.
    const char* host = std::getenv("KALO_HOST");
    if (!host)
        throw std::runtime_error("KALO_HOST is not set");
    Started started{-1, capture / ("stdout" + std::to_string(n)), capture / ("stderr" + std::to_string(n))};
    started.pid = fork();
    if (started.pid == 0)
    {
        const int out = open(started.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(started.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        // _exit ends the child without running the test program's exit handlers or flushing its
        // copied stream buffers.
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            _exit(127);
        // The wrapper comes first: wrapper {"strace", "-f"} with args {"show", "p"} runs strace
        // -f, then the host's path, then show p.
        std::vector<char*> argv;
        for (const std::string& word : wrapper)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(const_cast<char*>(host));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return started;
}

HostRun Wait(const Started& started)
{
    int wstatus = 0;
    waitpid(started.pid, &wstatus, 0);
    HostRun run;
    // A host ended by a signal gives -1, while a failed chdir or execvp in the child gives 127.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.out = ReadBytes(started.outPath);
    run.err = ReadBytes(started.errPath);
    return run;
}
} // namespace

HostRun RunHost(const std::vector<std::string>& args, const std::string& folder)
{
    const ScratchFolder capture;
    return Wait(StartHost(args, folder, capture, 0));
}

HostRun RunHostUnder(const std::vector<std::string>& wrapper, const std::vector<std::string>& args)
{
    const ScratchFolder capture;
    return Wait(StartHost(args, {}, capture, 0, wrapper));
}

std::vector<HostRun> RunHostsTogether(const std::vector<std::vector<std::string>>& commands)
{
    const ScratchFolder capture;
    std::vector<Started> started;
    for (size_t i = 0; i < commands.size(); ++i)
        started.push_back(StartHost(commands[i], {}, capture, i));
    std::vector<HostRun> runs;
    // Results follow the order of `commands`, whichever host ends first. Output in files lets a
    // later host finish writing while an earlier one is waited for.
    for (const Started& s : started)
        runs.push_back(Wait(s));
    return runs;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
