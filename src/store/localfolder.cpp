/*
 * Makes a data folder, with its missing parents when asked, and turns a failed system call into a
 * Status that names the folder and the reason.
 */
#include "store/localfolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace zandrel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCannotMakeFolder = "تعذر إنشاء مجلد البيانات";

Status failure(const fs::path& folder, int error) {
    return Status::error(Status::Code::IoError,
                         std::string(kCannotMakeFolder) + " \"" + folder.string() + "\": " + std::strerror(error));
}

}  // namespace

Status makeDataFolder(const DataFolder& folder) {
    if (folder.makeParents) {
        fs::path partial;
        for (const fs::path& part : folder.path.parent_path()) {
            partial /= part;
            // A part that exists is passed over whatever it is; if it is a plain file, the next
            // mkdir fails with ENOTDIR.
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
    // stat follows symbolic links, so a link to a folder is accepted as the folder.
    if (::stat(folder.path.c_str(), &st) != 0) return failure(folder.path, errno);
    if (!S_ISDIR(st.st_mode)) return failure(folder.path, ENOTDIR);
    return Status::ok();
}

}  // namespace zandrel
