// Small helpers the data-source tests share: a scratch folder, files, child processes.
#pragma once

#include "platform/base/collections.h"
#include "tests/support/host-test-support.h"

#include <string>
#include <vector>

/// Writes `bytes` to `name` in `folder` and returns the file's full path.
std::string WriteIn(const ScratchFolder& folder, const std::string& name, const std::string& bytes);

/// `text` in UTF-16 after its byte-order mark, in the byte order asked for.
[[nodiscard]] std::string Utf16WithBom(const std::u16string& text, bool bigEndian);

/// The lines as UTF-8, for readable comparisons.
[[nodiscard]] std::vector<std::string> Utf8Lines(const CStringArray& lines);

/// Runs a shell command and returns what it wrote on standard output; `status` gets its exit status.
[[nodiscard]] std::string RunCommand(const std::string& command, int* status = nullptr);

/// Quotes `text` for the shell.
[[nodiscard]] std::string ShellQuote(const std::string& text);

/// A loopback TCP port nothing listens on at the moment.
[[nodiscard]] int FreeLoopbackPort();

/// Waits up to `seconds` until something accepts connections on the loopback port.
[[nodiscard]] bool WaitForPort(int port, double seconds);
