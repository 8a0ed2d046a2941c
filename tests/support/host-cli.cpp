/*
 * Picks lines out of captured text and runs kalo-host's project commands, reporting a non-zero
 * exit status as a test failure along with the host's error output.
 */
#include "tests/support/host-cli.h"

std::string LinesStartingWith(const std::string& text, const std::string& prefix)
{
    std::string found;
    size_t start = 0;
    while (start < text.size())
    {
        // For a last line without a line feed, `end` is npos and the length wraps to a huge
        // number, which substr cuts to the rest.
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start + 1);
        if (line.starts_with(prefix))
            found += line;
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return found;
}

void HostCliTest::MakeProject(const std::string& path)
{
    const HostRun run = RunHost({"new", path});
    ASSERT_EQ(run.status, 0) << run.err;
}

std::string HostCliTest::Show(const std::string& path, const std::vector<std::string>& more)
{
    std::vector<std::string> args{"show", path};
    args.insert(args.end(), more.begin(), more.end());
    const HostRun run = RunHost(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}
