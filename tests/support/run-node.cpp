/*
 * Saves a script in a temporary file, runs node on it through the shell and collects what it
 * prints, then deletes the file.
 */
#include "tests/support/run-node.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

std::string RunNode(const std::string& source)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/kalo-node-XXXXXX";
    // mkstemp creates the file and writes its final name into `path`, which the command and the
    // unlink use.
    const int fd = ::mkstemp(path.data());
    if (fd < 0)
    {
        ADD_FAILURE() << "cannot create " << path;
        return std::string();
    }
    const bool written = ::write(fd, source.data(), source.size()) == static_cast<ssize_t>(source.size());
    ::close(fd);
    EXPECT_TRUE(written);

    std::string output;
    // Error text is merged into the output, so the failure message below can show why node
    // stopped.
    std::FILE* pipe = ::popen(("node " + path + " 2>&1").c_str(), "r");
    if (!pipe)
        ADD_FAILURE() << "cannot start node";
    else
    {
        char chunk[4096];
        size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
            output.append(chunk, got);
        const int status = ::pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "node failed:\n" << output;
    }
    ::unlink(path.c_str());
    return output;
}
