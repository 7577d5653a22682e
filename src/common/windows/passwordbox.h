#pragma once
// A box for a password that never holds what was typed: it holds one "*" for
// each typed character and keeps the characters apart. Every accessibility
// event, text and value of the box is made from what the box holds, so no
// typed character ever reaches a screen reader or the accessibility bus.

#include <QLineEdit>

namespace zandrel {

class PasswordBox : public QLineEdit {
    Q_OBJECT

public:
    explicit PasswordBox(QWidget* parent);

    // What the user typed (or setPassword gave).
    const QString& password() const { return password_; }
    // Shows `password` as stars.
    void setPassword(const QString& password);
    // Puts `typed` in place of the characters from `start` to `end` (-1: to
    // the end), as an assistive tool edits the box through its accessible
    // interface; Qt's own would set the typed characters as the box's text,
    // shown as stars, while the password stayed what it was. The cursor goes
    // to the end, as after Qt's.
    void replaceTyped(int start, int end, const QString& typed);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where an edit starts: the cursor, or the selection it replaces.
    struct Place {
        int length;
        int cursor;
        int selectionStart;
        int selectionLength;
    };
    Place place() const;
    // Inserts `typed` at the cursor, over the selection, as stars.
    void typeIn(const QString& typed);
    // Makes the password follow what the box did to its stars since
    // `before`: an insertion of `typed` in place of the selection, or the
    // removal of stars before the cursor, after it, or of the selection.
    void follow(const Place& before, const QString& typed);

    QString password_;
    bool edited_ = false;
};

}  // namespace zandrel
