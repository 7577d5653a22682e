#pragma once
// The login: an accountant chosen by name, the password typed, the working
// date offered in three boxes. A correct password fills the WorkContext and
// the main screen's labels and buttons; the only other way out ends the
// program.

#include <string>
#include <vector>

#include "common/screenhost.h"
#include "shell/mainscreen.h"
#include "store/datafiles.h"
#include "store/workcontext.h"

namespace zandrel {

inline constexpr const char* kMainBranchName = "الفرع الرئيسي";

class LoginScreen {
public:
    LoginScreen(RecordStore& store, WorkContext& context, MainScreen& mainScreen, ScreenHost& host);

    // The date boxes from the working date, the accountants' names in record
    // order, the hidden branch list. No accountant is chosen.
    void load();
    // An entry of `co` was chosen.
    void chooseAccountant(int position);
    // Enter in `td`, `tm` and `ty` walk to the next box; Enter in `te` checks
    // the password of the chosen accountant.
    void enterInDay();
    void enterInMonth();
    void enterInYear();
    void enterInPassword();
    // "خروج": the program ends without the main screen.
    void exitProgram();

    // True once a correct password has been typed; until then the program
    // must not go past the login, however the screen was closed.
    bool loggedIn() const { return loggedIn_; }

    // The Gregorian date of the date the three boxes hold, shown quietly
    // beside them; empty while they hold no real Hijri date.
    std::string gregorianShown() const;

    std::vector<std::string> co;   // the accountants' names
    int coIndex = -1;              // chosen position, -1 for none
    std::string te;                // the typed password
    std::string td, tm, ty;        // day, month, year of the working date
    std::vector<std::string> co1;  // the hidden branch list
    int co1Index = -1;             // its chosen position, -1 for none

private:
    RecordStore& store_;
    WorkContext& context_;
    MainScreen& mainScreen_;
    ScreenHost& host_;
    // One per accountant record, in record order, trimmed; position k belongs
    // to record k + 1.
    std::vector<std::string> passwords_;
    bool loggedIn_ = false;
};

}  // namespace zandrel
