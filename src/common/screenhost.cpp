#include "common/screenhost.h"

#include "store/datafiles.h"
#include "store/text.h"

namespace zandrel {

bool ScreenHost::reportFailure(const Status& status) {
    if (status) return false;
    showMessage(status.message());
    return true;
}

bool ScreenHost::refuseUnkeptText(const std::vector<TypedText>& texts) {
    for (const TypedText& typed : texts) {
        const std::string unkept = unkeptCharacters(typed.text);
        // Cut to its field, a longer text would read back as another one.
        const bool fits = typed.room == 0 || toWindows1256(trimBlanks(typed.text)).size() <= typed.room;
        if (unkept.empty() && fits) continue;
        showMessage(unkept.empty() ? textTooLongMessage(typed.room) : kUnkeptTextMessage + unkept);
        moveFocus(typed.control);
        return true;
    }
    return false;
}

}  // namespace zandrel
