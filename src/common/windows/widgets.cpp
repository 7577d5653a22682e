#include "common/windows/widgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "common/windows/figures.h"
#include "common/windows/qttext.h"

namespace zandrel {
namespace {

constexpr const char* kControlNameProperty = "zandrelControlName";

// A button that Enter presses only while it has the focus itself (reached by
// Enter in the last box, as the screens' Enter paths do); Enter typed in a box
// never reaches it, since it is neither default nor auto default.
class ScreenButton : public QPushButton {
public:
    ScreenButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
        setAutoDefault(false);
        setDefault(false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

}  // namespace

bool controlNamesShown() { return qEnvironmentVariable("ZANDREL_CONTROL_NAMES") == QLatin1String("1"); }

void nameControl(QWidget* widget, const std::string& controlName, const QString& accessibleName) {
    const QString name = toQt(controlName);
    QString objectName = name;
    objectName.replace(QRegularExpression(QStringLiteral("\\((\\d+)\\)")), QStringLiteral("_\\1"));
    widget->setObjectName(objectName);
    setControlName(widget, name);
    if (controlNamesShown()) widget->setAccessibleDescription(name);
    if (!accessibleName.isEmpty()) widget->setAccessibleName(accessibleName);
}

QString controlName(const QObject* object) { return object->property(kControlNameProperty).toString(); }

void setControlName(QObject* object, const QString& controlName) {
    object->setProperty(kControlNameProperty, controlName);
}

void setHint(QWidget* widget, const QString& hint) {
    if (!controlNamesShown()) widget->setAccessibleDescription(hint);
}

std::string indexed(const std::string& array, int index) { return array + "(" + std::to_string(index) + ")"; }

QPushButton* makeButton(const QString& caption, const std::string& controlName, QWidget* parent) {
    auto* button = new ScreenButton(caption, parent);
    nameControl(button, controlName);
    return button;
}

QPushButton* makeToggle(const QString& caption, QWidget* parent) {
    auto* button = new ScreenButton(caption, parent);
    button->setCheckable(true);
    // Checked, it is green and framed in the button text's colour, which
    // stands out from the window under a light and a dark palette alike (the
    // green alone hardly does from a dark window); the frame takes its width
    // from the padding, so that the caption keeps its room.
    button->setStyleSheet(
        QStringLiteral("QPushButton { padding: 4px 8px; }"
                       "QPushButton:checked { background: #2e7d32; color: white;"
                       " border: 3px solid palette(button-text); border-radius: 3px; padding: 2px 6px; }"));
    return button;
}

QLineEdit* makeBox(const QString& accessibleName, QWidget* parent, int maxLength, Qt::Alignment alignment) {
    auto* box = new QLineEdit(parent);
    if (!accessibleName.isEmpty()) box->setAccessibleName(accessibleName);
    if (maxLength > 0) setTypedLength(box, maxLength);
    if (alignment) box->setAlignment(alignment);
    keepFiguresWhole(box);
    return box;
}

QLabel* makeCaption(const QString& caption, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

QLabel* makeValueLabel(QWidget* parent) {
    auto* label = new FigureLabel(parent);
    label->setFrameShape(QFrame::Box);
    label->setMinimumWidth(figureLabelWidth(label->font()));
    label->setMinimumHeight(22);
    return label;
}

QLabel* makeGreyLabel(QWidget* parent, Qt::Alignment alignment) {
    auto* label = new FigureLabel(parent);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(alignment);
    // Grey and its text both from the palette, so that a dark desktop keeps
    // the value readable.
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Midlight);
    return label;
}

QHBoxLayout* makeBranchAndAccountantRow(QWidget* parent, const std::string& fra, const std::string& mh) {
    auto* row = new QHBoxLayout();
    auto* fraLabel = makeValueLabel(parent);
    auto* mhLabel = makeValueLabel(parent);
    nameControl(fraLabel, "fra");
    nameControl(mhLabel, "mh");
    showText(fraLabel, fra);
    showText(mhLabel, mh);
    row->addWidget(new QLabel(QStringLiteral("الفرع"), parent));
    row->addWidget(fraLabel);
    row->addWidget(new QLabel(QStringLiteral("المحاسب"), parent));
    row->addWidget(mhLabel);
    row->addStretch(1);
    return row;
}

QHBoxLayout* makeListFooter(QWidget* parent, QLabel*& mg, std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout();
    mg = makeValueLabel(parent);
    row->addWidget(new QLabel(QStringLiteral("المجموع"), parent));
    row->addWidget(mg);
    row->addStretch(1);
    for (QPushButton* button : buttons) row->addWidget(button);
    return row;
}

}  // namespace zandrel
