// The one kind of failure the harness reports: a line for standard error and exit status 2.
#pragma once

#include <stdexcept>
#include <string>

class HostError : public std::runtime_error
{
public:
    explicit HostError(const std::string& message) : std::runtime_error(message) {}
};
