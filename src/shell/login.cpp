#include "shell/login.h"

#include <optional>

#include "common/dateboxes.h"
#include "common/messages.h"
#include "store/hijri.h"
#include "store/number.h"
#include "store/text.h"

namespace zandrel {
namespace {

constexpr const char* kWrongPasswordMessage = "الرقم السري غير صحيح";

}  // namespace

LoginScreen::LoginScreen(RecordStore& store, WorkContext& context, MainScreen& mainScreen, ScreenHost& host)
    : store_(store), context_(context), mainScreen_(mainScreen), host_(host) {}

void LoginScreen::load() {
    showWorkingDate(context_, td, tm, ty);
    co.clear();
    passwords_.clear();
    const std::int32_t count = store_.recordCount(DataFile::Accountants);
    for (std::int32_t n = 1; n <= count; ++n) {
        AccountantRecord record;
        Status status = store_.readRecord(DataFile::Accountants, n, record);
        if (host_.reportFailure(status)) break;
        co.push_back(record.name.shown());
        passwords_.push_back(record.password.shown());
    }
    coIndex = -1;
    co1 = {kMainBranchName};
    co1Index = 0;
}

void LoginScreen::chooseAccountant(int position) {
    if (position < 0 || position >= static_cast<int>(co.size())) return;
    coIndex = position;
    host_.moveFocus("te");
}

std::string LoginScreen::gregorianShown() const { return gregorianOfHijri(boxValue(ty), boxValue(tm), boxValue(td)); }

void LoginScreen::enterInDay() { host_.moveFocus("tm"); }

void LoginScreen::enterInMonth() { host_.moveFocus("ty"); }

void LoginScreen::enterInYear() { host_.moveFocus("te"); }

void LoginScreen::enterInPassword() {
    if (coIndex < 0 || coIndex >= static_cast<int>(passwords_.size())) return;
    // The typed text is compared in its stored form: it passes through the
    // accountants screen's save conversion (the code page, the field's
    // length), so that a password holding characters the code page maps
    // (Arabic-Indic digits, Farsi yeh, presentation forms) can be typed back.
    // A text longer than the field is no stored password: cut to the field,
    // it would let a stored password with more typed after it in.
    using Password = decltype(AccountantRecord::password);
    const std::string typedText = trimBlanks(te);
    Password typed;
    typed.set(typedText);
    if (toWindows1256(typedText).size() > sizeof(Password::bytes) ||
        typed.shown() != passwords_[static_cast<std::size_t>(coIndex)]) {
        host_.showMessage(kWrongPasswordMessage);
        return;
    }
    // Every screen that saves stamps this date, so it must be a real one;
    // nothing changes until it is.
    const std::optional<BoxedDate> date = readDateBoxes(td, tm, ty, DateRule::Real);
    if (!date) {
        host_.showMessage(kBadDateMessage);
        return;
    }
    // The record is read before anything changes, so that a failed read
    // leaves the login as it was.
    const std::int32_t accountant = coIndex + 1;
    AccountantRecord record;
    Status status = store_.readRecord(DataFile::Accountants, accountant, record);
    if (host_.reportFailure(status)) return;
    context_.dateText = workingDateText(hijriText(HijriDate{date->year, date->month, date->day}));
    mainScreen_.mh = trimBlanks(co[static_cast<std::size_t>(coIndex)]);
    context_.accountantNumber = accountant;
    context_.branchNumber = co1Index + 1;
    mainScreen_.fr = trimBlanks(co1[static_cast<std::size_t>(co1Index)]);
    mainScreen_.applyPermissions(record.permissions);
    loggedIn_ = true;
    host_.closeScreen();
}

void LoginScreen::exitProgram() { host_.closeScreen(); }

}  // namespace zandrel
