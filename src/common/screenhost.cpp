#include "common/screenhost.h"

#include "store/datafiles.h"

namespace zandrel {

bool ScreenHost::reportFailure(const Status& status) {
    if (status) return false;
    showMessage(status.message());
    return true;
}

}  // namespace zandrel
