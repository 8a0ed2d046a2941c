// Runs JavaScript in node, so tests can check generated script text with a real engine.
#pragma once

#include <string>

/// Runs `source` (UTF-8) as a node script and returns its standard output. Records a test
/// failure when node cannot be started or exits with an error.
std::string RunNode(const std::string& source);
