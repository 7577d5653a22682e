#pragma once
// What a screen's logic asks of the window around it. The logic never touches
// a widget: it keeps what the screen shows and reaches the user and the other
// screens through this interface. Windows implement it over Qt; tests record.

#include <cstdint>
#include <string>
#include <vector>

namespace zandrel {

class Status;

// The title of every message box that does not name its own.
inline constexpr const char* kApplicationTitle = "برنامج Zandrel";

// The refusal of a value that a step would store, or add to a stored total,
// and that is not finite (or whose product or sum is not), where the step has
// no message of its own.
inline constexpr const char* kBadValueMessage = "القيمه غير صحيحه";

// Every screen another screen may ask for (common/screenid.h names them):
// only what names a screen includes the list, so a new screen recompiles
// that alone.
enum class ScreenId;

// A screen to open, with the values the opener hands to it before it shows.
struct ScreenRequest {
    ScreenId screen;
    std::string fra;          // branch name for the opened screen's `fra`, trimmed
    std::string mh;           // accountant name for the opened screen's `mh`, trimmed
    std::int32_t number = 0;  // a record or item number handed over (item, party)
    std::string text;         // a text handed over (a party name, a category code)
};

// A text a save would store, beside the control it was typed in ("nx").
struct TypedText {
    std::string control;
    const std::string& text;
};

class ScreenHost {
public:
    virtual ~ScreenHost() = default;

    // A message box with the OK button alone and the application's title.
    virtual void showMessage(const std::string& text) = 0;
    // A Yes/No question with a question icon and the given title; true for Yes.
    virtual bool askYesNo(const std::string& text, const std::string& title) = 0;
    enum class Answer { Yes, No, Cancel };
    // A question with Yes, No and Cancel, a question icon and the
    // application's title.
    virtual Answer askYesNoCancel(const std::string& text) = 0;
    // Moves the focus to a control, named as the screen names it: "nx",
    // "no(19)", "Command4".
    virtual void moveFocus(const std::string& control) = 0;
    // Closes the screen.
    virtual void closeScreen() = 0;
    // Opens another screen modally on top of this one and returns when it has
    // closed, with the answer it gave (empty when it gave none).
    virtual std::string openScreen(const ScreenRequest& request) = 0;
    // The answer this screen gives to the screen that opened it (the item
    // picker's chosen code).
    virtual void answer(const std::string& value) = 0;

    // Shows the message of a failed store operation, which says the file
    // and the system's reason; returns whether it failed, so that a step
    // stops at its first failure: `if (host_.reportFailure(status)) return;`
    bool reportFailure(const Status& status);

    // Refuses a save before its first write when one of its typed texts holds
    // characters the Windows-1256 file cannot keep (they would be stored as
    // "?"): the message names them, the focus goes to the first such box.
    // Returns whether the save was refused.
    bool refuseUnkeptText(const std::vector<TypedText>& texts);
};

}  // namespace zandrel
