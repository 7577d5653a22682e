/*
 * Each change first passes through save(), which keeps the value a variable had before this object
 * touched it, for the destructor to put back.
 */
#pragma once
// Environment variables set or unset for the life of one object, and put back
// as they were when it goes.

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace zandrel::testing {

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            // An empty optional marks a variable that did not exist, which is not the same as one
            // set to "".
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

    void set(const std::string& name, const std::string& value) {
        save(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void unset(const std::string& name) {
        save(name);
        ::unsetenv(name.c_str());
    }

private:
    void save(const std::string& name) {
        // Only the first value counts: from A=1, set(A, 2) then set(A, 3) still restores 1.
        if (saved_.count(name)) return;
        const char* value = std::getenv(name.c_str());
        // Copied, since a later setenv may invalidate getenv's pointer.
        saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace zandrel::testing
