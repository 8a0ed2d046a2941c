// Standard error kept aside while the module or a driver runs, so that what they write reaches
// the terminal as the command's own warnings.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class StderrCapture
{
public:
    /// Standard error goes to a temporary file from here on (left as it is when none can be made).
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    /// The non-blank lines written since the capture began, without their line ends; standard
    /// error is the terminal's again.
    [[nodiscard]] std::vector<std::string> Finish();

private:
    std::FILE* m_file = nullptr;
    int m_saved = -1;
};
