/*
 * Gives every host the same way to report failures and refuse text, built on its own showMessage
 * and moveFocus.
 */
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
        if (unkept.empty()) continue;
        // Stops at the first faulty text, so `texts` should follow the boxes' order.
        showMessage(kUnkeptTextMessage + unkept);
        moveFocus(typed.control);
        return true;
    }
    return false;
}

}  // namespace zandrel
