// What a person sees of every window: texts readable under a dark and the
// default desktop palette, windows that fit the screen at 100% and 150%,
// message boxes centred over their screens with Arabic buttons, loaded texts
// showing their start, and the focused control marked.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "common/messages.h"
#include "looks_support.h"
#include "support/guiapp.h"

namespace zandrel {
namespace {

using testing::describe;
using testing::ProgramWindows;

constexpr double kReadable = 4.5;  // WCAG AA, for text
const QString kSample = QStringLiteral("نص ١٢ ـــ 34");

// Runs `inspect` on the first message box that shows, then closes it with
// `press` (its escape button when null).
void whenBoxShows(std::function<void(QMessageBox*)> inspect,
                  QMessageBox::StandardButton press = QMessageBox::NoButton) {
    auto* timer = new QTimer();
    QObject::connect(timer, &QTimer::timeout, [timer, inspect, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        inspect(box);
        if (press != QMessageBox::NoButton)
            box->button(press)->click();
        else
            box->done(0);
    });
    timer->start(10);
}

// The area of a widget that shows its text, in the window's coordinates, or
// an empty one when the widget shows no text.
QRect textArea(const QWidget* widget, const QWidget* window) {
    QRect area;
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        if (!label->text().isEmpty()) area = label->contentsRect();
    } else if (auto* box = qobject_cast<const QLineEdit*>(widget)) {
        if (!box->text().isEmpty()) area = box->rect().adjusted(4, 4, -4, -4);
    } else if (auto* combo = qobject_cast<const QComboBox*>(widget)) {
        if (!combo->currentText().isEmpty()) area = combo->rect().adjusted(4, 4, -24, -4);
    } else if (auto* button = qobject_cast<const QPushButton*>(widget)) {
        if (!button->text().isEmpty()) area = button->rect().adjusted(5, 5, -5, -5);
    } else if (qobject_cast<const QRadioButton*>(widget) || qobject_cast<const QCheckBox*>(widget)) {
        // The caption beside the indicator, which stands on the leading side.
        auto* option = static_cast<const QAbstractButton*>(widget);
        const bool radio = qobject_cast<const QRadioButton*>(widget);
        const int indicator =
            widget->style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                                         nullptr, widget) +
            widget->style()->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing,
                                         nullptr, widget);
        if (!option->text().isEmpty()) {
            area = widget->rect().adjusted(1, 1, -1, -1);
            if (widget->isRightToLeft())
                area.setRight(area.right() - indicator);
            else
                area.setLeft(area.left() + indicator);
        }
    }
    if (area.isEmpty()) return {};
    return area.translated(widget->mapTo(window, QPoint(0, 0)));
}

// Every widget of `window` that shows text, with the contrast it is drawn in.
void checkContrast(QWidget* window, const std::string& where, std::vector<std::string>& faults) {
    const QImage image = window->grab().toImage();
    const double scale = image.devicePixelRatio();
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Disabled controls are exempt, as WCAG has it.
        if (!widget->isVisibleTo(window) || !widget->isEnabled()) continue;
        const QRect area = textArea(widget, window);
        if (area.isEmpty()) continue;
        const QRect pixels(area.topLeft() * scale, area.size() * scale);
        const double ratio = testing::shownContrast(image, pixels);
        if (ratio < kReadable) faults.push_back(where + " " + describe(widget) + ": " + std::to_string(ratio));
    }
}

// Gives every empty label and box a text, so that what any of them will show
// is measured.
void fillEmptyTexts(QWidget* window) {
    for (auto* label : window->findChildren<QLabel*>())
        if (label->text().isEmpty() && label->pixmap().isNull()) label->setText(kSample);
    for (auto* box : window->findChildren<QLineEdit*>())
        if (box->text().isEmpty()) box->setText(kSample);
}

class LooksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(loadQtArabic(*qApp)); }

    // Runs `check` on every window, shown, under each desktop look; "where"
    // names the look and the form ("dark Form8").
    void underEachLook(
        const std::function<void(const testing::DesktopLook&, const std::string& where, QWidget* window)>& check) {
        for (const auto& look : testing::desktopLooks()) {
            testing::DesktopPalette desktop(look.palette);
            for (const auto& made : program.all()) {
                std::unique_ptr<QWidget> window = made.make();
                window->show();
                QApplication::processEvents();
                check(look, std::string(look.name) + " " + made.name, window.get());
                // Hidden rather than closed: what a check typed is typed work,
                // which closing would ask about.
                window->hide();
            }
        }
    }

    ProgramWindows program;
};

// With ZANDREL_SCREENSHOTS naming a folder, the contrast test keeps there the
// grab of every window under each palette, as a person would see it.
TEST_F(LooksTest, EveryTextIsReadableUnderADarkAndTheDefaultPalette) {
    const QString shots = qEnvironmentVariable("ZANDREL_SCREENSHOTS");
    std::vector<std::string> faults;
    int windows = 0;
    underEachLook([&](const testing::DesktopLook& look, const std::string& where, QWidget* window) {
        ++windows;
        if (!shots.isEmpty())
            window->grab().save(shots + QStringLiteral("/%1-%2.png").arg(window->objectName(), look.name));
        fillEmptyTexts(window);
        QApplication::processEvents();
        checkContrast(window, where, faults);
        // A message box the screen shows keeps the palette's colours.
        if (auto* host = dynamic_cast<ScreenWindow*>(window)) {
            whenBoxShows([&](QMessageBox* box) { checkContrast(box, where + " box", faults); });
            host->showMessage("الرقم السري غير صحيح");
        }
    });
    EXPECT_GE(windows, 2 * 11);
    EXPECT_TRUE(faults.empty()) << testing::faultLines(faults);
}

bool holdsArabic(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x0621 && c.unicode() <= 0x064A) return true;
    return false;
}

// Every window is titled in Arabic, and no button shows its control name for
// a caption; the captions a user reads where a form's name stood before.
TEST_F(LooksTest, EveryWindowHasAnArabicTitleAndEveryButtonACaption) {
    const std::map<std::string, std::vector<std::string>> shown = {
        {"Form1", {"برنامج Zandrel"}},     {"Form6", {"قائمة الارقام"}},       {"Form16", {"اختيار"}},
        {"Form14", {"العميل", "اخر بيع"}}, {"Form9", {"المورد", "اخر تكلفه"}},
    };
    int titled = 0;
    for (const auto& made : program.all()) {
        SCOPED_TRACE(made.name);
        std::unique_ptr<QWidget> window = made.make();
        EXPECT_TRUE(holdsArabic(window->windowTitle())) << window->windowTitle().toStdString();
        ++titled;
        std::vector<std::string> texts{window->windowTitle().toStdString()};
        for (auto* button : window->findChildren<QAbstractButton*>()) {
            EXPECT_FALSE(button->text().startsWith(QStringLiteral("Command"))) << button->text().toStdString();
            texts.push_back(button->text().toStdString());
        }
        for (auto* label : window->findChildren<QLabel*>()) texts.push_back(label->text().toStdString());
        if (const auto it = shown.find(made.name); it != shown.end()) {
            for (const std::string& text : it->second) {
                EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
            }
        }
    }
    EXPECT_GE(titled, 11);
    std::unique_ptr<ScreenWindow> form25 = program.make<ScreenWindow>("Form25");
    if (form25) {
        EXPECT_EQ(form25->windowTitle().toStdString(), "اختيار صنف");
    }
}

// A box the user can type in stands out from one he cannot: its frame
// against the read-only box's background at 3:1 or more, under the default
// and a dark palette, on every window that has both kinds.
TEST_F(LooksTest, EditableAndReadOnlyBoxesDifferAtThreeToOne) {
    int measured = 0;
    underEachLook([&](const testing::DesktopLook&, const std::string& where, QWidget* window) {
        QLineEdit* editable = nullptr;
        QLineEdit* locked = nullptr;
        for (auto* box : window->findChildren<QLineEdit*>()) {
            if (!box->isVisibleTo(window) || !box->isEnabled() || box->hasFocus()) continue;
            if (box->isReadOnly())
                locked = locked ? locked : box;
            else
                editable = editable ? editable : box;
        }
        if (!editable || !locked) return;
        SCOPED_TRACE(where);
        const QImage image = window->grab().toImage();
        const double scale = image.devicePixelRatio();
        const auto at = [&](QLineEdit* box, QPoint point) {
            return QColor(image.pixel((box->mapTo(window, point)) * scale));
        };
        const QColor frame = at(editable, QPoint(0, editable->height() / 2));
        const QColor shade = at(locked, QPoint(3, 3));
        EXPECT_GE(testing::contrastRatio(frame, shade), 3.0)
            << frame.name().toStdString() << " against " << shade.name().toStdString();
        ++measured;
    });
    EXPECT_GE(measured, 4);
}

// A checked option button or toggle shows as plainly as an unchecked one,
// under the default and a dark palette: an option's dot against the inside
// of its ring, and the ring against the window, at 3:1 or more; a checked
// toggle's edge, three pixels wide, against the window beside it at 3:1 or
// more.
TEST_F(LooksTest, ACheckedOptionOrToggleShowsAtThreeToOne) {
    const QString shots = qEnvironmentVariable("ZANDREL_SCREENSHOTS");
    int options = 0, toggles = 0;
    std::vector<std::string> faults;
    const auto expectAtLeast3 = [&](const std::string& what, const QColor& a, const QColor& b) {
        if (testing::contrastRatio(a, b) < 3.0)
            faults.push_back(what + ": " + a.name().toStdString() + " against " + b.name().toStdString());
    };
    underEachLook([&](const testing::DesktopLook& look, const std::string& shown, QWidget* window) {
        // The buttons change state here without their screen's logic.
        std::vector<std::unique_ptr<QSignalBlocker>> quiet;
        for (auto* button : window->findChildren<QAbstractButton*>())
            quiet.push_back(std::make_unique<QSignalBlocker>(button));
        const std::string where = shown + " ";
        for (auto* option : window->findChildren<QRadioButton*>()) {
            if (!option->isVisibleTo(window)) continue;
            ++options;
            // An option of an exclusive group cannot be unchecked alone.
            option->setAutoExclusive(false);
            const auto grabbed = [&](bool checked) {
                option->setChecked(checked);
                QApplication::processEvents();
                return option->grab().toImage();
            };
            const QImage on = grabbed(true), off = grabbed(false);
            QStyleOptionButton style;
            style.initFrom(option);
            const QRect indicator = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option);
            const double scale = on.devicePixelRatio();
            const QPoint centre = indicator.center() * scale;
            expectAtLeast3(where + describe(option) + " dot", on.pixelColor(centre), off.pixelColor(centre));
            // The ring: the pixel of the row through the centre that stands
            // out most from the window above the indicator.
            const QColor behind = off.pixelColor(centre.x(), 0);
            QColor ring = behind;
            for (int x = indicator.left() * scale; x <= indicator.right() * scale; ++x)
                if (testing::contrastRatio(off.pixelColor(x, centre.y()), behind) >
                    testing::contrastRatio(ring, behind))
                    ring = off.pixelColor(x, centre.y());
            expectAtLeast3(where + describe(option) + " ring", ring, behind);
        }
        for (auto* toggle : window->findChildren<QPushButton*>()) {
            if (!toggle->isCheckable() || !toggle->isVisibleTo(window)) continue;
            ++toggles;
            toggle->setChecked(true);
            QApplication::processEvents();
            const QImage image = window->grab().toImage();
            const double scale = image.devicePixelRatio();
            const auto at = [&](int x) {
                return image.pixelColor(toggle->mapTo(window, QPoint(x, toggle->height() / 2)) * scale);
            };
            for (int x = 0; x < 3; ++x)
                expectAtLeast3(where + describe(toggle) + " edge " + std::to_string(x), at(x), at(-2));
        }
        if (!shots.isEmpty())
            window->grab().save(shots + QStringLiteral("/%1-%2-checked.png").arg(window->objectName(), look.name));
    });
    EXPECT_GE(options, 2 * 8);
    EXPECT_GE(toggles, 2 * 8);
    EXPECT_TRUE(faults.empty()) << testing::faultLines(faults);
}

TEST_F(LooksTest, EveryWindowFitsTheScreenWithItsTitleBar) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const bool scaled = screen->devicePixelRatio() >= 1.5;
    // 1366×768 at 100%, 1920×1080 at 150%: less a title bar, and a panel at 100%.
    ASSERT_EQ(screen->geometry().size(), scaled ? QSize(1280, 720) : QSize(1366, 768));
    const QSize room = scaled ? QSize(1280, 690) : QSize(1366, 700);
    for (const auto& made : program.all()) {
        SCOPED_TRACE(made.name);
        std::unique_ptr<QWidget> window = made.make();
        window->show();
        QApplication::processEvents();
        const QSize needed =
            window->frameGeometry().size().expandedTo(window->minimumSize()).expandedTo(window->minimumSizeHint());
        EXPECT_LE(needed.width(), room.width());
        EXPECT_LE(needed.height(), room.height());
        window->close();
    }
}

TEST_F(LooksTest, AFramelessScreensBoxIsCentredOverItWholeTitledAndWithArabicButtons) {
    std::unique_ptr<LoginWindow> made = program.make<LoginWindow>("Form11");
    LoginWindow* login = made.get();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(login->windowFlags() & Qt::FramelessWindowHint);
    login->move(90, 60);
    login->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(login));

    QRect boxPlace;
    QString title, ok, okName;
    int titleRoom = 0;
    whenBoxShows([&](QMessageBox* box) {
        boxPlace = box->frameGeometry();
        title = box->windowTitle();
        ok = box->button(QMessageBox::Ok)->text();
        okName = box->button(QMessageBox::Ok)->accessibleDescription();
        QFont bold = box->font();
        bold.setBold(true);
        titleRoom = QFontMetrics(bold).horizontalAdvance(title);
    });
    login->showMessage("الرقم السري غير صحيح");

    EXPECT_EQ(title.toStdString(), kApplicationTitle);
    EXPECT_EQ(ok.toStdString(), "موافق");
    EXPECT_EQ(okName.toStdString(), "OK") << "a driver finds the button by its control name";
    const QPoint offset = boxPlace.center() - login->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    // The title bar shows the title beside its buttons.
    EXPECT_GE(boxPlace.width(), titleRoom + 120);
}

TEST_F(LooksTest, AQuestionIsCentredOverItsScreenWithYesAndNoInArabic) {
    std::unique_ptr<ScreenWindow> suppliers = program.make<ScreenWindow>("Form7");
    ASSERT_NE(suppliers, nullptr);
    suppliers->move(300, 20);
    suppliers->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(suppliers.get()));
    QRect boxPlace;
    QString yes, no;
    whenBoxShows(
        [&](QMessageBox* box) {
            boxPlace = box->frameGeometry();
            yes = box->button(QMessageBox::Yes)->text().remove(QLatin1Char('&'));
            no = box->button(QMessageBox::No)->text().remove(QLatin1Char('&'));
        },
        QMessageBox::No);
    EXPECT_FALSE(suppliers->askYesNo(" اسم المورد موجود هل تريد اظهاره", "رساله"));
    EXPECT_EQ(yes.toStdString(), "نعم");
    EXPECT_EQ(no.toStdString(), "لا");
    const QPoint offset = boxPlace.center() - suppliers->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

TEST_F(LooksTest, TheMainWindowsRefusalIsCentredOverIt) {
    std::unique_ptr<MainWindow> made = program.make<MainWindow>("Form1");
    MainWindow* main = made.get();
    ASSERT_NE(main, nullptr);
    program.files.context.accountantNumber = 0;
    main->move(400, 10);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    QRect boxPlace;
    QString text;
    whenBoxShows([&](QMessageBox* box) {
        boxPlace = box->frameGeometry();
        text = box->text();
    });
    main->button("Command3")->click();
    EXPECT_EQ(text.toStdString(), kLoginFirstMessage);
    const QPoint offset = boxPlace.center() - main->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

TEST_F(LooksTest, ALongTextBroughtIntoABoxShowsItsStart) {
    PartyRecord supplier;
    supplier.recordNumber = 2;
    supplier.name.set("مورد العناوين الطويلة");
    supplier.details[0].set("شارع الملك عبدالعزيز، حي الروضة، بجوار المسجد الكبير");
    supplier.details[5].set("0501234567");
    program.files.write(DataFile::Suppliers, 2, supplier);

    std::unique_ptr<ScreenWindow> suppliers = program.make<ScreenWindow>("Form7");
    ASSERT_NE(suppliers, nullptr);
    suppliers->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(suppliers.get()));
    auto* nx = qobject_cast<QLineEdit*>(suppliers->control("nx"));
    nx->setFocus();
    nx->setText(QStringLiteral("مورد العناوين الطويلة"));
    whenBoxShows([](QMessageBox*) {}, QMessageBox::Yes);
    QTest::keyClick(suppliers->windowHandle(), Qt::Key_Return);

    for (const char* control : {"nx", "rx(0)", "rx(5)"}) {
        SCOPED_TRACE(control);
        auto* box = qobject_cast<QLineEdit*>(suppliers->control(control));
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->text().trimmed().isEmpty());
        EXPECT_EQ(box->cursorPosition(), 0);
    }
}

// A control's pixels that differ clearly between two grabs.
int changedPixels(const QImage& before, const QImage& after) {
    int changed = 0;
    for (int y = 0; y < std::min(before.height(), after.height()); ++y)
        for (int x = 0; x < std::min(before.width(), after.width()); ++x)
            if (testing::contrastRatio(QColor(before.pixel(x, y)), QColor(after.pixel(x, y))) >= 1.5) ++changed;
    return changed;
}

TEST_F(LooksTest, TheFocusedControlIsMarkedHoweverTheFocusGotThere) {
    std::vector<std::string> faults;
    for (const auto& made : program.all()) {
        std::unique_ptr<QWidget> window = made.make();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get())) << made.name;
        for (QWidget* control : window->findChildren<QWidget*>()) {
            const bool takesFocus = qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                                    qobject_cast<QComboBox*>(control);
            if (!takesFocus || !control->isVisibleTo(window.get()) || !control->isEnabled() ||
                control->focusPolicy() == Qt::NoFocus)
                continue;
            // Away from the control, then to it as an Enter in a box sends it.
            window->setFocus(Qt::OtherFocusReason);
            control->clearFocus();
            QApplication::processEvents();
            const QImage plain = control->grab().toImage();
            control->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            const QImage marked = control->grab().toImage();
            const int needed = (control->width() + control->height()) * marked.devicePixelRatio();
            if (changedPixels(plain, marked) < needed) faults.push_back(made.name + " " + describe(control));
        }
        window->close();
    }
    EXPECT_TRUE(faults.empty()) << testing::faultLines(faults);
}

}  // namespace
}  // namespace zandrel
