#include "tools/backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <string_view>
#include <vector>

#include "pgstore/folders.h"
#include "store/errortext.h"

namespace zandrel {
namespace {

constexpr unsigned kBackupFolderMode = 0770;
constexpr std::size_t kCopyBlock = 1 << 20;

// A descriptor closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

std::string failure(const std::string& what, const std::string& name, int error) {
    return what + " \"" + isolated(name) + "\": " + systemReason(error);
}

// Opens folder `name` of `parent` into `out`, making it when missing (and
// with `mustBeNew` only then), never through a link; -1 with `message` when
// the name holds anything but a folder, or cannot be made or opened.
int openFolder(int parent, const char* name, bool mustBeNew, Fd& out, std::string& message, const std::string& shown) {
    if (::mkdirat(parent, name, kBackupFolderMode) == 0) {
        out.reset(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!out.ok() || ::fchmod(out.get(), kBackupFolderMode) != 0) {
            message = failure("تعذر انشاء", shown, errno);
            return -1;
        }
        return 0;
    }
    const int error = errno;
    if (error != EEXIST || mustBeNew) {
        message = error == EEXIST ? "النسخة الاحتياطية \"" + isolated(shown) + "\" موجودة من قبل، لم ينسخ شيء"
                                  : failure("تعذر انشاء", shown, error);
        return -1;
    }
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        message = errno == ELOOP || errno == ENOTDIR ? "\"" + isolated(shown) + "\" ليس مجلدا عاديا، لم ينسخ شيء"
                                                     : failure("تعذر فتح", shown, errno);
        return -1;
    }
    out.reset(fd);
    return 0;
}

// Copies data file `name` of `folder` into a new file of `into`.
bool copyFile(const std::filesystem::path& folder, const char* name, int into, const std::string& shownInto,
              std::string& message) {
    Fd in(::open((folder / name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!in.ok() || ::fstat(in.get(), &st) != 0) {
        message = errno == ELOOP ? notRegularFileText(name, folder / name) : failure("تعذر القراءة من", name, errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        message = notRegularFileText(name, folder / name);
        return false;
    }
    const std::string shown = shownInto + "/" + name;
    Fd out(::openat(into, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kDataFileMode));
    if (!out.ok() || ::fchmod(out.get(), kDataFileMode) != 0) {
        message = failure("تعذر انشاء", shown, errno);
        return false;
    }
    std::vector<char> block(kCopyBlock);
    for (;;) {
        const ssize_t got = ::read(in.get(), block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            message = failure("تعذر القراءة من", name, errno);
            return false;
        }
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t n = ::write(out.get(), block.data() + done, static_cast<std::size_t>(got - done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                message = failure("تعذرت الكتابة في", shown, errno);
                return false;
            }
            done += n;
        }
    }
    if (::fsync(out.get()) != 0) {
        message = failure("تعذرت الكتابة في", shown, errno);
        return false;
    }
    return true;
}

// Removes what a backup left in `folder` (its data files, then the folder);
// anything else in it makes the folder stay.
void removeBackup(int backups, const std::string& name) {
    Fd folder(::openat(backups, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.ok()) return;
    for (DataFile file : kAllDataFiles) ::unlinkat(folder.get(), dataFileInfo(file).name, 0);
    ::unlinkat(folder.get(), kPendingFileName, 0);
    ::unlinkat(backups, name.c_str(), AT_REMOVEDIR);
}

// A backup is filled under this name after its own and gets its own name
// only once whole, so that a copy killed half way (or a power cut) leaves no
// folder that looks like a backup and is not one.
constexpr std::string_view kPartSuffix = ".part";

bool isPartName(std::string_view name) {
    return name.size() > kPartSuffix.size() && name.ends_with(kPartSuffix) &&
           isBackupName(std::string(name.substr(0, name.size() - kPartSuffix.size())));
}

// The folders of `backups` whose names `wanted` accepts, in the order of
// their names (the oldest backup first).
std::vector<std::string> foldersNamed(int backups, bool (*wanted)(std::string_view)) {
    std::vector<std::string> names;
    const int fd = ::dup(backups);
    DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        if (fd >= 0) ::close(fd);
        return names;
    }
    // The copy shares its place in the folder with `backups`, which an
    // earlier listing left at the end.
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        if (wanted(entry->d_name) && ::fstatat(backups, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(st.st_mode))
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> backupFolders(int backups) {
    return foldersNamed(backups, [](std::string_view name) { return isBackupName(std::string(name)); });
}

// Gives the filled folder `from` of `backups` the name `to`, which must be
// free; a share that cannot rename without replacing renames plainly, `to`
// having been found free just before.
int putInPlace(int backups, const std::string& from, const std::string& to) {
    if (::renameat2(backups, from.c_str(), backups, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    return ::renameat(backups, from.c_str(), backups, to.c_str()) == 0 ? 0 : errno;
}

// Fills the new backup folder `into` (shown as `shown`, at `path`); false
// with `message` when it cannot.
using BackupFiller =
    std::function<bool(int into, const std::filesystem::path& path, const std::string& shown, std::string& message)>;

// `underLock`: no other copy can be taking a backup into `folder` now (the
// folder's lock is held), so every folder a backup was being filled in was
// left by a copy that died; otherwise (an export from a server, which may
// take long) only those of earlier days are taken for such.
BackupResult takeBackup(const std::filesystem::path& folder, const std::string& name, bool underLock,
                        const BackupFiller& fill) {
    BackupResult result;
    Fd data(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!data.ok()) {
        result.message = failure("تعذر فتح", folder.string(), errno);
        return result;
    }
    Fd backups;
    if (openFolder(data.get(), kBackupFolderName, false, backups, result.message, kBackupFolderName) != 0)
        return result;
    const std::string part = name + std::string(kPartSuffix);
    for (const std::string& left : foldersNamed(backups.get(), isPartName))
        if (underLock || left.compare(0, 10, part, 0, 10) < 0) removeBackup(backups.get(), left);
    const std::string shown = std::string(kBackupFolderName) + "/" + name;
    struct stat st {};
    if (::fstatat(backups.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
        result.message = "النسخة الاحتياطية \"" + isolated(shown) + "\" موجودة من قبل، لم ينسخ شيء";
        return result;
    }
    const std::string shownPart = std::string(kBackupFolderName) + "/" + part;
    Fd into;
    if (openFolder(backups.get(), part.c_str(), true, into, result.message, shownPart) != 0) return result;
    bool whole = fill(into.get(), folder / kBackupFolderName / part, shownPart, result.message);
    if (whole && ::fsync(into.get()) != 0) {
        result.message = failure("تعذرت الكتابة في", shownPart, errno);
        whole = false;
    }
    if (whole) {
        if (const int error = putInPlace(backups.get(), part, name)) {
            result.message = failure("تعذر تسمية", shownPart, error);
            whole = false;
        }
    }
    if (!whole) {
        // A backup that is not whole is no backup: what was written goes.
        removeBackup(backups.get(), part);
        return result;
    }
    ::fsync(backups.get());
    result.made = true;
    result.folder = shown;
    const std::vector<std::string> all = backupFolders(backups.get());
    for (std::size_t i = 0; i + kBackupsKept < all.size(); ++i) removeBackup(backups.get(), all[i]);
    return result;
}

// The fourteen files of the data folder `folder` and its pending transfer
// lines, copied inside a unit. The lines go with the stock they moved: a
// backup restored without them would leave that stock moved with no trace,
// and one restored beside newer lines would move stock back that it never
// moved.
BackupResult backUpFolder(RecordStore& store, const std::filesystem::path& folder, const std::string& name) {
    BackupResult result;
    const Status unit = store.runUnit([&] {
        result =
            takeBackup(folder, name, true,
                       [&](int into, const std::filesystem::path&, const std::string& shown, std::string& message) {
                           for (DataFile file : kAllDataFiles)
                               if (!copyFile(folder, dataFileInfo(file).name, into, shown, message)) return false;
                           return copyFile(folder, kPendingFileName, into, shown, message);
                       });
        return Status::ok();
    });
    if (!unit) return BackupResult{false, {}, unit.message()};
    return result;
}

// The fourteen files of a database, exported into a backup of `home`.
// No data folder shows in the status bar then, so the backup is named whole.
BackupResult backUpServer(PgStore& store, const std::filesystem::path& home, const std::string& name) {
    BackupResult result = takeBackup(
        home, name, false, [&](int, const std::filesystem::path& path, const std::string&, std::string& message) {
            const Status exported = exportFolder(store, path);
            if (!exported) message = exported.message();
            return exported.isOk();
        });
    if (result.made) result.folder = (home / result.folder).string();
    return result;
}

}  // namespace

std::string backupName(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M", &local);
    return stamp;
}

DataFolder backupHomeOf(RecordStore& store) {
    if (const auto* folder = dynamic_cast<const FolderStore*>(&store)) return {folder->directory()};
    if (const auto* server = dynamic_cast<const PgStore*>(&store)) return server->backupFolder();
    return {};
}

BackupResult backUpNow(RecordStore& store, const DataFolder& home, std::time_t now) {
    if (home.path.empty()) return BackupResult{false, {}, "لا يوجد مجلد للنسخ الاحتياطية"};
    if (Status made = makeDataFolder(home); !made) return BackupResult{false, {}, made.message()};
    if (auto* server = dynamic_cast<PgStore*>(&store)) return backUpServer(*server, home.path, backupName(now));
    return backUpFolder(store, home.path, backupName(now));
}

BackupResult dailyBackup(RecordStore& store, const DataFolder& home, std::time_t now) {
    const std::string today = backupName(now).substr(0, 10);
    const std::string newest = newestBackup(home.path);
    if (!newest.empty() && newest.substr(newest.size() - 15, 10) == today) return {};
    return backUpNow(store, home, now);
}

std::string backupNote(const BackupResult& result) {
    if (result.made) return "حفظت نسخة احتياطية من ملفات البيانات في \"" + isolated(result.folder) + "\"";
    if (result.message.empty()) return {};
    return "تعذرت النسخة الاحتياطية: " + result.message;
}

}  // namespace zandrel
