#pragma once
// Message texts several screens show alike. A text one screen alone shows is
// a constant of that screen.

#include <string>

namespace zandrel {

inline constexpr const char* kSavedMessage = "تم الحفظ";
inline constexpr const char* kErrorFoundMessage = "يوجد خطاء";
inline constexpr const char* kBadDateMessage = "التاريخ غير صحيح";
inline constexpr const char* kBadSupplierNumberMessage = "ادخل رقم مورد صحيح";
inline constexpr const char* kNoLinesMessage = "لايوجد اصناف";
inline constexpr const char* kLoginFirstMessage = "يجب تسجيل دخول محاسب اولا";
inline constexpr const char* kBadItemCodeMessage = "ادخل رقم صنف صحيح";
inline constexpr const char* kItemMissingMessage = " رقم الصنف  غير موجود";
inline constexpr const char* kLineDeletedMessage = "تم الحذف ";
inline constexpr const char* kUnsavedInvoiceQuestion = "الفاتوره غير محفوظه، هل تريد حفظها؟";
inline constexpr const char* kUnsavedChangesQuestion = "لم تحفظ التغييرات، هل تريد حفظها؟";

// The question before a committed line is deleted: "حذف البند رقم N؟".
inline std::string deleteLineQuestion(int lineNumber) { return "حذف البند رقم " + std::to_string(lineNumber) + "؟"; }

// " رقم الصنف موجود", then "يوجد خطاء" when the item's record is `broken`
// (it holds another code, or lies past the file's end), a blank and the name.
inline std::string itemFoundMessage(const std::string& name, bool broken) {
    return std::string(" رقم الصنف موجود") + (broken ? kErrorFoundMessage : "") + " " + name;
}

}  // namespace zandrel
