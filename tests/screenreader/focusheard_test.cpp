// Where a save leaves the focus is heard: the box the save moves to is told
// focused before anything is told of its emptied text or its cursor. A screen
// reader that hears of a box's text or cursor first takes the box as focused
// already and says nothing when the focus comes: after the categories' or
// the item card's save a blind user heard silence. Run on the accessibility
// bus, where Qt raises its accessibility events.

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/screenid.h"
#include "masterdata/host_support.h"
#include "masterdata/windows/categorieswindow.h"
#include "masterdata/windows/itemcardwindow.h"
#include "support/guiapp.h"
#include "support/guikeys.h"

namespace zandrel::testing {
namespace {

// The accessibility events about one control, in the order Qt raised them.
class HeardAbout {
public:
    explicit HeardAbout(const QObject* control) : control_(control) {
        current_ = this;
        previous_ = QAccessible::installUpdateHandler(&HeardAbout::hear);
    }
    ~HeardAbout() {
        QAccessible::installUpdateHandler(previous_);
        current_ = nullptr;
    }
    const std::vector<QAccessible::Event>& events() const { return events_; }

private:
    static void hear(QAccessibleEvent* event) {
        if (current_ && event->object() == current_->control_) current_->events_.push_back(event->type());
    }

    static inline HeardAbout* current_ = nullptr;
    const QObject* control_;
    QAccessible::UpdateHandler previous_ = nullptr;
    std::vector<QAccessible::Event> events_;
};

bool aboutText(QAccessible::Event type) {
    switch (type) {
        case QAccessible::TextInserted:
        case QAccessible::TextRemoved:
        case QAccessible::TextUpdated:
        case QAccessible::TextCaretMoved:
        case QAccessible::TextSelectionChanged:
        case QAccessible::ValueChanged: return true;
        default: return false;
    }
}

class FocusHeardTest : public MasterDataTest {
protected:
    void SetUp() override {
        // The bridge switches on once it has found the accessibility bus.
        for (int i = 0; i < 500 && !QAccessible::isActive(); ++i) QTest::qWait(10);
        ASSERT_TRUE(QAccessible::isActive()) << "Qt raises no accessibility events here";
        CategoryRecord category;
        category.recordNumber = 1;
        category.categoryCode = 40;
        category.name.set("ألبان");
        put(DataFile::Categories, 1, category);
    }
};

struct Save {
    const char* screen;
    std::function<std::unique_ptr<ScreenWindow>(RecordStore&, WorkContext&)> make;
    std::vector<std::pair<std::string, QString>> typed;  // box (its objectName), text
    const char* saveButton;
    const char* focusedAfter;
};

TEST_F(FocusHeardTest, TheBoxASaveMovesToIsHeardFocusedBeforeItsText) {
    const Save saves[] = {
        {"categories",
         [](RecordStore& store, WorkContext& context) {
             return std::make_unique<CategoriesWindow>(
                 store, context, ScreenRequest{ScreenId::Categories, {}, {}, 0, {}}, ScreenOpener{}, nullptr);
         },
         {{"fa", "5"}, {"nx", "خضار"}},
         "Command4",
         "fa"},
        {"item card",
         [](RecordStore& store, WorkContext& context) {
             return std::make_unique<ItemCardWindow>(store, context, ScreenRequest{ScreenId::ItemCard, {}, {}, 0, {}},
                                                     ScreenOpener{}, nullptr);
         },
         {{"no", "25"}, {"nx_0", "حليب"}, {"gn_0", "12"}},
         "Command1",
         "no"},
    };
    for (const Save& save : saves) {
        SCOPED_TRACE(save.screen);
        std::unique_ptr<ScreenWindow> window = save.make(*store, context);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        for (const auto& [box, text] : save.typed) {
            findControl<QLineEdit>(*window, box.c_str())->setFocus();
            type(*window, text);
        }
        if (auto* co = window->findChild<QComboBox*>("co")) co->setCurrentIndex(1);
        auto* button = findControl<QPushButton>(*window, save.saveButton);
        button->setFocus();
        auto* after = findControl<QLineEdit>(*window, save.focusedAfter);

        HeardAbout heard(after);
        QTest::keyClick(window->windowHandle(), Qt::Key_Space);

        ASSERT_EQ(focused(), save.focusedAfter) << "the save did not run";
        ASSERT_TRUE(after->text().isEmpty());
        const std::vector<QAccessible::Event>& events = heard.events();
        const auto focus = std::find(events.begin(), events.end(), QAccessible::Focus);
        ASSERT_NE(focus, events.end()) << "the focus was never told";
        EXPECT_EQ(std::find_if(events.begin(), focus, aboutText), focus)
            << "the box's text or cursor was told before its focus";
    }
}

}  // namespace
}  // namespace zandrel::testing
