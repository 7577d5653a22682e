#pragma once
// Menu entries with control names. Qt's accessibility of a menu entry gives
// its caption and shortcut but no description, so a tool that drives the
// program by control name could not find one; an entry named here is offered
// to assistive tools with its control name as description.

#include <QString>
#include <string>

class QAction;

namespace zandrel {

// Gives an entry of a QMenu its control name ("f7"): the objectName and the
// accessible description. The entry must be a plain command of the menu that
// holds it as its parent, not a submenu.
void nameMenuEntry(QAction* entry, const std::string& controlName);

}  // namespace zandrel
