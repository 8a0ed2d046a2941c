#include "host/stderr-capture.h"

#include <unistd.h>

#include <algorithm>

StderrCapture::StderrCapture()
{
    std::fflush(stderr);
    m_file = std::tmpfile();
    m_saved = m_file ? ::dup(STDERR_FILENO) : -1;
    if (m_saved >= 0)
        ::dup2(fileno(m_file), STDERR_FILENO);
}

StderrCapture::~StderrCapture()
{
    (void)Finish();
    if (m_file)
        std::fclose(m_file);
}

std::vector<std::string> StderrCapture::Finish()
{
    std::vector<std::string> lines;
    if (m_saved < 0)
        return lines;
    std::fflush(stderr);
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
    m_saved = -1;
    std::rewind(m_file);
    std::string text;
    char chunk[4096];
    for (size_t got = 0; (got = std::fread(chunk, 1, sizeof chunk, m_file)) > 0;)
        text.append(chunk, got);
    for (size_t start = 0; start < text.size();)
    {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}
