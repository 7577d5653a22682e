#include "common/windows/blockedbymodal.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleImageInterface>
#include <QAccessibleInterface>
#include <QAccessibleTableCellInterface>
#include <QAccessibleTableInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QWidget>
#include <map>

#include "common/windows/passwordbox.h"

namespace zandrel {

bool isBlockedByModal(const QWidget* widget) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !widget) return false;
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == modal) return false;
    return true;
}

namespace {

// Qt's interface of a control, or of a cell of a list, as the program offers
// it: every reading passes through to Qt's; every change is refused while
// the control (a cell's list) is blocked by a modal window. A part that Qt
// makes without an object of its own (a list's cell or header) is handed out
// behind a guard of its own, which this guard keeps.
class Guarded : public QAccessibleInterface,
                public QAccessibleActionInterface,
                public QAccessibleTextInterface,
                public QAccessibleEditableTextInterface,
                public QAccessibleValueInterface,
                public QAccessibleTableInterface,
                public QAccessibleTableCellInterface,
                public QAccessibleImageInterface {
public:
    Guarded(QAccessibleInterface* inner, QWidget* control)
        : inner_(inner), innerId_(QAccessible::uniqueId(inner)), ownsInner_(inner->object()), control_(control) {}

    // Qt's interface of a control lives as long as the control does; one that
    // is dropped earlier (made anew) takes Qt's with it. A cell's belongs to
    // its list.
    ~Guarded() override {
        for (const auto& [innerId, guardId] : parts_) {
            (void)innerId;
            QAccessible::deleteAccessibleInterface(guardId);
        }
        if (ownsInner_ && live()) QAccessible::deleteAccessibleInterface(innerId_);
    }

    bool isValid() const override { return live() && inner_->isValid(); }
    QObject* object() const override { return live() ? inner_->object() : nullptr; }
    QWindow* window() const override { return live() ? inner_->window() : nullptr; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> related;
        if (!live()) return related;
        for (const auto& [other, relation] : inner_->relations(match)) related.append({outward(other), relation});
        return related;
    }
    QAccessibleInterface* focusChild() const override { return live() ? outward(inner_->focusChild()) : nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override {
        return live() ? outward(inner_->childAt(x, y)) : nullptr;
    }
    QAccessibleInterface* parent() const override { return live() ? inner_->parent() : nullptr; }
    QAccessibleInterface* child(int index) const override { return live() ? outward(inner_->child(index)) : nullptr; }
    int childCount() const override { return live() ? inner_->childCount() : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return live() ? inner_->indexOfChild(inward(child)) : -1;
    }
    QString text(QAccessible::Text t) const override { return live() ? inner_->text(t) : QString(); }
    void setText(QAccessible::Text t, const QString& text) override {
        if (!changeable()) return;
        if (PasswordBox* box = passwordBox(); box && t == QAccessible::Value)
            box->replaceTyped(0, -1, text);
        else
            inner_->setText(t, text);
    }
    QRect rect() const override { return live() ? inner_->rect() : QRect(); }
    QAccessible::Role role() const override { return live() ? inner_->role() : QAccessible::NoRole; }
    QAccessible::State state() const override {
        if (live()) return inner_->state();
        QAccessible::State s;
        s.invalid = true;
        return s;
    }
    QColor foregroundColor() const override { return live() ? inner_->foregroundColor() : QColor(); }
    QColor backgroundColor() const override { return live() ? inner_->backgroundColor() : QColor(); }

    // A part Qt offers is offered here, behind the guard.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (!live() || !inner_->interface_cast(type)) return nullptr;
        switch (type) {
            case QAccessible::ActionInterface: return static_cast<QAccessibleActionInterface*>(this);
            case QAccessible::TextInterface: return static_cast<QAccessibleTextInterface*>(this);
            case QAccessible::EditableTextInterface: return static_cast<QAccessibleEditableTextInterface*>(this);
            case QAccessible::ValueInterface: return static_cast<QAccessibleValueInterface*>(this);
            case QAccessible::TableInterface: return static_cast<QAccessibleTableInterface*>(this);
            case QAccessible::TableCellInterface: return static_cast<QAccessibleTableCellInterface*>(this);
            case QAccessible::ImageInterface: return static_cast<QAccessibleImageInterface*>(this);
            // A kind this guard does not know could change the control unseen.
            default: return nullptr;
        }
    }

    // Actions: every one (press, toggle, focus, a step of a value, the list
    // of a chooser opened) acts on the control.
    QStringList actionNames() const override { return qtActions() ? qtActions()->actionNames() : QStringList(); }
    QString localizedActionName(const QString& name) const override {
        return qtActions() ? qtActions()->localizedActionName(name) : QString();
    }
    QString localizedActionDescription(const QString& name) const override {
        return qtActions() ? qtActions()->localizedActionDescription(name) : QString();
    }
    void doAction(const QString& name) override {
        if (changeable() && qtActions()) qtActions()->doAction(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        return qtActions() ? qtActions()->keyBindingsForAction(name) : QStringList();
    }

    // Text: the caret, the selection and scrolling are changes too.
    void selection(int index, int* start, int* end) const override {
        if (qtTexts()) {
            qtTexts()->selection(index, start, end);
        } else {
            *start = 0;
            *end = 0;
        }
    }
    int selectionCount() const override { return qtTexts() ? qtTexts()->selectionCount() : 0; }
    void addSelection(int start, int end) override {
        if (changeable() && qtTexts()) qtTexts()->addSelection(start, end);
    }
    void removeSelection(int index) override {
        if (changeable() && qtTexts()) qtTexts()->removeSelection(index);
    }
    void setSelection(int index, int start, int end) override {
        if (changeable() && qtTexts()) qtTexts()->setSelection(index, start, end);
    }
    int cursorPosition() const override { return qtTexts() ? qtTexts()->cursorPosition() : 0; }
    void setCursorPosition(int position) override {
        if (changeable() && qtTexts()) qtTexts()->setCursorPosition(position);
    }
    QString text(int start, int end) const override { return qtTexts() ? qtTexts()->text(start, end) : QString(); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
        return qtTexts() ? qtTexts()->textBeforeOffset(offset, boundary, start, end) : noText(start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
        return qtTexts() ? qtTexts()->textAfterOffset(offset, boundary, start, end) : noText(start, end);
    }
    // Qt's own search for the word or sentence at an offset never ends
    // after the last character, nor where the text starts with no word (a
    // minus sign, a blank): a screen reader asking for the word at the
    // cursor of "-2" or after "150" hung the program. Here the piece is
    // looked for in the text Qt gives.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
        if (!qtTexts()) return noText(start, end);
        if (boundary != QAccessible::WordBoundary && boundary != QAccessible::SentenceBoundary)
            return qtTexts()->textAtOffset(offset, boundary, start, end);
        const QString all = qtTexts()->text(0, qtTexts()->characterCount());
        const int at = offset == -1   ? static_cast<int>(all.size())
                       : offset == -2 ? qtTexts()->cursorPosition()
                                      : offset;
        if (at < 0 || at > all.size()) return noText(start, end);
        return pieceAt(
            all, at, boundary == QAccessible::WordBoundary ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Sentence,
            start, end);
    }
    int characterCount() const override { return qtTexts() ? qtTexts()->characterCount() : 0; }
    QRect characterRect(int offset) const override { return qtTexts() ? qtTexts()->characterRect(offset) : QRect(); }
    int offsetAtPoint(const QPoint& point) const override { return qtTexts() ? qtTexts()->offsetAtPoint(point) : -1; }
    void scrollToSubstring(int start, int end) override {
        if (changeable() && qtTexts()) qtTexts()->scrollToSubstring(start, end);
    }
    // A box's text has no attributes, and Qt says so over an empty run at
    // each character; a screen reader that joins the runs to read the text
    // then left out its last character ("150" was read "15"). The
    // attributes at a character hold at least for that character.
    QString attributes(int offset, int* start, int* end) const override {
        if (!qtTexts()) return noText(start, end);
        const QString attributes = qtTexts()->attributes(offset, start, end);
        if (*start == *end && offset >= 0 && offset < qtTexts()->characterCount()) {
            *start = offset;
            *end = offset + 1;
        }
        return attributes;
    }

    // A password box takes an edit into its password, as it takes keys.
    void deleteText(int start, int end) override {
        if (!changeable() || !qtEdits()) return;
        if (PasswordBox* box = passwordBox())
            box->replaceTyped(start, end, {});
        else
            qtEdits()->deleteText(start, end);
    }
    void insertText(int offset, const QString& text) override {
        if (!changeable() || !qtEdits()) return;
        if (PasswordBox* box = passwordBox())
            box->replaceTyped(offset, offset, text);
        else
            qtEdits()->insertText(offset, text);
    }
    void replaceText(int start, int end, const QString& text) override {
        if (!changeable() || !qtEdits()) return;
        if (PasswordBox* box = passwordBox())
            box->replaceTyped(start, end, text);
        else
            qtEdits()->replaceText(start, end, text);
    }

    QVariant currentValue() const override { return qtValues() ? qtValues()->currentValue() : QVariant(); }
    void setCurrentValue(const QVariant& value) override {
        if (changeable() && qtValues()) qtValues()->setCurrentValue(value);
    }
    QVariant maximumValue() const override { return qtValues() ? qtValues()->maximumValue() : QVariant(); }
    QVariant minimumValue() const override { return qtValues() ? qtValues()->minimumValue() : QVariant(); }
    QVariant minimumStepSize() const override { return qtValues() ? qtValues()->minimumStepSize() : QVariant(); }

    // A list's rows and columns: choosing one is a change.
    QAccessibleInterface* caption() const override { return qtTable() ? outward(qtTable()->caption()) : nullptr; }
    QAccessibleInterface* summary() const override { return qtTable() ? outward(qtTable()->summary()) : nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        return qtTable() ? outward(qtTable()->cellAt(row, column)) : nullptr;
    }
    int selectedCellCount() const override { return qtTable() ? qtTable()->selectedCellCount() : 0; }
    QList<QAccessibleInterface*> selectedCells() const override {
        return qtTable() ? outward(qtTable()->selectedCells()) : QList<QAccessibleInterface*>();
    }
    QString columnDescription(int column) const override {
        return qtTable() ? qtTable()->columnDescription(column) : QString();
    }
    QString rowDescription(int row) const override { return qtTable() ? qtTable()->rowDescription(row) : QString(); }
    int selectedColumnCount() const override { return qtTable() ? qtTable()->selectedColumnCount() : 0; }
    int selectedRowCount() const override { return qtTable() ? qtTable()->selectedRowCount() : 0; }
    int columnCount() const override { return qtTable() ? qtTable()->columnCount() : 0; }
    int rowCount() const override { return qtTable() ? qtTable()->rowCount() : 0; }
    QList<int> selectedColumns() const override { return qtTable() ? qtTable()->selectedColumns() : QList<int>(); }
    QList<int> selectedRows() const override { return qtTable() ? qtTable()->selectedRows() : QList<int>(); }
    bool isColumnSelected(int column) const override { return qtTable() && qtTable()->isColumnSelected(column); }
    bool isRowSelected(int row) const override { return qtTable() && qtTable()->isRowSelected(row); }
    bool selectRow(int row) override { return changeable() && qtTable() && qtTable()->selectRow(row); }
    bool selectColumn(int column) override { return changeable() && qtTable() && qtTable()->selectColumn(column); }
    bool unselectRow(int row) override { return changeable() && qtTable() && qtTable()->unselectRow(row); }
    bool unselectColumn(int column) override { return changeable() && qtTable() && qtTable()->unselectColumn(column); }
    // Qt's news that the list's rows changed, not a change asked for: Qt
    // drops the cells it made, and their guards go with them.
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        if (qtTable()) qtTable()->modelChange(event);
        for (auto part = parts_.begin(); part != parts_.end();) {
            const auto* guard = static_cast<const Guarded*>(QAccessible::accessibleInterface(part->second));
            if (guard && guard->live()) {
                ++part;
                continue;
            }
            QAccessible::deleteAccessibleInterface(part->second);
            part = parts_.erase(part);
        }
    }

    bool isSelected() const override { return qtCell() && qtCell()->isSelected(); }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        return qtCell() ? outward(qtCell()->columnHeaderCells()) : QList<QAccessibleInterface*>();
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override {
        return qtCell() ? outward(qtCell()->rowHeaderCells()) : QList<QAccessibleInterface*>();
    }
    int columnIndex() const override { return qtCell() ? qtCell()->columnIndex() : -1; }
    int rowIndex() const override { return qtCell() ? qtCell()->rowIndex() : -1; }
    int columnExtent() const override { return qtCell() ? qtCell()->columnExtent() : 0; }
    int rowExtent() const override { return qtCell() ? qtCell()->rowExtent() : 0; }
    QAccessibleInterface* table() const override { return qtCell() ? qtCell()->table() : nullptr; }

    QString imageDescription() const override { return qtImage() ? qtImage()->imageDescription() : QString(); }
    QSize imageSize() const override { return qtImage() ? qtImage()->imageSize() : QSize(); }
    QPoint imagePosition() const override { return qtImage() ? qtImage()->imagePosition() : QPoint(); }

private:
    // Qt's interface is still the one made for this guard (Qt drops a cell's
    // when its list's rows change).
    bool live() const { return QAccessible::accessibleInterface(innerId_) == inner_; }
    bool changeable() const { return live() && !isBlockedByModal(control_); }
    PasswordBox* passwordBox() const { return ownsInner_ ? qobject_cast<PasswordBox*>(control_.data()) : nullptr; }

    QAccessibleActionInterface* qtActions() const { return live() ? inner_->actionInterface() : nullptr; }
    QAccessibleTextInterface* qtTexts() const { return live() ? inner_->textInterface() : nullptr; }
    QAccessibleEditableTextInterface* qtEdits() const { return live() ? inner_->editableTextInterface() : nullptr; }
    QAccessibleValueInterface* qtValues() const { return live() ? inner_->valueInterface() : nullptr; }
    QAccessibleTableInterface* qtTable() const { return live() ? inner_->tableInterface() : nullptr; }
    QAccessibleTableCellInterface* qtCell() const { return live() ? inner_->tableCellInterface() : nullptr; }
    QAccessibleImageInterface* qtImage() const { return live() ? inner_->imageInterface() : nullptr; }

    // The word or sentence of `text` at `offset`, or the blanks and signs
    // between two: from the last start or end of one at or before `offset`
    // (the text's start counts as one) to the next; empty after the last
    // character.
    static QString pieceAt(const QString& text, int offset, QTextBoundaryFinder::BoundaryType type, int* start,
                           int* end) {
        const auto edge = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
        QTextBoundaryFinder finder(type, text);
        *start = 0;
        *end = static_cast<int>(text.size());
        for (int position = finder.toNextBoundary(); position > 0; position = finder.toNextBoundary()) {
            if (!(finder.boundaryReasons() & edge)) continue;
            if (position <= offset) {
                *start = position;
            } else {
                *end = position;
                break;
            }
        }
        if (offset == text.size()) *start = *end;
        return text.mid(*start, *end - *start);
    }
    static QString noText(int* start, int* end) {
        *start = -1;
        *end = -1;
        return {};
    }

    // What Qt hands out: a control's interface is already its guard (Qt
    // finds it by the control); a part without an object gets a guard here.
    QAccessibleInterface* outward(QAccessibleInterface* part) const {
        if (!part || part->object()) return part;
        const QAccessible::Id partId = QAccessible::uniqueId(part);
        if (const auto made = parts_.find(partId); made != parts_.end()) {
            auto* guard = static_cast<Guarded*>(QAccessible::accessibleInterface(made->second));
            if (guard && guard->inner_ == part) return guard;
            QAccessible::deleteAccessibleInterface(made->second);
            parts_.erase(made);
        }
        auto* guard = new Guarded(part, control_);
        parts_[partId] = QAccessible::registerAccessibleInterface(guard);
        return guard;
    }
    QList<QAccessibleInterface*> outward(const QList<QAccessibleInterface*>& parts) const {
        QList<QAccessibleInterface*> guarded;
        for (QAccessibleInterface* part : parts) guarded.append(outward(part));
        return guarded;
    }
    // What Qt is handed back: its own interface, which it may take for its
    // own kind.
    static const QAccessibleInterface* inward(const QAccessibleInterface* part) {
        const auto* guard = dynamic_cast<const Guarded*>(part);
        return guard ? guard->inner_ : part;
    }

    QAccessibleInterface* const inner_;
    const QAccessible::Id innerId_;
    const bool ownsInner_;  // a control's, not a part's, which its list owns
    const QPointer<QWidget> control_;
    // The guards of the parts handed out, by Qt's id of each part.
    mutable std::map<QAccessible::Id, QAccessible::Id> parts_;
};

// The controls whose interface is being made by Qt, for the guard that
// asks Qt for it.
QSet<QObject*>& beingMade() {
    static QSet<QObject*> made;
    return made;
}

// Asked before Qt's own makers: Qt's interface of a control, behind a guard.
// Qt keeps both, as it keeps an interface made for each class of an object
// while the object was being built, and finds the guard first, the one made
// last; a window's interface is found among its parent's children the same
// way, so a screen reader reaches every control through its guard.
QAccessibleInterface* guardedFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType() || beingMade().contains(object)) return nullptr;
    beingMade().insert(object);
    QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(object);
    beingMade().remove(object);
    if (!inner) return nullptr;
    return new Guarded(inner, static_cast<QWidget*>(object));
}

}  // namespace

void refuseChangesUnderModal() {
    static const bool installed = [] {
        QAccessible::installFactory(guardedFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace zandrel
