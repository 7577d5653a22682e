/*
 * Turns an errno value into the reason part of an Arabic message by a fixed lookup, and wraps
 * left-to-right text and file names in invisible Unicode marks that keep them from reordering the
 * line around them.
 */
#include "store/errortext.h"

#include <cerrno>
#include <cstring>

namespace zandrel {
namespace {

constexpr std::string_view kLeftToRightIsolate = "\xE2\x81\xA6";  // U+2066
constexpr std::string_view kFirstStrongIsolate = "\xE2\x81\xA8";  // U+2068
constexpr std::string_view kPopIsolate = "\xE2\x81\xA9";          // U+2069

// Null means no Arabic phrase exists; systemReason tests for it before building a string.
const char* arabicReason(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT: return "لا توجد مساحة كافية على القرص";
        case EACCES: return "لا توجد صلاحية للوصول إلى الملف";
        case EPERM: return "العملية غير مسموح بها";
        case EROFS: return "القرص للقراءة فقط";
        case EIO: return "خطأ في القراءة أو الكتابة على القرص";
        case EFBIG: return "الملف أكبر مما يسمح به النظام";
        case EMFILE:
        case ENFILE: return "الملفات المفتوحة أكثر مما يسمح به النظام";
        case EBUSY:
        case ETXTBSY: return "الملف مشغول";
        case ENOENT: return "الملف غير موجود";
        default: return nullptr;
    }
}

}  // namespace

std::string systemReason(int error) {
    // Copied at once, since a later strerror call may overwrite its buffer.
    const std::string system = isolatedLeftToRight(std::strerror(error));
    const char* arabic = arabicReason(error);
    // The parentheses stay outside the isolate, so they follow the Arabic line's direction.
    return arabic ? std::string(arabic) + " (" + system + ")" : system;
}

std::string isolated(std::string_view text) {
    // Adds six bytes, three per mark, even around empty text.
    return std::string(kFirstStrongIsolate) + std::string(text) + std::string(kPopIsolate);
}

std::string isolatedLeftToRight(std::string_view text) {
    return std::string(kLeftToRightIsolate) + std::string(text) + std::string(kPopIsolate);
}

}  // namespace zandrel
