#include "common/windows/passwordbox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <algorithm>
#include <string>

#include "common/windows/qttext.h"

namespace zandrel {
namespace {

constexpr QChar kStar = QLatin1Char('*');

class StarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return kStar.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QString stars(qsizetype count) { return QString(count, kStar); }

}  // namespace

PasswordBox::PasswordBox(QWidget* parent) : QLineEdit(parent) {
    // A style of the box's own: the password character of a style sheet is
    // lost when a window's style sheet polishes the box again.
    auto* style = new StarStyle();
    style->setParent(this);
    setStyle(style);
    // The echo mode tells a screen reader this is a password box (it then
    // leaves typed keys unsaid); the stars are what the box holds anyway.
    setEchoMode(QLineEdit::Password);
    // Undo, a paste or a drop from the menu or the mouse would change the
    // stars out of the password's sight; the keys for paste are handled.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    connect(this, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    connect(this, &QLineEdit::textChanged, this, [this](const QString& shown) {
        if (shown.isEmpty()) password_.clear();
    });
}

void PasswordBox::setPassword(const QString& password) {
    password_ = password;
    showText(this, fromQt(stars(password.size())));
}

void PasswordBox::replaceTyped(int start, int end, const QString& typed) {
    if (isReadOnly()) return;
    const int length = static_cast<int>(password_.size());
    start = std::clamp(start, 0, length);
    end = end < 0 ? length : std::clamp(end, start, length);
    // At its length limit the box takes the start of what was typed.
    const QString taken = typed.left(std::max(0, maxLength() - (length - (end - start))));
    password_.replace(start, end - start, taken);
    setText(stars(password_.size()));
}

PasswordBox::Place PasswordBox::place() const {
    return {static_cast<int>(text().size()), cursorPosition(), hasSelectedText() ? selectionStart() : -1,
            static_cast<int>(selectedText().size())};
}

void PasswordBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        if (!isReadOnly()) typeIn(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        event->accept();
        return;
    }
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.front().isPrint();
    const Place before = place();
    edited_ = false;
    if (!printable) {
        QLineEdit::keyPressEvent(event);
        follow(before, {});
        return;
    }
    QKeyEvent starred(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                      event->nativeVirtualKey(), event->nativeModifiers(), stars(typed.size()), event->isAutoRepeat(),
                      event->count());
    QLineEdit::keyPressEvent(&starred);
    event->setAccepted(starred.isAccepted());
    follow(before, typed);
}

void PasswordBox::inputMethodEvent(QInputMethodEvent* event) {
    // What is being composed is never shown; what is committed goes in as
    // stars.
    const QString typed = event->commitString();
    QInputMethodEvent starred;
    starred.setCommitString(stars(typed.size()));
    const Place before = place();
    edited_ = false;
    QLineEdit::inputMethodEvent(&starred);
    event->accept();
    follow(before, typed);
}

void PasswordBox::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the selection of another window.
    if (event->button() == Qt::MiddleButton) {
        if (!isReadOnly() && rect().contains(event->position().toPoint()))
            typeIn(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void PasswordBox::typeIn(const QString& typed) {
    if (typed.isEmpty()) return;
    const Place before = place();
    edited_ = false;
    insert(stars(typed.size()));
    edited_ = true;
    follow(before, typed);
}

void PasswordBox::follow(const Place& before, const QString& typed) {
    if (!edited_) return;
    edited_ = false;
    const int length = static_cast<int>(text().size());
    const int cursor = cursorPosition();
    const int start = before.selectionStart >= 0 ? before.selectionStart : before.cursor;
    const int removed = before.selectionStart >= 0 ? before.selectionLength : 0;
    // At its length limit the box takes the start of what was typed.
    const int taken = length - (before.length - removed);
    if (!typed.isEmpty() && taken >= 0 && taken <= typed.size() && cursor == start + taken) {
        password_.replace(start, removed, typed.left(taken));
        return;
    }
    const int gone = before.length - length;
    if (gone > 0) {
        if (before.selectionStart >= 0 && before.selectionLength == gone) {
            password_.remove(before.selectionStart, gone);
            return;
        }
        if (cursor == before.cursor - gone) {
            password_.remove(cursor, gone);
            return;
        }
        if (cursor == before.cursor) {
            password_.remove(cursor, gone);
            return;
        }
    }
    // An edit the password cannot follow: the box starts again empty rather
    // than hold a password other than the one it shows.
    password_.clear();
    clear();
}

}  // namespace zandrel
