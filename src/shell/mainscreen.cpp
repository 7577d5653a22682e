/*
 * Prepares the data files for the first screen and decides what each main-screen button and menu
 * entry may open. Two constant tables drive it: a menu entry names a button, and the button gives
 * the screen, the permission element and whether the labels go along. startUp says whether a login
 * is needed; applyPermissions sets the switches that isEnabled reads. requestFor turns a control
 * name into a screen request through the same tables and switches, so an entry and its button act
 * alike.
 */
#include "shell/mainscreen.h"

#include "common/screenid.h"
#include "store/hijri.h"
#include "store/text.h"

namespace zandrel {

// Permissions count from 0 and control names from 1: Command7 has permission 6, which reads
// commandEnabled_[7]. A permission above 7 would read past that array's end, so the other buttons
// carry -1.
const std::vector<MainButton>& mainButtons() {
    static const std::vector<MainButton> buttons{
        {"Command7", "F2      فاتورة بيع ", ScreenId::SalesInvoice, true, 6, true},
        {"Command6", "   عرض فاتورة بيع", ScreenId::SalesInvoiceBrowser, false, 5, true},
        {"Command3", "F4     فاتورة الشراء", ScreenId::PurchaseInvoice, true, 2, true},
        {"Command4", "عرض فاتورة الشراء", ScreenId::PurchaseInvoiceBrowser, false, 3, true},
        {"Command10", "الفئات", ScreenId::Categories, false, -1, true},
        {"Command1", "F6    الاصناف", ScreenId::ItemCard, false, 0, true},
        {"Command8", "العملا", ScreenId::Customers, true, 7, true},
        {"Command2", "الموردين", ScreenId::Suppliers, true, 1, true},
        {"Command5", "المحاسبين", ScreenId::Accountants, false, 4, true},
        {"Command12", "تغيير الفرع", ScreenId::BranchSelection, false, -1, true},
        {"Command15", "سند قبض", ScreenId::ReceiptVoucher, true, -1, true},
        {"Command14", "سند صرف", ScreenId::PaymentVoucher, true, -1, true},
        {"Command16", "خروج", std::nullopt, false, -1, true},
        {"Command9", "F7   تحويل", ScreenId::Transfer, false, -1, false},
    };
    return buttons;
}

const std::vector<MenuEntry>& invoicesMenu() {
    static const std::vector<MenuEntry> entries{
        {"f7", "تحويل", "F7", "Command9"},
        {"f6", "الاصناف", "F6", "Command1"},
        {"f4", "فاتورة الشراء", "F4", "Command3"},
        {"f1", "فاتورة بيع", "F2", "Command7"},
    };
    return entries;
}

std::string accessNote(const AccessReport& report) {
    const auto joined = [](const std::vector<std::string>& parts) {
        std::string text;
        for (const auto& part : parts) text += (text.empty() ? "" : "، ") + part;
        return text;
    };
    std::string note;
    if (!report.tightened.empty())
        note = "منع البرنامج المستخدمين الاخرين من قراءة ملفات البيانات: " + joined(report.tightened);
    if (!report.refused.empty()) {
        if (!note.empty()) note += " | ";
        note += "تعذر منع المستخدمين الاخرين من قراءة: " + joined(report.refused);
    }
    return note;
}

std::string firstStartNote(RecordStore& store) {
    return store.recordCount(DataFile::Accountants) == 0 ? kFirstStartNote : "";
}

// loginNeeded is cleared first, so a failed start returns its error with the flag at false.
Status startUp(RecordStore& store, WorkContext& context, double today, bool& loginNeeded) {
    loginNeeded = false;
    context.dateText = workingDateText(dateText(today));
    // Counted inside the unit: of two copies starting at once on an empty
    // folder, one writes the branches and the other finds them.
    const Status written = store.runUnit([&]() -> Status {
        // A single existing record is enough to leave the file as it is. In an empty file the
        // first failed write ends the unit with that status.
        if (store.recordCount(DataFile::Branches) != 0) return Status::ok();
        const BranchRecord empty;
        for (std::int32_t n = 1; n <= 50; ++n)
            if (Status s = store.writeRecord(DataFile::Branches, n, empty); !s) return s;
        return Status::ok();
    });
    if (!written) return written;
    loginNeeded = store.recordCount(DataFile::Accountants) >= 1;
    return Status::ok();
}

// Until permissions are applied every command is enabled; slot 0 is filled too but belongs to no
// button.
MainScreen::MainScreen() { commandEnabled_.fill(true); }

// A menu entry such as f1 asks again with its button, Command7, which is no menu entry itself, so
// the second call goes on to the button table. An unknown name counts as disabled. The visible
// flag plays no part: Command9 is hidden yet enabled.
bool MainScreen::isEnabled(const std::string& control) const {
    for (const auto& entry : invoicesMenu())
        if (entry.control == control) return isEnabled(entry.button);
    for (const auto& button : mainButtons()) {
        if (button.control != control) continue;
        return button.permission < 0 || commandEnabled_[static_cast<std::size_t>(button.permission) + 1];
    }
    return false;
}

// Element 6 equal to 1 switches Command7 on; 0 or 2 switches it off. Elements 8 to 50 are not read
// here.
void MainScreen::applyPermissions(const std::array<std::int16_t, 51>& permissions) {
    for (int i = 0; i < 8; ++i)
        commandEnabled_[static_cast<std::size_t>(i) + 1] = permissions[static_cast<std::size_t>(i)] == 1;
}

ScreenRequest MainScreen::toolRequest(ScreenId screen) const {
    return ScreenRequest{screen, trimBlanks(fr), trimBlanks(mh), 0, {}};
}

// For f1 the name becomes Command7, and the request opens the sales invoice with both labels.
// Command16 passes the enabled check but has no screen, so the loop skips it and the result is
// empty.
std::optional<ScreenRequest> MainScreen::requestFor(const std::string& control) const {
    std::string buttonName = control;
    for (const auto& entry : invoicesMenu())
        if (entry.control == control) buttonName = entry.button;
    if (!isEnabled(buttonName)) return std::nullopt;
    for (const auto& button : mainButtons()) {
        if (button.control != buttonName || !button.screen) continue;
        ScreenRequest request{*button.screen, {}, {}, 0, {}};
        if (button.copiesLabels) {
            request.fra = trimBlanks(fr);
            request.mh = trimBlanks(mh);
        }
        return request;
    }
    return std::nullopt;
}

}  // namespace zandrel
