#include "app/datafolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zandrel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCannotMakeFolder = "تعذر إنشاء مجلد البيانات";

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

Status failure(const fs::path& folder, int error) {
    return Status::error(Status::Code::IoError,
                         std::string(kCannotMakeFolder) + " \"" + folder.string() + "\": " + std::strerror(error));
}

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

Status makeDataFolder(const DataFolder& folder) {
    if (folder.makeParents) {
        fs::path partial;
        for (const fs::path& part : folder.path.parent_path()) {
            partial /= part;
            if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return failure(folder.path, errno);
        }
    }
    if (::mkdir(folder.path.c_str(), 0770) == 0) {
        // The umask may have narrowed the mode; the group shares the folder.
        if (::chmod(folder.path.c_str(), 0770) != 0) return failure(folder.path, errno);
        return Status::ok();
    }
    if (errno != EEXIST) return failure(folder.path, errno);
    struct stat st {};
    if (::stat(folder.path.c_str(), &st) != 0) return failure(folder.path, errno);
    if (!S_ISDIR(st.st_mode)) return failure(folder.path, ENOTDIR);
    return Status::ok();
}

}  // namespace zandrel
