// What the harness's tests share: a scratch folder, files, and running the built kalo-host.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

/// A new empty folder, removed with everything in it at the end of the test.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] std::string operator/(const std::string& name) const { return (m_path / name).string(); }
    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

struct HostRun
{
    int status = -1; // the exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

/// Runs $KALO_HOST with the arguments and waits for it; in `folder` when one is given.
[[nodiscard]] HostRun RunHost(const std::vector<std::string>& args, const std::string& folder = {});
/// RunHost under another program: `wrapper` (a program found on PATH and its arguments) is run
/// with $KALO_HOST and the arguments after its own, such as strace injecting a fault.
[[nodiscard]] HostRun RunHostUnder(const std::vector<std::string>& wrapper,
                                   const std::vector<std::string>& args);
/// Starts one $KALO_HOST per argument list, all before waiting for any, so that they run at the
/// same time; waits for every one of them.
[[nodiscard]] std::vector<HostRun> RunHostsTogether(const std::vector<std::vector<std::string>>& commands);

[[nodiscard]] std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
