#include "app/datafolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace zandrel {
namespace {

namespace fs = std::filesystem;

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Absolute, with "." and ".." taken out and no trailing separator, so that the
// status bar shows the folder as plainly as it can be written.
fs::path plain(const fs::path& path, const fs::path& workingDirectory) {
    fs::path result = (path.is_absolute() ? path : workingDirectory / path).lexically_normal();
    if (!result.has_filename() && result != result.root_path()) result = result.parent_path();
    return result;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

}  // namespace

FolderEnvironment currentFolderEnvironment(const fs::path& programDirectory) {
    FolderEnvironment environment;
    environment.zandrelHome = environmentValue("ZANDREL_HOME");
    environment.xdgDataHome = environmentValue("XDG_DATA_HOME");
    environment.home = environmentValue("HOME");
    if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir)
        environment.accountHome = account->pw_dir;
    std::error_code ignored;
    environment.workingDirectory = fs::current_path(ignored);
    environment.programDirectory = programDirectory;
    return environment;
}

DataFolder chooseDataFolder(const FolderEnvironment& environment) {
    const fs::path& working = environment.workingDirectory;
    if (!environment.zandrelHome.empty()) return {plain(environment.zandrelHome, working), false};
    const fs::path program = plain(environment.programDirectory, working);
    if (program.filename() != "bin") return {program, false};
    // A relative XDG_DATA_HOME is not valid and is passed over, as the desktop's
    // base directory rules say; so is a relative HOME, for the account's home.
    if (isAbsolute(environment.xdgDataHome))
        return {plain(fs::path(environment.xdgDataHome) / "zandrel", working), true};
    const std::string& home = isAbsolute(environment.home) ? environment.home : environment.accountHome;
    return {plain(fs::path(home) / ".local/share/zandrel", working), true};
}

}  // namespace zandrel
