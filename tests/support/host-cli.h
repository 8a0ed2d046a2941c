// The fixture of the tests of kalo-host's commands: a scratch folder for projects, and the
// commands that make and read one, run as a user runs them.
#pragma once

#include "tests/support/host-test-support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// The lines of `text` that start with `prefix`, each with its line feed.
[[nodiscard]] std::string LinesStartingWith(const std::string& text, const std::string& prefix);

class HostCliTest : public ::testing::Test
{
protected:
    /// A new project at `path`, made by `kalo-host new`.
    void MakeProject(const std::string& path);
    /// What `kalo-host show` prints for the project, with `more` arguments after its name.
    std::string Show(const std::string& path, const std::vector<std::string>& more = {});

    ScratchFolder dir;
};
