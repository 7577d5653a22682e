#pragma once
// Option buttons as a screen reader hears them: radio buttons, each of them
// in a group that carries the group's name, whether Qt's own exclusiveness
// is on or off (the logic may check none of them). Qt calls a radio button
// that is not auto-exclusive a check box.

#include <QString>
#include <span>

class QRadioButton;
class QWidget;

namespace zandrel {

// A row of option buttons with `captions`, in a container named `group`
// (what Orca says as the group's name), returned in `options`. The caller
// places the container.
QWidget* makeOptionGroup(const QString& group, std::span<const QString> captions, std::span<QRadioButton*> options,
                         QWidget* parent);

}  // namespace zandrel
